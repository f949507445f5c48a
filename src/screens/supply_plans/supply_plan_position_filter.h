#pragma once

#include "domain/supply_plans/supply_plan.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The text filter of the positions panel: every token of the filter (lower
// case, split at white space) must occur in one of the position's texts.
namespace SupplyPlanPositionFilter {

QStringList tokens(const QString& filterText);
bool matches(const SupplyPlan& plan, const QStringList& tokens);
QList<SupplyPlan> filtered(const QList<SupplyPlan>& plans, const QStringList& tokens);
// The rows in the order shown: the selected positions first (in the order
// of `plans`, filtered or not), then the filtered ones not selected.
QList<SupplyPlan> rows(const QList<SupplyPlan>& plans, const QSet<QString>& selected, const QStringList& tokens);
// "total" without tokens, "filtered/total" with.
QString countLabel(const QList<SupplyPlan>& plans, int total, const QStringList& tokens);

} // namespace SupplyPlanPositionFilter
