/*
 * Builds the table of a workspace's units and the buttons that act on one unit. Rows come in two
 * ways, page by page through fetchRows and from the units the controller already holds through
 * shownRows, and both go through rowForUnit so that they look the same. The unit's id travels
 * inside the row, as its key and as the text of the "action" cell, and taps, check marks and the
 * button cell read it back from there. The work itself is left to the callbacks in _actions.
 */
#include "screens/ws_directory/ws_units_table_box.h"

#include "core/i18n/text_keys.h"
#include "screens/catalogue/catalogue_cells.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "ui/kit/kit_translate.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

namespace {

// Reads through the text form, so a number and its decimal string give the same id. "12" gives 12,
// while "", "abc" or a number too large for int gives nullopt, which keeps a failed reading apart
// from a real 0.
std::optional<int> intOf(const QVariant& v)
{
    bool ok = false;
    const int id = v.toString().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

} // namespace

WsUnitsTableBox::WsUnitsTableBox(WsUnitListController* controller, Actions actions, QWidget* parent)
    : ListTableBox(controller,
                   ListTableBoxOptions{kTableId, WsUnitListController::tableId, ERR_KEY("root.units_list.failed")},
                   parent)
    , _units(controller)
    , _actions(std::move(actions))
{
    // Called in the constructor's body, when _units and _actions are set and virtual calls already
    // reach this class.
    setUpTable();
}

QList<GenericTableColumn> WsUnitsTableBox::buildColumns()
{
    QList<GenericTableColumn> columns;
    GenericTableColumn check{QStringLiteral("check"), QString(), 80, 80};
    check.enableRowChecked = true;
    columns << check;
    columns << GenericTableColumn{QStringLiteral("name"), kitTranslate(TR_KEY("admin_unit_name")), 200, 150};
    columns << GenericTableColumn{QStringLiteral("base_name"), kitTranslate(TR_KEY("admin_unit_base_name")), 140, 100};
    columns << GenericTableColumn{QStringLiteral("precision"), kitTranslate(TR_KEY("admin_unit_precision")), 100, 80};
    columns << GenericTableColumn{QStringLiteral("additional_count"), kitTranslate(TR_KEY("admin_unit_additional")),
                                  160, 120};
    GenericTableColumn action{QStringLiteral("action"), kitTranslate(TR_KEY("action")), 140, 140};
    // The column keeps the callback below, so it gets a guarded pointer: once the box is destroyed
    // it reads null and no cell is built.
    QPointer<WsUnitsTableBox> self(this);
    // The cell's value is the unit's id, needed by actionCell but not meant to be read by the
    // user, so the displayed text is empty.
    action.renderer = [](const GenericTableRendererContext&, int role) -> QVariant {
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    };
    action.cellWidget = [self](const GenericTableRendererContext& context, QWidget* parent) -> QWidget* {
        return self ? self->actionCell(context, parent) : nullptr;
    };
    columns << action;
    columns << GenericTableColumn{QStringLiteral("created_at"), kitTranslate(TR_KEY("admin_unit_created_at")), 150, 120};
    columns << GenericTableColumn{QStringLiteral("updated_at"), kitTranslate(TR_KEY("admin_unit_updated_at")), 150, 120};
    return columns;
}

// A unit with id 7 and two additional units gives "2" under additional_count, "7" under action and
// the int 7 as the key.
GenericTableRow WsUnitsTableBox::rowForUnit(const WsUnit& unit, bool selected)
{
    return GenericTableRow({{QStringLiteral("check"), QString()},
                            {QStringLiteral("name"), unit.name},
                            {QStringLiteral("base_name"), unit.units.base.name},
                            {QStringLiteral("precision"), QString::number(unit.units.precision)},
                            {QStringLiteral("additional_count"), QString::number(unit.units.additional.size())},
                            {QStringLiteral("action"), QString::number(unit.id)},
                            {QStringLiteral("created_at"), CatalogueCells::formatDateTime(unit.createdAt)},
                            {QStringLiteral("updated_at"), CatalogueCells::formatDateTime(unit.updatedAt)}},
                           selected, unit.id);
}

std::optional<WsUnit> WsUnitsTableBox::findUnit(int id) const
{
    return _units->getUnitById(id);
}

QCoro::Task<GenericTablePage> WsUnitsTableBox::fetchRows(bool reset)
{
    // The controller may be destroyed while the page is awaited. After the wait only this guard is
    // asked for the selection; if it is null the rows are still built, all unselected.
    QPointer<WsUnitListController> controller(_units);
    const auto page = co_await _units->fetchPageForScroll(reset);
    GenericTablePage out;
    for (const WsUnit& u : page.items) {
        out.rows << rowForUnit(u, controller && controller->isSelected(u.id));
    }
    out.isLast = page.isLast;
    co_return out;
}

// Fetches nothing: it rebuilds the rows from the controller's present units and selection.
QList<GenericTableRow> WsUnitsTableBox::shownRows() const
{
    QList<GenericTableRow> rows;
    for (const WsUnit& u : _units->units()) {
        rows << rowForUnit(u, _units->isSelected(u.id));
    }
    return rows;
}

// An empty string means the row carries no readable id.
QString WsUnitsTableBox::checkedRowId(const GenericTableRow& row) const
{
    const auto id = intOf(row.cell(QStringLiteral("action")));
    return id ? QString::number(*id) : QString();
}

void WsUnitsTableBox::rowTapped(const GenericTableRow& row)
{
    // An int key is taken as it is and another type is read through its text; the "action" cell is
    // the fallback when the key gives no id.
    std::optional<int> id = row.key().typeId() == QMetaType::Int ? std::optional<int>(row.key().toInt())
                                                                  : intOf(row.key());
    if (!id) {
        id = intOf(row.cell(QStringLiteral("action")));
    }
    if (!id) {
        return;
    }
    // The unit is looked up again by id, so the callback gets the controller's data and not the
    // row's formatted text. A unit no longer found makes the tap do nothing.
    if (const auto unit = findUnit(*id); unit && _actions.onEdit) {
        _actions.onEdit(*unit);
    }
}

QWidget* WsUnitsTableBox::actionCell(const GenericTableRendererContext& context, QWidget* parent)
{
    const auto id = intOf(context.value);
    if (!id) {
        return nullptr;
    }
    const auto unit = findUnit(*id);
    if (!unit) {
        return nullptr;
    }
    // While the unit is busy its buttons give way to the busy cell, so no second action can be
    // started from this row.
    if (_units->isUnitBusy(*id)) {
        return CatalogueCells::busyCell(parent);
    }
    // Without a mayWrite callback writing counts as allowed. The right is asked when the cell is
    // built, so a later change shows only in cells built after it.
    const bool write = !_actions.mayWrite || _actions.mayWrite();
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    // The buttons keep their own copies of the unit and the callbacks, so a click needs neither
    // this box nor the controller's list; it acts on the unit as it was when the cell was built.
    const WsUnit u = *unit;
    Actions a = _actions;
    if (write) {
        row->addWidget(CatalogueCells::actionButton(cell, QStyle::SP_FileDialogDetailedView,
                                                    TR_KEY("admin_edit_unit_title"), QColor(0x1E88E5), [a, u] {
                                                        if (a.onEdit) {
                                                            a.onEdit(u);
                                                        }
                                                    }));
    }
    // Stands outside both write checks, so a member who may only read still gets this button.
    row->addWidget(CatalogueCells::actionButton(cell, QStyle::SP_DialogSaveButton, TR_KEY("admin_unit_save_to_file"),
                                                QColor(0xFFA000), [a, u] {
                                                    if (a.onSaveToFile) {
                                                        a.onSaveToFile(u);
                                                    }
                                                }));
    if (write) {
        row->addWidget(CatalogueCells::actionButton(cell, QStyle::SP_TrashIcon, TR_KEY("delete"), QColor(0xE53935),
                                                    [a, u] {
                                                        if (a.onDelete) {
                                                            a.onDelete(u);
                                                        }
                                                    }));
    }
    row->addStretch();
    return cell;
}
