#pragma once

// Unit transfer objects to their entities.

#include "data/units/unit_data_model.h"
#include "domain/units/unit_data.h"

inline UnitItem toDomain(const UnitItemModel &model) {
    return UnitItem{model.name, model.fullName, model.toBase};
}

inline UnitData toDomain(const UnitDataModel &model) {
    UnitData d;
    d.base = toDomain(model.base);
    for (const auto &[key, item] : model.additional)
        d.additional.append({key, toDomain(item)});
    d.precision = model.precision;
    return d;
}
