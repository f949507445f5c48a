#pragma once

#include "domain/units/unit_data.h"

#include <array>
#include <initializer_list>

// A unit set of whole pieces, with the additional units given as
// {name, full name, pieces in it}.
inline UnitData pieces(std::initializer_list<std::array<const char *, 3>> extra = {})
{
    UnitData d;
    d.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    for (const auto &[n, f, t] : extra)
        d.additional.append({QString::fromUtf8(n), UnitItem{QString::fromUtf8(n), QString::fromUtf8(f), QString::fromUtf8(t)}});
    d.precision = 0;
    return d;
}
