#pragma once

#include "core/config/app_clock.h"
#include "core/logs/network_log_entry.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Writes every service call, call failure, token step and user message as
// one entry of the hourly support log. Payloads pass through LogRedaction
// (see log_redaction.h for the shape they are expected in); the store keeps
// nothing in memory. Call it on the UI thread; it never throws.
class NetworkDebugLogStore {
public:
    static NetworkDebugLogStore &instance();

    void logRequest(const QString &method, const QString &target, const QVariant &payload,
                    const QString &transport = QStringLiteral("gRPC"));
    void logResponse(const QString &method, const QString &target, const QVariant &payload,
                     const QString &transport = QStringLiteral("gRPC"), bool failed = false,
                     const std::optional<QString> &status = std::nullopt);
    // `error` is the failure's text (or a payload-like value describing it).
    void logError(const QVariant &error, const QString &method, const QString &target,
                  const QString &transport = QStringLiteral("gRPC"),
                  const std::optional<QString> &stackTrace = std::nullopt,
                  const std::optional<QString> &statusCode = std::nullopt);
    // A message shown to the user: transport "UI", empty target, body
    // summary + "\n" + detail.
    void logUiMessage(const QString &method, const QString &detail, const QString &summary);

    // "13.03.2026 14:05:09.123456000" in local time.
    static QString formatTimestamp(qint64 micros);

    // Tests: the clock that stamps entries, and where formatted entries go
    // (by default appendSupportLogLine). Empty values restore the defaults.
    void setClock(AppClock clock);
    void setWriter(std::function<void(const QString &)> writer);

private:
    NetworkDebugLogStore() = default;
    void write(NetworkLogEntry entry);

    AppClock _clock;
    std::function<void(const QString &)> _writer;
};
