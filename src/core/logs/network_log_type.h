#pragma once

#include <QString>

// The kind of a support log entry.
enum class NetworkLogType { request, response, error, ui };

// "REQ", "RES", "ERR" or "MSG".
inline QString networkLogKindWord(NetworkLogType type) {
    switch (type) {
    case NetworkLogType::request: return QStringLiteral("REQ");
    case NetworkLogType::response: return QStringLiteral("RES");
    case NetworkLogType::error: return QStringLiteral("ERR");
    case NetworkLogType::ui: return QStringLiteral("MSG");
    }
    return QStringLiteral("MSG");
}
