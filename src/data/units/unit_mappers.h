/*
 * Copies wire models of units into domain entities. The overload for a whole set uses the one for
 * a single unit, for the base and for each additional unit.
 */
#pragma once

// Unit transfer objects to their entities.

#include "data/units/unit_data_model.h"
#include "domain/units/unit_data.h"

inline UnitItem toDomain(const UnitItemModel &m) { return UnitItem{m.name, m.fullName, m.toBase}; }

inline UnitData toDomain(const UnitDataModel &m) {
    UnitData d;
    d.base = toDomain(m.base);
    d.additional.reserve(m.additional.size());
    for (const auto &[key, item] : m.additional)
        d.additional.append({key, toDomain(item)});
    d.precision = m.precision;
    return d;
}
