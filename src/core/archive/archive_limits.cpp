/*
 * Tracks how much unpacking may still produce, in bytes and in items, against fixed limits and the
 * input size.
 */
#include "core/archive/archive_limits.h"

#include <limits>

const ArchiveLimits &ArchiveLimits::defaults() {
    static const ArchiveLimits limits;
    return limits;
}

qint64 ArchiveOutputBudget::room(qint64 entryBytes) const {
    const qint64 ratio = qMax<qint64>(_limits.maxRatio, 1);
    const qint64 input = qMax<qint64>(_input, 1);
    // Dividing first avoids an overflow in the product; a result too large counts as the maximum.
    const qint64 byRatio = input > std::numeric_limits<qint64>::max() / ratio ? std::numeric_limits<qint64>::max()
                                                                               : input * ratio;
    // The floor helps small inputs: ratio 100, input 10 and floor 5000 allow 5000, not 1000, if
    // the total limit permits.
    const qint64 totalCeiling = qMin(_limits.maxTotalBytes, qMax(_limits.ratioFloorBytes, byRatio));
    return qMax<qint64>(0, qMin(_limits.maxEntryBytes - entryBytes, totalCeiling - _total));
}

bool ArchiveOutputBudget::takeItem() {
    if (_items >= _limits.maxEntries)
        return false;
    ++_items;
    return true;
}
