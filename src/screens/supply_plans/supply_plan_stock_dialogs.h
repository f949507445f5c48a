#pragma once

#include "domain/orgs/org.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QWidget;

// The small stock forms of the supply-plan screen. Each closes when its
// save action answers true; a blank name is the controller's to refuse.
namespace SupplyPlanStockDialogs {

// A new top-level stock for the organisation: shows it and creates the
// stock under its short name (the full name when it has none).
QCoro::Task<void> createTopLevel(QWidget* context, Org org,
                                 std::function<QCoro::Task<bool>(QString inn, QString name)> save);
// A new stock under `parentName`: a name and the provider switch.
QCoro::Task<void> createSubStock(QWidget* context, QString parentName, bool initialProvider,
                                 std::function<QCoro::Task<bool>(QString name, bool isProvider)> save);
// Renames a stock.
QCoro::Task<void> editStock(QWidget* context, QString currentName, std::function<QCoro::Task<bool>(QString name)> save);

// The name a top-level stock of the organisation gets.
QString stockNameOf(const Org& org);

} // namespace SupplyPlanStockDialogs
