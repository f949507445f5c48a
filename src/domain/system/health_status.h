#pragma once

#include <QString>

// The service's health as the client uses it: its version text.
struct HealthStatus {
    QString version;

    bool operator==(const HealthStatus &) const = default;
};
