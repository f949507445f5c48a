#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The first line that marks a support log with the version of its format:
// {morlan="1.5.3"}
enum class MorlanLogSyntax { v1 };

inline const QString morlanLogFormatVersion = QStringLiteral("1.5.3");

// The marker line with its line break.
QString morlanLogMarkerLine();
QByteArray morlanLogMarkerBytes();

// The version of the marker the text begins with (after one optional
// byte-order mark), or none.
std::optional<QString> parseMorlanLogMarker(const QString &text);
// The marker the text begins with, including a leading byte-order mark, or none.
std::optional<QString> morlanLogMarkerPrefix(const QString &text);
std::optional<MorlanLogSyntax> morlanLogSyntaxFor(const QString &version);
// True when the text begins with a marker of a known format.
bool isMorlanHighlightableLog(const QString &text);
