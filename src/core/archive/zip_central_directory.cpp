/*
 * Finds the index at the end of a ZIP held in memory, turns it into records, and tells whether
 * entries are encrypted or use AES. Locating comes first: locateZipCentralDirectory yields an
 * offset, size and shift, which readZipCentralDirectory relies on to walk the same bytes.
 * zipArchiveUsesAes chains these two, while zipArchiveRequiresPassword makes its own lighter walk
 * and can fall back to local headers. No state is kept between calls.
 */
#include "core/archive/zip_central_directory.h"

#include "core/archive/archive_entry_path.h"
#include "core/archive/document_archive_exception.h"

#include <cstring>
#include <limits>

namespace {

bool hasSignature(const char *p, char a, char b) { return p[0] == 'P' && p[1] == 'K' && p[2] == a && p[3] == b; }

} // namespace

std::optional<ZipDirectoryLocation> locateZipCentralDirectory(const QByteArray &data) {
    const quint64 length = quint64(data.size());
    // An end record without a comment takes 22 bytes, so shorter data holds none, and `last` below
    // cannot go negative.
    if (length < 22)
        return std::nullopt;
    const char *d = data.constData();
    const qint64 last = qint64(length) - 22;
    // The comment length is a 16-bit field, so the record starts at most 65535 bytes before
    // `last`: with 100000 bytes, `last` is 99978 and `first` 34443.
    const qint64 first = qMax<qint64>(0, last - 65535);
    for (qint64 at = last; at >= first; --at) {
        if (!hasSignature(d + at, 5, 6))
            continue;
        const quint64 commentLength = zipU16(d + at + 20);
        // The comment only has to fit, not to reach the end, which lets stray bytes follow. A
        // match whose comment would overrun the data is taken for chance, and the search goes on.
        if (!zipWithin(quint64(at) + 22, commentLength, length))
            continue;
        quint64 size = zipU32(d + at + 12);
        quint64 offset = zipU32(d + at + 16);
        // All ones in either field means the real values are in the Zip64 end record. Its locator
        // takes the 20 bytes just before this record and holds the position at byte 8.
        if (size == 0xFFFFFFFFu || offset == 0xFFFFFFFFu) {
            if (at < 20 || !hasSignature(d + at - 20, 6, 7))
                return std::nullopt;
            const quint64 zip64 = zipU64(d + at - 20 + 8);
            // The 56 bytes cover both reads below, the last of which is at 48 to 55.
            if (zip64 > quint64(std::numeric_limits<qint64>::max()) || !zipWithin(zip64, 56, length) ||
                !hasSignature(d + zip64, 6, 6))
                return std::nullopt;
            size = zipU64(d + zip64 + 40);
            offset = zipU64(d + zip64 + 48);
        }
        if (!zipWithin(offset, size, length))
            return std::nullopt;
        // Bytes put before the archive move everything; the directory then
        // ends right before the end record instead of at its recorded place.
        quint64 shift = 0;
        const quint64 directoryEnd = quint64(at);
        // Example: an end record at 1100 with size 100 and recorded offset 900 puts the directory
        // at 1000, so the shift is 100.
        if (size <= directoryEnd && directoryEnd - size > offset) {
            const quint64 moved = directoryEnd - size;
            // The recorded place wins when a directory record is there, since Zip64 records may
            // also fill the gap before the end record.
            const bool recordedHolds = size >= 4 && hasSignature(d + offset, 1, 2);
            if (!recordedHolds && size >= 4 && hasSignature(d + moved, 1, 2)) {
                shift = moved - offset;
                offset = moved;
            }
        }
        return ZipDirectoryLocation{offset, size, shift};
    }
    return std::nullopt;
}

// Walks blocks of a two-byte id, a two-byte size and a body. `hasBlock` is set even for a block
// too short to use and is not cleared here, so the caller sets it to false first.
std::optional<ZipAesExtra> zipAesExtraOf(const char *extra, qsizetype size, bool *hasBlock) {
    std::optional<ZipAesExtra> aes;
    qsizetype at = 0;
    while (at + 4 <= size) {
        const quint16 id = zipU16(extra + at);
        const qsizetype blockSize = zipU16(extra + at + 2);
        if (blockSize > size - at - 4)
            break;
        const char *block = extra + at + 4;
        if (id == 0x9901) {
            if (hasBlock)
                *hasBlock = true;
            // Strength is byte 4 and the method bytes 5 and 6, hence seven bytes. The first usable
            // block wins.
            if (!aes && blockSize >= 7)
                aes = ZipAesExtra{quint8(block[4]), zipU16(block + 5)};
        }
        at += 4 + blockSize;
    }
    return aes;
}

QList<ZipCdRecord> readZipCentralDirectory(const QByteArray &data, const ZipDirectoryLocation &location,
                                           int maxRecords) {
    QList<ZipCdRecord> records;
    const quint64 length = quint64(data.size());
    const char *d = data.constData();
    const quint64 end = location.offset + location.size; // checked against length by the locator
    quint64 at = location.offset;
    // `at` grows by lengths from the file and can pass `end`; testing that first keeps the
    // unsigned `end - at` from wrapping.
    while (at <= end && 46 <= end - at && hasSignature(d + at, 1, 2)) {
        // Exactly maxRecords records are accepted; the next one throws.
        if (records.size() >= maxRecords)
            throw DocumentArchiveException(DocumentArchiveException::tooLarge);
        const char *h = d + at;
        const quint64 nameLength = zipU16(h + 28), extraLength = zipU16(h + 30), commentLength = zipU16(h + 32);
        if (!zipWithin(at + 46, nameLength, length))
            break;
        ZipCdRecord r;
        r.name = decodeArchiveEntryName(QByteArray(h + 46, qsizetype(nameLength)));
        r.flags = zipU16(h + 8);
        r.method = zipU16(h + 10);
        r.time = zipU16(h + 12);
        r.date = zipU16(h + 14);
        r.crc = zipU32(h + 16);
        r.compressedSize = zipU32(h + 20);
        r.uncompressedSize = zipU32(h + 24);
        r.localHeaderOffset = zipU32(h + 42);
        r.directoryOffset = location.offset;
        const quint64 extraAt = at + 46 + nameLength;
        if (zipWithin(extraAt, extraLength, length)) {
            const char *extra = d + extraAt;
            const qsizetype size = qsizetype(extraLength);
            bool zip64Seen = false;
            qsizetype e = 0;
            while (e + 4 <= size) {
                const quint16 id = zipU16(extra + e);
                const qsizetype blockSize = zipU16(extra + e + 2);
                if (blockSize > size - e - 4)
                    break;
                if (id == 0x0001 && !zip64Seen) {
                    zip64Seen = true;
                    const char *b = extra + e + 4;
                    qsizetype pos = 0;
                    // The block holds only the values whose 32-bit field is all ones, packed in
                    // this order. If just the header offset is all ones, its value is therefore in
                    // the first eight bytes.
                    for (quint64 *field : {&r.uncompressedSize, &r.compressedSize, &r.localHeaderOffset}) {
                        if (*field == 0xFFFFFFFFu && pos + 8 <= blockSize) {
                            *field = zipU64(b + pos);
                            pos += 8;
                        }
                    }
                }
                e += 4 + blockSize;
            }
            r.aes = zipAesExtraOf(extra, size, &r.hasAesBlock);
        }
        // A sum that would overflow becomes the largest value, which localDataStart then rejects.
        r.localHeaderOffset = r.localHeaderOffset > std::numeric_limits<quint64>::max() - location.shift
                                  ? std::numeric_limits<quint64>::max()
                                  : r.localHeaderOffset + location.shift;
        records.append(std::move(r));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return records;
}

bool zipArchiveRequiresPassword(const QByteArray &data) {
    const quint64 length = quint64(data.size());
    if (length < 30)
        return false;
    const char *d = data.constData();
    // Central directory, as recorded by an end record that closes the data.
    const qint64 last = qint64(length) - 22;
    const qint64 first = qMax<qint64>(0, last - 65535);
    for (qint64 at = last; at >= first; --at) {
        if (!hasSignature(d + at, 5, 6))
            continue;
        // Here the comment must end exactly with the data, unlike in the locator; otherwise the
        // local headers decide.
        if (quint64(at) + 22 + zipU16(d + at + 20) != length)
            continue;
        const quint64 size = zipU32(d + at + 12), offset = zipU32(d + at + 16);
        if (size != 0xFFFFFFFFu && offset != 0xFFFFFFFFu && zipWithin(offset, size, length)) {
            const quint64 end = offset + size;
            quint64 h = offset;
            bool walked = false;
            while (h <= end && end - h >= 46 && hasSignature(d + h, 1, 2)) {
                walked = true;
                if (zipU16(d + h + 8) & 1)
                    return true;
                h += 46 + quint64(zipU16(d + h + 28)) + zipU16(d + h + 30) + zipU16(d + h + 32);
            }
            // One recognised record is enough to trust the directory's "no". With none, as when
            // bytes before the archive displace the offsets, the local headers are searched.
            if (walked)
                return false;
        }
        break;
    }
    // Local headers.
    quint64 at = 0;
    // `at` stays below `length`, so the subtraction cannot wrap; the break after the jump below
    // keeps this true.
    while (length - at >= 30) {
        if (hasSignature(d + at, 3, 4)) {
            if (zipU16(d + at + 6) & 1)
                return true;
            at += 30 + quint64(zipU16(d + at + 26)) + zipU16(d + at + 28);
            if (at >= length)
                break;
        } else {
            // Starting one byte further on guarantees progress.
            const void *next = std::memchr(d + at + 1, 'P', size_t(length - at - 1));
            if (!next)
                break;
            at = quint64(static_cast<const char *>(next) - d);
        }
    }
    return false;
}

bool zipArchiveUsesAes(const QByteArray &data) {
    const auto location = locateZipCentralDirectory(data);
    if (!location)
        return false;
    for (const ZipCdRecord &r : readZipCentralDirectory(data, *location, std::numeric_limits<int>::max()))
        if (r.usesAes())
            return true;
    return false;
}
