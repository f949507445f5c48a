#pragma once

// Whether a label shows its text as written: a label takes a text that looks
// like markup ("<b>", "<a href=...>") for rich text unless it is told the
// text is plain.
#include <QLabel>
#include <QTextDocument>

namespace morlan::test {

inline bool shownAsWritten(const QLabel* label)
{
    const Qt::TextFormat format = label->textFormat();
    return format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// A name, a message or a status as an attacker or a careless user writes it.
inline const QString& markupData()
{
    static const QString text = QStringLiteral("<b>Bob</b><script>alert(1)</script><a href=\"file:///etc/passwd\">x</a>");
    return text;
}

} // namespace morlan::test
