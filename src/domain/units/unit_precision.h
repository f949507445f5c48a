#pragma once

#include "core/text/exact_decimal.h"

#include <QtGlobal>

#include <algorithm>

// The precision of a unit set: the decimal places its quantities are
// written with. A quantity carries at most ExactDecimal::kMaxScale of them,
// so a larger precision is refused where one is entered (the unit form, a
// unit-set file), and one the service holds anyway is capped where it is
// used: a placeholder, a conversion, anything made that many places long.
namespace UnitPrecision {

inline constexpr int kMax = ExactDecimal::kMaxScale;

// Whether a unit set may be given this precision.
constexpr bool fits(qint64 precision)
{
    return precision >= 0 && precision <= kMax;
}

// The decimal places a quantity of a unit set with this precision is
// written with: at most kMax, none for a negative precision.
constexpr int usable(int precision)
{
    return std::clamp(precision, 0, kMax);
}

} // namespace UnitPrecision
