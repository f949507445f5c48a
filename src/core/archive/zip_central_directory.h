#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The central directory of a ZIP archive, read without trusting any number
// in it: every offset and length is checked against the data before use.

struct ZipAesExtra {
    int strength = 0;     // 1, 2 or 3: AES-128, -192, -256
    quint16 method = 0;   // the compression method of the file itself
};

struct ZipCdRecord {
    QString name;
    quint16 flags = 0;
    quint16 method = 0;
    quint16 time = 0;
    quint16 date = 0;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 uncompressedSize = 0;
    quint64 localHeaderOffset = 0;
    bool hasAesBlock = false;
    std::optional<ZipAesExtra> aes;
    quint64 directoryOffset = 0;

    bool encrypted() const { return flags & 1; }
    bool usesAes() const { return hasAesBlock || method == 99; }
    bool isDirectory() const { return name.endsWith(u'/') || name.endsWith(u'\\'); }
};

struct ZipDirectoryLocation {
    quint64 offset = 0;
    quint64 size = 0;
    // Bytes found before the archive (a stub or stray data) that its
    // recorded offsets do not count; added to every local header offset.
    quint64 shift = 0;
};

// Finds the end record (also when stray bytes follow it) and, through the
// Zip64 locator, the Zip64 end record. None when the data is no readable ZIP.
std::optional<ZipDirectoryLocation> locateZipCentralDirectory(const QByteArray &data);

// The records of the directory, in order; stops at the first damaged one.
// Throws DocumentArchiveException "..._too_large" past maxRecords.
QList<ZipCdRecord> readZipCentralDirectory(const QByteArray &data, const ZipDirectoryLocation &location,
                                           int maxRecords);

// Reads the AES block (0x9901) of an extra field, if it has one of at least
// seven bytes.
std::optional<ZipAesExtra> zipAesExtraOf(const char *extra, qsizetype size, bool *hasBlock = nullptr);

// Whether any entry of a ZIP is flagged as encrypted: from the central
// directory when it can be walked, else from the local headers.
bool zipArchiveRequiresPassword(const QByteArray &data);

// Whether the central directory can be read and a record uses WinZip AES.
bool zipArchiveUsesAes(const QByteArray &data);

// Little-endian reads; the caller has checked the bounds.
inline quint16 zipU16(const char *p) {
    return quint16(quint8(p[0]) | (quint16(quint8(p[1])) << 8));
}
inline quint32 zipU32(const char *p) { return quint32(zipU16(p)) | (quint32(zipU16(p + 2)) << 16); }
inline quint64 zipU64(const char *p) { return quint64(zipU32(p)) | (quint64(zipU32(p + 4)) << 32); }

// Whether [offset, offset + length) lies inside a buffer of `size` bytes,
// without overflow.
inline bool zipWithin(quint64 offset, quint64 length, quint64 size) {
    return offset <= size && length <= size - offset;
}
