/*
 * Renders a support log entry as a heading line, with the status in brackets if one is set,
 * followed by the body if it is not empty.
 */
#include "core/logs/network_log_entry.h"

#include "core/logs/network_debug_log_store.h"

QString NetworkLogEntry::format() const {
    QString text = networkLogKindWord(type) + QLatin1Char(' ') + NetworkDebugLogStore::formatTimestamp(timeMicros) +
                   QLatin1Char('\n') + transport + QLatin1Char(' ') + method + QLatin1Char(' ') + target;
    if (status)
        text += QStringLiteral(" [") + *status + QLatin1Char(']');
    if (!body.isEmpty())
        text += QLatin1Char('\n') + body;
    return text;
}
