#pragma once

#include "domain/reports/report_manufacturer.h"
#include "domain/reports/report_unit_data.h"

#include <QString>

#include <optional>

// The product of a report row, shown in five columns: name, model,
// article, manufacturer and unit.
struct ReportProductInfo {
    QString name;
    QString model;
    QString article;
    ReportManufacturer manufacturer;
    std::optional<ReportUnitData> unit;

    // The base unit's name; empty without a unit or a base unit.
    QString unitName() const { return unit && unit->base ? unit->base->name : QString(); }
};
