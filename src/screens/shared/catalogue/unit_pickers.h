#pragma once

#include "domain/units/unit.h"
#include "screens/shared/catalogue/picker_callbacks.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
struct PickerPage;

// The unit dialogs the product form's unit panel opens. Units made here
// have id 0 and live only in the form until the product is stored.
namespace UnitPickers {

// The name a unit edited in create mode gets: the prefix and a blank in
// front of its name (or its base unit's name), once.
QString editedName(const Unit& unit, const QString& prefix);

// One page of unit sets from `fetch`, as the rows of a picker.
QCoro::Task<PickerPage> unitPickerPage(decltype(UnitCallbacks::fetchPage) fetch, int page, int limit,
                                       std::optional<QString> search);

// The list of unit sets the caller's fetchPage supplies; a tapped row goes
// to `onChosen`; "add" closes the list and makes a unit by hand.
QCoro::Task<void> showUnitPickerDialog(QWidget* context, UnitCallbacks callbacks,
                                       std::function<void(Unit)> onChosen);
// A unit entered by hand, named with the fixed text.
QCoro::Task<void> showCreateUnitLocalDialog(QWidget* context, std::function<void(Unit)> onCreated);
// Create mode: the base, the precision and the additional units can change.
QCoro::Task<void> openUnitEditInlineDialog(QWidget* context, Unit unit, std::function<void(Unit)> onEdited);
// Edit mode: only further additional units can be added; saved at once.
QCoro::Task<void> openUnitEditDialog(QWidget* context, UnitCallbacks callbacks, Unit unit,
                                     std::function<void(Unit)> onSaved);

} // namespace UnitPickers
