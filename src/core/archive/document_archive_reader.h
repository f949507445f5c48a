#pragma once

#include "core/archive/archive_limits.h"
#include "core/archive/document_archive_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Lists the files of an archive held in memory: ZIP (plain, traditional or
// WinZip AES encryption), TAR, and GZIP, BZIP2 or XZ holding a TAR or a
// single file; 7z is recognised and refused. The result has at least one
// entry, sorted by path lower-cased; paths are sanitised, links and
// directories left out. Every failure is a DocumentArchiveException.
// `depth` is the nestingDepth of the entry the bytes came from (0 for a
// document). Synchronous and stateless: safe on any thread, one call per
// thread; entries that extract on demand keep the bytes alive.
QList<DocumentArchiveEntry> decodeDocumentArchive(const QByteArray &bytes, const QString &fileName,
                                                  const QString &contentType,
                                                  const std::optional<QString> &password = std::nullopt,
                                                  int depth = 0,
                                                  const ArchiveLimits &limits = ArchiveLimits::defaults());
