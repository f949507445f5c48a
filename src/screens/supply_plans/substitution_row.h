#pragma once

#include "domain/products/product.h"
#include "domain/products/product_analog.h"
#include "domain/supply_plans/supply_plan_substitution_view.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One row of the substitutions dialog: an analog of the planned product or
// a product with an active substitution, and that substitution if any.
struct SubstitutionRow {
    QString productId;
    QString name;
    QString model;
    std::optional<QString> ratio;                     // none: the row comes from a substitution only
    std::optional<SupplyPlanSubstitutionView> substitution; // the active one

    bool isActive() const { return substitution.has_value(); }
    // The model when there is one, else the name.
    QString titleText() const { return model.isEmpty() ? name : model; }
    // A product of the row's id, name and model, marked active.
    Product toProduct() const;

    // Analogs first (in the service's order, each product once), then the
    // products of active substitutions that are no analogs. Cancelled
    // substitutions are never shown.
    static QList<SubstitutionRow> build(const QList<ProductAnalog>& analogs,
                                        const QList<SupplyPlanSubstitutionView>& items);
};

// "987-03-05 09:07" in local time (the year not padded); "-" for none.
QString formatSubstitutionDateTime(const std::optional<QDateTime>& time);
