#pragma once

#include <QString>

#include <functional>
#include <optional>

// A check that a named route must pass before its page is built. Given the
// requested route name it returns nothing to let the navigation through, or
// the name of the route to go to instead. Guards read the session state at
// the moment of navigation and keep none of their own.
using RouteGuard = std::function<std::optional<QString>(const QString& route)>;
