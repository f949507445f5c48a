#pragma once

#include <QString>

// Two small number helpers shared by every layer: the width step of the
// list screens and two-digit date and time parts.
namespace morlan {

// The width step of the screen metrics.
inline constexpr double kWidthStep = 20;

// A logical width rounded to the nearest multiple of `step` (halves away
// from zero); returned unchanged when the step is not positive.
// 1189.9 -> 1180, 1190 -> 1200, 1210 -> 1220.
double _quantize(double width, double step = kWidthStep);

// The decimal text of `value`, padded on the left with "0" to at least two
// characters: 7 -> "07", 12 -> "12", 123 -> "123".
QString _two(int value);

} // namespace morlan
