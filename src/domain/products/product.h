#pragma once

#include "domain/orgs/org.h"
#include "domain/units/unit_data.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A product of the connected workspace.
struct Product {
    QString id;
    QString name; // short name
    std::optional<QString> fullName;
    std::optional<QString> model;
    std::optional<QString> article;
    std::optional<QString> description;
    std::optional<UnitData> units;
    std::optional<Org> manufacturer;
    bool isActive = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // The values to replace; a value left out keeps the current one.
    struct Changes {
        std::optional<bool> isActive{};
        std::optional<Org> manufacturer{};
        std::optional<QDateTime> updatedAt{};
    };
    Product copyWith(const Changes &c) const {
        Product p = *this;
        if (c.isActive)
            p.isActive = *c.isActive;
        if (c.manufacturer)
            p.manufacturer = c.manufacturer;
        if (c.updatedAt)
            p.updatedAt = c.updatedAt;
        return p;
    }
};
