#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A path inside an archive made safe to show and to use as a relative name:
// backslashes become "/", leading "./" and empty or "." segments go; none
// when nothing is left or a segment is "..".
std::optional<QString> sanitizeArchiveEntryPath(const QString &path);

// The text of an entry name as an archive stores it: UTF-8 when the bytes
// are valid UTF-8 (always so for names flagged as UTF-8), otherwise CP866,
// which Windows archivers on Russian systems write. Both ZIP readers and the
// TAR reader decode names this way.
QString decodeArchiveEntryName(const QByteArray &raw);

// The name of the one file inside a compressed single file: the base name of
// fileName without its compression suffix (".gz", ".tar.gz", ...), "file"
// when nothing is left.
QString strippedArchiveName(const QString &fileName);
