/*
 * Formats Qt strings, byte arrays and characters for GoogleTest output, with one quoting routine
 * shared by the first two.
 */
#include "support/qt_printers.h"

#include <ostream>

namespace {

// Quotes `utf8`, escaping what would break the line or the quotes; with
// `bytesOnly`, bytes outside printable ASCII are escaped too.
void writeQuoted(const QByteArray& utf8, bool bytesOnly, std::ostream* os)
{
    static const char hex[] = "0123456789ABCDEF";
    *os << '"';
    for (const char ch : utf8) {
        // Unsigned, since a negative char would break the range checks and the hex index.
        const auto b = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        default:
            // Byte 0x7F becomes \x7F: high digit 7, low digit F.
            if (b < 0x20 || b == 0x7F || (bytesOnly && b >= 0x80))
                *os << "\\x" << hex[b >> 4] << hex[b & 0xF];
            else
                *os << ch;
        }
    }
    *os << '"';
}

} // namespace

void PrintTo(const QString& text, std::ostream* os)
{
    // UTF-8 bytes from 0x80 up pass unescaped, keeping non-Latin text readable.
    writeQuoted(text.toUtf8(), false, os);
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    writeQuoted(bytes, true, os);
}

void PrintTo(QChar c, std::ostream* os)
{
    // Padded to four digits: 'A' is 41 in hex, shown as U+0041.
    const QString code = QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    *os << '\'' << QString(c).toStdString() << "' (U+" << code.toStdString() << ')';
}
