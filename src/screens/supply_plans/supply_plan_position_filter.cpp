/*
 * Narrows and orders a list of supply plans by typed text. The text is first cut into tokens, and
 * the other functions take these tokens, which must be lower case because the plan texts are
 * lowered before comparing. The shown rows and the count both go through the same match.
 */
#include "screens/supply_plans/supply_plan_position_filter.h"

#include <QRegularExpression>

namespace SupplyPlanPositionFilter {

QStringList tokens(const QString& filterText)
{
    // Outer and repeated blanks leave no empty tokens: "  Red  M8 " gives "red" and "m8", and
    // blanks alone give none, which means no filter.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return filterText.toLower().split(blanks, Qt::SkipEmptyParts);
}

bool matches(const SupplyPlan& plan, const QStringList& tokens)
{
    const QString texts[] = {plan.productName.toLower(),      plan.productModel.toLower(),
                             plan.productArticle.toLower(),   plan.manufacturerName.toLower(),
                             plan.unitName.toLower(),         plan.providerName.toLower(),
                             plan.plannedQty.toLower(),       plan.note ? plan.note->toLower() : QString()};
    // The note stands last, so a plan without one is searched in the first 7 texts only.
    const int count = plan.note ? 8 : 7;
    for (const QString& token : tokens) {
        // Each token may be found in a different text.
        bool found = false;
        for (int i = 0; i < count && !found; ++i) {
            found = texts[i].contains(token);
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

QList<SupplyPlan> filtered(const QList<SupplyPlan>& plans, const QStringList& tokens)
{
    if (tokens.isEmpty()) {
        return plans;
    }
    QList<SupplyPlan> out;
    for (const SupplyPlan& p : plans) {
        if (matches(p, tokens)) {
            out << p;
        }
    }
    return out;
}

QList<SupplyPlan> rows(const QList<SupplyPlan>& plans, const QSet<QString>& selected, const QStringList& tokens)
{
    QList<SupplyPlan> out;
    for (const SupplyPlan& p : plans) {
        if (selected.contains(p.id)) {
            out << p;
        }
    }
    for (const SupplyPlan& p : filtered(plans, tokens)) {
        if (!selected.contains(p.id)) {
            out << p;
        }
    }
    return out;
}

QString countLabel(const QList<SupplyPlan>& plans, int total, const QStringList& tokens)
{
    if (tokens.isEmpty()) {
        return QString::number(total);
    }
    // Selected rows that do not match are shown but not counted: 3 matches of 120 give "3/120".
    return QString::number(filtered(plans, tokens).size()) + QLatin1Char('/') + QString::number(total);
}

} // namespace SupplyPlanPositionFilter
