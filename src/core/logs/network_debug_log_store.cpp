#include "core/logs/network_debug_log_store.h"

#include "core/logs/log_redaction.h"
#include "core/logs/support_log_files.h"

#include <QDateTime>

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

QString NetworkDebugLogStore::formatTimestamp(qint64 micros) {
    qint64 ms = micros / 1000;
    qint64 fraction = micros % 1000000;
    if (fraction < 0) {
        fraction += 1000000;
        if (micros % 1000 != 0)
            --ms;
    }
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    const QDate d = t.date();
    const QTime h = t.time();
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(d.day()) + QLatin1Char('.') + two(d.month()) + QLatin1Char('.') + QString::number(d.year()) +
           QLatin1Char(' ') + two(h.hour()) + QLatin1Char(':') + two(h.minute()) + QLatin1Char(':') +
           two(h.second()) + QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0')) +
           QStringLiteral("000");
}

void NetworkDebugLogStore::write(NetworkLogEntry entry) {
    try {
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
        if (stackTrace)
            body += QLatin1Char('\n') + LogRedaction::redactText(*stackTrace);
        return body;
    });
    write(std::move(entry));
}

void NetworkDebugLogStore::logUiMessage(const QString &method, const QString &detail, const QString &summary) {
    NetworkLogEntry entry = callEntry(NetworkLogType::ui, QStringLiteral("UI"), method, QString());
    entry.body = bodyOrEmpty([&] { return LogRedaction::redactText(summary + QLatin1Char('\n') + detail); });
    write(std::move(entry));
}
