#pragma once

#include <cmath>
#include <optional>

// Clamping for window geometry. The bounds of a resize or drag step are
// computed from the room left in the window, and the lower bound can end up
// above the upper one (a minimum width larger than the room to the edge).
// std::clamp is undefined then; these helpers say so explicitly instead.

// The value clamped to [lower, upper], or nothing when the range is empty
// (lower > upper) or any input is not a number. Callers keep their previous
// value in that case, so the step changes nothing.
inline std::optional<double> kitClamp(double value, double lower, double upper)
{
    if (std::isnan(value) || std::isnan(lower) || std::isnan(upper) || lower > upper) {
        return std::nullopt;
    }
    return value < lower ? lower : (value > upper ? upper : value);
}

// The value clamped to [lower, upper], or `fallback` when the range is empty.
inline double kitClampOr(double value, double lower, double upper, double fallback)
{
    return kitClamp(value, lower, upper).value_or(fallback);
}
