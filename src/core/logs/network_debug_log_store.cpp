/*
 * Turns calls, failures and user messages into entries of the support log. Each log method fills a
 * NetworkLogEntry, has LogRedaction produce the body and passes the entry to write(), which stamps
 * it, formats it and hands the text to the configured writer or to appendSupportLogLine. The
 * instance holds only the clock and the writer.
 */
#include "core/logs/network_debug_log_store.h"

#include "core/logs/log_redaction.h"
#include "core/logs/support_log_files.h"

#include <QDateTime>

#include <cstdlib>
#include <limits>

NetworkDebugLogStore &NetworkDebugLogStore::instance() {
    static NetworkDebugLogStore store;
    return store;
}

void NetworkDebugLogStore::setClock(AppClock clock) {
    _clock = std::move(clock);
}

void NetworkDebugLogStore::setWriter(std::function<void(const QString &)> writer) {
    _writer = std::move(writer);
}

namespace {

// The local time's offset from UTC at `secs` since the epoch. Offsets only
// change on a quarter hour of UTC, so the offset found for a quarter hour is
// kept per thread and the time-zone rules are consulted once per quarter
// hour, not on every entry.
int localOffsetSeconds(qint64 secs) {
    constexpr qint64 kQuarter = 15 * 60;
    struct Cache {
        // No real quarter has this value, so the first call on a thread always looks the offset
        // up.
        qint64 quarter = std::numeric_limits<qint64>::min();
        int offset = 0;
    };
    thread_local Cache cache;
    // Rounds down for times before 1970 as well: -1 belongs to quarter -1, where plain division
    // would give 0.
    const qint64 quarter = secs >= 0 ? secs / kQuarter : (secs - kQuarter + 1) / kQuarter;
    if (quarter != cache.quarter) {
        cache.offset = QDateTime::fromSecsSinceEpoch(quarter * kQuarter, Qt::LocalTime).offsetFromUtc();
        cache.quarter = quarter;
    }
    return cache.offset;
}

// Collects the digits from the last to the first and writes them out reversed. The width is a
// minimum: 7 at width 2 gives "07", 2026 at width 1 stays "2026". The value must not be negative,
// so callers pass absolute or corrected numbers.
void appendDigits(QString &out, qint64 value, int width) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < int(sizeof buf));
    for (int i = n; i < width; ++i)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(buf[--n]);
}

} // namespace

QString NetworkDebugLogStore::formatTimestamp(qint64 micros) {
    qint64 ms = micros / 1000;
    qint64 fraction = micros % 1000000;
    // Division truncates towards zero, so times before the epoch need correcting. For -1
    // microsecond, ms starts as 0 and fraction as -1; they become -1 and 999999, the last
    // microsecond of the second before. When the value is a whole number of milliseconds, ms is
    // already exact and stays.
    if (fraction < 0) {
        fraction += 1000000;
        if (micros % 1000 != 0)
            --ms;
    }
    const qint64 secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    // Shifting the instant by the local offset and reading it as UTC gives the local wall-clock
    // fields without another time-zone lookup.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms + qint64(localOffsetSeconds(secs)) * 1000, Qt::UTC);
    const QDate d = t.date();
    const QTime h = t.time();
    QString out;
    out.reserve(32);
    appendDigits(out, d.day(), 2);
    out += QLatin1Char('.');
    appendDigits(out, d.month(), 2);
    out += QLatin1Char('.');
    if (d.year() < 0)
        out += QLatin1Char('-');
    appendDigits(out, std::abs(d.year()), 1);
    out += QLatin1Char(' ');
    appendDigits(out, h.hour(), 2);
    out += QLatin1Char(':');
    appendDigits(out, h.minute(), 2);
    out += QLatin1Char(':');
    appendDigits(out, h.second(), 2);
    out += QLatin1Char('.');
    appendDigits(out, fraction, 6);
    // Pads the microseconds to nine decimal places: 123456 is shown as "123456000".
    out += QLatin1String("000");
    return out;
}

void NetworkDebugLogStore::write(NetworkLogEntry entry) {
    try {
        // The stamp is taken after the body has been prepared, so it marks the time of writing,
        // not the start of the call.
        entry.timeMicros = _clock ? _clock() : systemNowMicros();
        const QString text = entry.format();
        if (_writer)
            _writer(text);
        else
            appendSupportLogLine(text);
    } catch (...) {
        // Logging never disturbs the caller.
    }
}

namespace {

// An entry of a call; the caller adds its outcome and body.
NetworkLogEntry callEntry(NetworkLogType type, const QString &transport, const QString &method,
                          const QString &target) {
    NetworkLogEntry entry;
    entry.type = type;
    entry.transport = transport;
    entry.method = method;
    entry.target = target;
    return entry;
}

// The body `make` writes; one it cannot write is left empty.
template <typename Make>
QString bodyOrEmpty(Make make) {
    // Caught here and not left to the callers, so that a payload that fails to convert costs only
    // the body and the entry is still written.
    try {
        return make();
    } catch (...) {
        return {};
    }
}

} // namespace

void NetworkDebugLogStore::logRequest(const QString &method, const QString &target, const QVariant &payload,
                                      const QString &transport) {
    NetworkLogEntry entry = callEntry(NetworkLogType::request, transport, method, target);
    entry.body = bodyOrEmpty([&] { return LogRedaction::toText(payload); });
    write(std::move(entry));
}

void NetworkDebugLogStore::logResponse(const QString &method, const QString &target, const QVariant &payload,
                                       const QString &transport, bool failed,
                                       const std::optional<QString> &status) {
    NetworkLogEntry entry = callEntry(NetworkLogType::response, transport, method, target);
    entry.failed = failed;
    entry.status = status;
    entry.body = bodyOrEmpty([&] { return LogRedaction::toText(payload); });
    write(std::move(entry));
}

void NetworkDebugLogStore::logError(const QVariant &error, const QString &method, const QString &target,
                                    const QString &transport, const std::optional<QString> &stackTrace,
                                    const std::optional<QString> &statusCode) {
    NetworkLogEntry entry = callEntry(NetworkLogType::error, transport, method, target);
    entry.failed = true;
    entry.status = statusCode;
    entry.body = bodyOrEmpty([&] {
        QString body = LogRedaction::toText(error);
        // The trace goes through redactText because toText would replace one of 4096 characters or
        // more by its length. Both parts share one bodyOrEmpty, so an exception here also drops
        // the error text.
        if (stackTrace)
            body += QLatin1Char('\n') + LogRedaction::redactText(*stackTrace);
        return body;
    });
    write(std::move(entry));
}

void NetworkDebugLogStore::logUiMessage(const QString &method, const QString &detail, const QString &summary) {
    NetworkLogEntry entry = callEntry(NetworkLogType::ui, QStringLiteral("UI"), method, QString());
    // The summary comes first in the body although it is the last parameter. Both are joined
    // before redaction, so a single pass covers them.
    entry.body = bodyOrEmpty([&] { return LogRedaction::redactText(summary + QLatin1Char('\n') + detail); });
    write(std::move(entry));
}
