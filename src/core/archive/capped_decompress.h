#pragma once

#include <QByteArray>

#include <optional>

// Single-buffer decompression that never produces more than `limit` bytes.
// A damaged stream gives none; output past the limit throws
// DocumentArchiveException "ws_document_preview_archive_too_large".

// Raw DEFLATE (RFC 1951). Stops at the end of the stream.
std::optional<QByteArray> inflateRawCapped(const char *data, qsizetype size, qint64 limit);

// A BZIP2 stream (several concatenated streams are read in turn).
std::optional<QByteArray> bunzip2Capped(const char *data, qsizetype size, qint64 limit);
