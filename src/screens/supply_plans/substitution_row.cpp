/*
 * Merges the analogs of a product and its substitutions into one list of rows. The build makes two
 * passes that share a set of product ids already placed: first the analogs, each with its active
 * substitution if there is one, then the active substitutions whose product no analog covered. The
 * analogs must come first, because only they carry a ratio.
 */
#include "screens/supply_plans/substitution_row.h"

#include "core/utils/date_texts.h"

#include <QSet>

Product SubstitutionRow::toProduct() const
{
    Product p;
    p.id = productId;
    p.name = name;
    p.model = model;
    p.isActive = true;
    return p;
}

QList<SubstitutionRow> SubstitutionRow::build(const QList<ProductAnalog>& analogs,
                                              const QList<SupplyPlanSubstitutionView>& items)
{
    // The first match in `items` wins when a product has several active substitutions.
    const auto activeFor = [&items](const QString& productId) -> std::optional<SupplyPlanSubstitutionView> {
        for (const SupplyPlanSubstitutionView& v : items) {
            if (!v.substitution.cancelledAt && v.substitution.substituteProductId == productId) {
                return v;
            }
        }
        return std::nullopt;
    };
    QSet<QString> seen;
    QList<SubstitutionRow> rows;
    for (const ProductAnalog& a : analogs) {
        // An inverted analog names the other product in productId. A plain entry with
        // analogProductId A and an inverted one with productId A both give A, and only the first
        // makes a row.
        const QString id = a.inverted ? a.productId : a.analogProductId;
        if (seen.contains(id)) {
            continue;
        }
        seen.insert(id);
        SubstitutionRow row;
        row.productId = id;
        row.name = (a.inverted ? a.productName : a.analogProductName).value_or(QString());
        row.model = (a.inverted ? a.productModel : a.analogProductModel).value_or(QString());
        row.ratio = a.ratio;
        row.substitution = activeFor(id);
        rows << row;
    }
    for (const SupplyPlanSubstitutionView& v : items) {
        if (v.substitution.cancelledAt || seen.contains(v.substitution.substituteProductId)) {
            continue;
        }
        // A further active substitution of the same product is skipped from here on.
        seen.insert(v.substitution.substituteProductId);
        SubstitutionRow row;
        row.productId = v.substitution.substituteProductId;
        row.name = v.substituteProductName;
        row.model = v.substituteProductModel;
        row.substitution = v;
        rows << row;
    }
    return rows;
}

QString formatSubstitutionDateTime(const std::optional<QDateTime>& time)
{
    return morlan::yearMonthDayMinutes(time);
}
