#pragma once

#include <QtGlobal>

// What the archive readers may produce from one input. Every byte of an
// archive comes from outside, so output is counted while it streams and a
// recorded size is never trusted for an allocation. Past any limit the
// reader fails with "ws_document_preview_archive_too_large".
struct ArchiveLimits {
    // One file's decoded content.
    qint64 maxEntryBytes = qint64(256) << 20;
    // All files of one archive decoded together (and a decompressed TAR).
    qint64 maxTotalBytes = qint64(1) << 30;
    // Items of one archive, directories included.
    int maxEntries = 50000;
    // Once the output passes ratioFloorBytes it may be at most maxRatio
    // times the input, so a bomb stops early instead of at the total cap.
    qint64 ratioFloorBytes = qint64(32) << 20;
    qint64 maxRatio = 100;
    // Archives opened from inside archives: a file of the outermost archive
    // has depth 1; an archive deeper than this is refused.
    int maxNestingDepth = 4;

    static const ArchiveLimits &defaults();
};

// Counts decoded bytes of one input against the limits.
class ArchiveOutputBudget {
public:
    ArchiveOutputBudget(const ArchiveLimits &limits, qint64 inputBytes) : _limits(limits), _input(inputBytes) {}

    // How many more bytes the current entry (entryBytes long so far) may grow.
    qint64 room(qint64 entryBytes) const;
    // Counts bytes taken within room().
    void commit(qint64 bytes) { _total += bytes; }
    // Counts one more item; false past maxEntries.
    bool takeItem();

    const ArchiveLimits &limits() const { return _limits; }
    qint64 total() const { return _total; }

private:
    ArchiveLimits _limits;
    qint64 _input = 0;
    qint64 _total = 0;
    int _items = 0;
};
