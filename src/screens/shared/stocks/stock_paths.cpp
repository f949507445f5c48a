/*
 * Treats dotted stock paths as plain strings: it cuts off the last segment, numbers a new sibling
 * and tests whether a path lies in a branch.
 */
#include "screens/shared/stocks/stock_paths.h"

#include <limits>

namespace StockPaths {

QString parentPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.left(dot);
}

QString nextChildPath(const QString& prefix, const QStringList& siblingPaths)
{
    // Starting at 0 makes the first child 1. Gaps are not filled: "1.2" and "1.7" lead to 8.
    qint64 largest = 0;
    for (const QString& path : siblingPaths) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        bool ok = false;
        // Without a dot the index is -1, so the whole path is read as the segment.
        const qint64 value = path.mid(dot + 1).toLongLong(&ok);
        if (ok && value > largest)
            largest = value;
    }
    // A service segment at the very top of the range cannot be followed.
    const qint64 next = largest == std::numeric_limits<qint64>::max() ? largest : largest + 1;
    return prefix + QString::number(next);
}

bool isWithin(const QString& ancestor, const QString& path)
{
    if (ancestor.isEmpty())
        return false;
    return path == ancestor || (path.size() > ancestor.size() && path.startsWith(ancestor)
                                && path.at(ancestor.size()) == QLatin1Char('.'));
}

} // namespace StockPaths
