#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

enum class DocumentArchiveKind { zip, tar, gzip, bzip2, xz, sevenZ };

// The kind of an archive: its magic bytes first, then its file name, then
// its content type. Without bytes only the name and the type decide.
std::optional<DocumentArchiveKind> documentArchiveKind(const QString &fileName, const QString &contentType,
                                                       const QByteArray &bytes = {});

// The lower-case archive extension without its leading dot ("tar.gz", "zip").
QString documentArchiveExtension(const QString &fileName);

// Whether the data carries the TAR magic ("ustar" at offset 257).
bool hasTarMagic(const QByteArray &bytes);
