#pragma once

#include <QString>

#include <optional>

// Reading and building the query of the sign-in routes
// ("/auth/login?email=...&next=...").
namespace AuthRoute {
// The decoded value of the query parameter, none when absent.
std::optional<QString> queryParam(const QString &route, const QString &name);
// `path` with "?name=" and the value encoded as a query component.
QString withParam(const QString &path, const QString &name, const QString &value);
// The whole name of the route being built, else the route in front.
QString currentPageRoute();
} // namespace AuthRoute
