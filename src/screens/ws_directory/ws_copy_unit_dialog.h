#pragma once

#include "domain/units/paginated_units.h"
#include "domain/units/unit.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// The pick list over the global unit sets: a debounced search, 20 rows a
// page loaded as the list scrolls, the counter of rows seen over the total.
// A pick goes to `onSelected` with the dialog, which the caller closes. A
// newer search drops the pages of an older one.
using WsCopyUnitPageSource = std::function<QCoro::Task<PaginatedUnits>(int page, int limit,
                                                                       std::optional<QString> search)>;
using WsCopyUnitSelected = std::function<void(QDialog* dialog, const Unit& unit)>;

QCoro::Task<void> showWsCopyUnitDialog(QWidget* context, WsCopyUnitPageSource pageSource,
                                       WsCopyUnitSelected onSelected, QString title);

// The dialog itself, for tests that drive it (the caller runs it).
QDialog* createWsCopyUnitDialog(QWidget* context, WsCopyUnitPageSource pageSource, WsCopyUnitSelected onSelected,
                                QString title);
