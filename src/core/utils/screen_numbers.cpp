/*
 * Rounds widths to a step and pads numbers to two digits.
 */
#include "core/utils/screen_numbers.h"

#include <cmath>

namespace morlan {

double _quantize(double width, double step)
{
    // Written as a negation so that a NaN step is caught too.
    if (!(step > 0)) {
        return width;
    }
    return std::round(width / step) * step;
}

QString _two(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace morlan
