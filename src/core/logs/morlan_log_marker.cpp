/*
 * Writes the version marker of a support log and recognises it at the start of a text. Both
 * readers share matchMarker, one taking the version and the other the whole marker, and
 * isMorlanHighlightableLog then checks that the version is known. The text built in
 * morlanLogMarkerLine must keep matching markerPattern.
 */
#include "core/logs/morlan_log_marker.h"

#include <QRegularExpression>

namespace {

const QRegularExpression &markerPattern() {
    static const QRegularExpression re(QStringLiteral("\\{morlan=\"([^\"]+)\"\\}"));
    return re;
}

// Anchoring at the offset ignores a marker further on in the text.
QRegularExpressionMatch matchMarker(const QString &text, qsizetype *offset) {
    *offset = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    return markerPattern().match(text, *offset, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
}

} // namespace

QString morlanLogMarkerLine() {
    return QStringLiteral("{morlan=\"") + morlanLogFormatVersion + QStringLiteral("\"}\n");
}

QByteArray morlanLogMarkerBytes() {
    return morlanLogMarkerLine().toUtf8();
}

std::optional<QString> parseMorlanLogMarker(const QString &text) {
    qsizetype offset = 0;
    const QRegularExpressionMatch m = matchMarker(text, &offset);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

std::optional<QString> morlanLogMarkerPrefix(const QString &text) {
    qsizetype offset = 0;
    const QRegularExpressionMatch m = matchMarker(text, &offset);
    if (!m.hasMatch())
        return std::nullopt;
    // The end counts from the start of the text, so a byte-order mark is included: 17 characters
    // instead of 16 for version 1.5.3.
    return text.left(m.capturedEnd(0));
}

std::optional<MorlanLogSyntax> morlanLogSyntaxFor(const QString &version) {
    if (version == morlanLogFormatVersion)
        return MorlanLogSyntax::v1;
    return std::nullopt;
}

bool isMorlanHighlightableLog(const QString &text) {
    const std::optional<QString> version = parseMorlanLogMarker(text);
    return version && morlanLogSyntaxFor(*version).has_value();
}
