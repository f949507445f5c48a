#pragma once

#include <QObject>
#include <QTimer>

#include <algorithm>

namespace morlan::test {

// No single-shot timer of `root` or of its descendants is waiting: the
// pauses they keep (a typing pause, a burst of resizes, a delayed save) are
// over and what they start has been started. (Repeating timers, such as an
// animation's, are not waited for.)
inline bool pendingTimersDone(const QObject& root)
{
    const QList<QTimer*> timers = root.findChildren<QTimer*>();
    return std::none_of(timers.begin(), timers.end(),
                        [](const QTimer* t) { return t->isSingleShot() && t->isActive(); });
}

} // namespace morlan::test
