/*
 * Decodes a raw DEFLATE or BZIP2 buffer held in memory into one QByteArray whose size stays within
 * the caller's limit. Both decoders run the same loop: refill the codec when its input is used up,
 * enlarge the buffer when it is full, run one step, then work out from the space left how much was
 * written. The gap between `used` and `capacity` is what the codec may fill next. Callers face two
 * kinds of failure, since damaged input returns nullopt while excess output throws.
 */
#include "core/archive/capped_decompress.h"

#include "core/archive/document_archive_exception.h"

#include <bzlib.h>
#include <zlib.h>

#include <climits>

namespace {

constexpr qsizetype kChunk = 64 * 1024;

[[noreturn]] void tooLarge() { throw DocumentArchiveException(DocumentArchiveException::tooLarge); }

// Grows `out` by one chunk within the limit; throws past it.
char *growChunk(QByteArray &out, qsizetype &capacity, qint64 limit, qsizetype used) {
    if (used >= limit)
        tooLarge();
    // Geometric growth (never beyond the limit): the output is counted as
    // it comes, and no recorded size decides an allocation.
    const qsizetype step = qsizetype(qMin<qint64>(qMax<qint64>(kChunk, used), limit - used));
    // With a limit of 200 KiB the capacity goes 64, 128, 200 KiB: the third step would double 128
    // but is cut to the 72 that remain.
    capacity = used + step;
    // Resizing may move the buffer, so the callers set the codec's output pointer again before
    // each step.
    out.resize(capacity);
    return out.data() + used;
}

} // namespace

std::optional<QByteArray> inflateRawCapped(const char *data, qsizetype size, qint64 limit) {
    z_stream zs{};
    // Negative window bits select raw DEFLATE, with no zlib header or checksum around it.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    qsizetype used = 0, capacity = 0;
    const char *in = data;
    qsizetype left = size;
    int rc = Z_OK;
    while (true) {
        if (zs.avail_in == 0 && left > 0) {
            // The codec's input counter is narrower than qsizetype, so large input is handed over
            // in slices.
            const auto n = uInt(qMin<qsizetype>(left, INT_MAX / 2));
            zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in));
            zs.avail_in = n;
            in += n;
            left -= n;
        }
        if (used == capacity) {
            if (used >= limit) {
                // The stream may have ended exactly at the limit: probe with
                // one byte before calling it too large.
                char probe;
                zs.next_out = reinterpret_cast<Bytef *>(&probe);
                zs.avail_out = 1;
                rc = inflate(&zs, Z_NO_FLUSH);
                // An untouched probe byte means the stream ended exactly at the limit; a filled
                // one means there was more output.
                if (rc == Z_STREAM_END && zs.avail_out == 1)
                    break;
                // z_stream has no destructor, so its state must be released before tooLarge()
                // throws.
                inflateEnd(&zs);
                if (rc == Z_OK || rc == Z_STREAM_END)
                    tooLarge();
                return std::nullopt;
            }
            growChunk(out, capacity, limit, used);
        }
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + used);
        zs.avail_out = uInt(capacity - used);
        rc = inflate(&zs, Z_NO_FLUSH);
        used = capacity - qsizetype(zs.avail_out);
        if (rc == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only says that no progress was possible, so it ends the loop only when no
        // input remains to refill from.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && left == 0)
            break; // input ended before the end marker
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            inflateEnd(&zs);
            return std::nullopt;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    out.resize(used);
    return out;
}

std::optional<QByteArray> bunzip2Capped(const char *data, qsizetype size, qint64 limit) {
    QByteArray out;
    qsizetype used = 0, capacity = 0;
    const char *in = data;
    qsizetype left = size;
    bool any = false;
    while (left > 0) {
        bz_stream bz{};
        if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK)
            return std::nullopt;
        int rc = BZ_OK;
        while (true) {
            if (bz.avail_in == 0 && left > 0) {
                const auto n = unsigned(qMin<qsizetype>(left, INT_MAX / 2));
                bz.next_in = const_cast<char *>(in);
                bz.avail_in = n;
                in += n;
                left -= n;
            }
            if (used == capacity) {
                if (used >= limit) {
                    BZ2_bzDecompressEnd(&bz);
                    tooLarge();
                }
                growChunk(out, capacity, limit, used);
            }
            bz.next_out = out.data() + used;
            bz.avail_out = unsigned(capacity - used);
            rc = BZ2_bzDecompress(&bz);
            used = capacity - qsizetype(bz.avail_out);
            if (rc == BZ_STREAM_END)
                break;
            // BZ_OK with all input consumed and output space to spare means the stream was cut
            // short. With a full buffer the codec may still hold pending output, so the loop goes
            // on.
            if (rc != BZ_OK || (bz.avail_in == 0 && left == 0 && bz.avail_out != 0)) {
                BZ2_bzDecompressEnd(&bz);
                return std::nullopt;
            }
        }
        // Input the stream did not consume is the start of the next stream.
        in -= bz.avail_in;
        left += bz.avail_in;
        BZ2_bzDecompressEnd(&bz);
        any = true;
        // Trailing data that does begin with "BZh" is decoded as another stream, so damage there
        // rejects the whole result.
        if (left > 0 && (left < 3 || in[0] != 'B' || in[1] != 'Z' || in[2] != 'h'))
            break; // trailing bytes that start no stream are ignored
    }
    // Empty input never enters the loop and gives none, not an empty array.
    if (!any)
        return std::nullopt;
    out.resize(used);
    return out;
}
