#pragma once

#include "core/logs/network_log_type.h"

#include <QString>

#include <optional>

// One entry of the support log.
struct NetworkLogEntry {
    qint64 timeMicros = 0;       // when it was made, microseconds since the epoch
    NetworkLogType type = NetworkLogType::ui;
    QString transport;           // "gRPC", "AUTH" or "UI"
    QString method;              // "AuthService.Login", "REFRESH_TOKEN_START", "snackbar"
    QString target;              // the call's target; empty for UI entries
    QString body;                // the redacted payload; may be empty
    std::optional<QString> status; // "16 UNAUTHENTICATED", an HTTP status, ...
    bool failed = false;         // not printed

    // "REQ 13.03.2026 14:05:09.123456000\ngRPC AuthService.Login AuthService.Login [16 UNAUTHENTICATED]\n<body>"
    QString format() const;
};
