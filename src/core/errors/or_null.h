#pragma once

#include <QString>

#include <optional>

// An optional field of an error as written in the developer logs: its value,
// or "null" when it is absent.
inline QString orNull(const std::optional<int> &v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

inline QString orNull(const std::optional<QString> &v) {
    return v ? *v : QStringLiteral("null");
}
