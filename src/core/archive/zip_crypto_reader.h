#pragma once

#include "core/archive/archive_limits.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The program's own reader of encrypted ZIP archives: PKWARE's traditional
// cipher and WinZip AES (AE-1, AE-2), stored, DEFLATE and BZIP2 data, with
// its own central-directory and Zip64 parsing and a search for the data of
// entries whose recorded sizes are zero. An archive decodes only as a whole
// under one password variant. Damaged data gives none; output past the
// limits throws DocumentArchiveException "..._too_large".

struct ZipCryptoEntry {
    QString name;
    QByteArray bytes;
};

// The byte forms of a typed password, as archivers on Windows encode it:
// UTF-8, CP866, CP1251, CP1252, low bytes; empty and repeated forms left out.
QList<QByteArray> zipCryptoPasswordKeys(const QString &password);

// Every non-directory record decoded with the traditional cipher (or
// unencrypted); none when a record uses AES or no variant unlocks them all.
std::optional<QList<ZipCryptoEntry>> decodeZipCryptoArchive(
    const QByteArray &data, const QString &password, const ArchiveLimits &limits = ArchiveLimits::defaults());

// The same for archives with at least one AES record (others decode as above).
std::optional<QList<ZipCryptoEntry>> decodeWinZipAesArchive(
    const QByteArray &data, const QString &password, const ArchiveLimits &limits = ArchiveLimits::defaults());
