#pragma once

#include <QString>

// The frame's calls into the application's navigator.
namespace ShellNavigation {
// The current route name, as the navigation marks its active entry.
QString currentUrl();
// Replaces the whole route stack with the route.
void replaceAll(const QString& route);
void push(const QString& route);
void replace(const QString& route);
} // namespace ShellNavigation
