/*
 * Turns the unit sets held by a list controller into table rows and turns clicks on those rows
 * back into calls on the owner's callbacks. Pages arrive through fetchRows and the units already
 * held through shownRows; both build their rows with rowForUnit. A row holds text and the unit's
 * id, not the unit itself, so the action cell and the row tap look the unit up again by id in the
 * controller. The controller thus stays the one source for unit data, selection and busy state.
 */
#pragma once

#include "core/i18n/text_keys.h"
#include "screens/shared/catalogue/catalogue_cells.h"
#include "screens/shared/catalogue/unit_set_list_controller.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/list_table_box.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <optional>

// A unit-set list in the list frame's table: check, name, base unit,
// precision, number of additional units, actions (edit, save to file,
// delete, as the list's rights offer them; a ring while the row is busy), creation and change times. A tap
// elsewhere on a row opens it for editing. `Sets` names the table's saved
// widths (`tableBoxId`) and the rows.
template <typename Sets>
class UnitSetsTableBox : public ListTableBox
{
public:
    using Row = typename Sets::Row;
    using Controller = UnitSetListController<Sets>;

    // Any of these may be left empty: each is tested before it is called, and an empty one makes
    // the click do nothing.
    struct Actions {
        std::function<void(const Row&)> onEdit;
        std::function<void(const Row&)> onSaveToFile;
        std::function<void(const Row&)> onDelete;
    };

    static inline const QString kTableId = Sets::tableBoxId;

    UnitSetsTableBox(Controller* controller, Actions actions, QWidget* parent = nullptr)
        : ListTableBox(controller,
                       ListTableBoxOptions{.tableId = kTableId,
                                           .tableViewId = Controller::tableId,
                                           .pageErrorKey = ERR_KEY("root.units_list.failed"),
                                           .checkedRowsFirst = true},
                       parent)
        , _units(controller)
        , _actions(std::move(actions))
    {
        // Runs in this constructor's body because virtual calls made while the base is being
        // constructed would not reach the overrides below, and _units and _actions would not be
        // set yet.
        setUpTable();
    }

    static GenericTableRow rowForUnit(const Row& unit, bool selected)
    {
        // The id is stored twice: as the row key and as text in the "action" cell, where
        // actionCell and checkedRowId read it. A unit with id 42, precision 3 and two additional
        // units gives the cells "42", "3" and "2" and the key 42.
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

    // The result is empty when the controller has no unit for the id, so callers must test it
    // before use.
    std::optional<Row> findUnit(int id) const { return _units->getUnitById(id); }

protected:
    // The field names must match the cell names in rowForUnit, since the two are tied together
    // only by these strings.
    QList<GenericTableColumn> buildColumns() override
    {
        QList<GenericTableColumn> columns;
        GenericTableColumn check{QStringLiteral("check"), QString(), 80, 80};
        check.enableRowChecked = true;
        columns << check;
        columns << GenericTableColumn{QStringLiteral("name"), kitTranslate(TR_KEY("admin_unit_name")), 200, 150};
        columns << GenericTableColumn{QStringLiteral("base_name"), kitTranslate(TR_KEY("admin_unit_base_name")), 140,
                                      100};
        columns << GenericTableColumn{QStringLiteral("precision"), kitTranslate(TR_KEY("admin_unit_precision")), 100,
                                      80};
        columns << GenericTableColumn{QStringLiteral("additional_count"),
                                      kitTranslate(TR_KEY("admin_unit_additional")), 160, 120};
        GenericTableColumn action{QStringLiteral("action"), kitTranslate(TR_KEY("action")), 140, 140};
        // The cell callback is stored in the column and may be called after the box is destroyed;
        // the guarded pointer then yields no widget instead of a call on a dead object.
        QPointer<UnitSetsTableBox> self(this);
        // The cell's value is the id, which is there for lookup only. An empty display text keeps
        // the number from being drawn behind the buttons.
        action.renderer = [](const GenericTableRendererContext&, int role) -> QVariant {
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        };
        action.cellWidget = [self](const GenericTableRendererContext& context, QWidget* parent) -> QWidget* {
            return self ? self->actionCell(context, parent) : nullptr;
        };
        columns << action;
        columns << GenericTableColumn{QStringLiteral("created_at"), kitTranslate(TR_KEY("admin_unit_created_at")), 150,
                                      120};
        columns << GenericTableColumn{QStringLiteral("updated_at"), kitTranslate(TR_KEY("admin_unit_updated_at")), 150,
                                      120};
        return columns;
    }

    QCoro::Task<GenericTablePage> fetchRows(bool reset) override
    {
        // The box may be gone when the page comes: only locals after it.
        Controller* units = _units;
        // Taken before the wait, so that it turns null if the controller is destroyed in the
        // meantime.
        QPointer<QObject> alive(units);
        auto fetch = units->fetchPageForScroll(reset);
        const ListPage<Row> page = co_await std::move(fetch);
        // The guard is tested before the raw pointer is used: with the controller gone, rows are
        // still built, but as not selected.
        const auto rowFor = [&alive, units](const Row& u) { return rowForUnit(u, alive && units->isSelected(u.id)); };
        co_return pageOf(page, rowFor);
    }

    // Makes no request: it rebuilds rows from the units the controller holds now, with their
    // present selection.
    QList<GenericTableRow> shownRows() const override
    {
        QList<GenericTableRow> rows;
        for (const Row& u : _units->units()) {
            rows << rowForUnit(u, _units->isSelected(u.id));
        }
        return rows;
    }

    QString checkedRowId(const GenericTableRow& row) const override
    {
        // Parsing the text and printing it again means only a real id gets through: "42" comes
        // back as "42", and a cell without an id gives an empty string.
        const auto id = listIdFromText<int>(row.cell(QStringLiteral("action")).toString());
        return id ? QString::number(*id) : QString();
    }

    void rowTapped(const GenericTableRow& row) override
    {
        // The row key is tried first, and the action cell serves as a second source of the same
        // id.
        std::optional<int> id = listIdFromText<int>(row.key().toString());
        if (!id) {
            id = listIdFromText<int>(row.cell(QStringLiteral("action")).toString());
        }
        if (!id) {
            return;
        }
        // The unit is looked up at the time of the tap, so the callback gets the controller's
        // current data; a unit that has since gone is ignored.
        if (const auto unit = findUnit(*id); unit && _actions.onEdit) {
            _actions.onEdit(*unit);
        }
    }

private:
    QWidget* actionCell(const GenericTableRendererContext& context, QWidget* parent)
    {
        const auto id = listIdFromText<int>(context.value.toString());
        if (!id) {
            return nullptr;
        }
        const auto unit = findUnit(*id);
        if (!unit) {
            return nullptr;
        }
        // The ring replaces all the buttons, so no second action can be started from this cell
        // while the unit is busy.
        if (_units->isUnitBusy(*id)) {
            return CatalogueCells::busyCell(parent);
        }
        auto* cell = new QWidget(parent);
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(2);
        // Clicks come long after this function returns, so the handlers keep their own copies.
        // They pass on the unit as it was when the cell was built; a changed unit needs a new
        // cell.
        const Row u = *unit;
        const Actions a = _actions;
        // Capturing by reference is fine here because this helper runs only within the call. The
        // inner click handler outlives it and therefore captures by value, with the member pointer
        // choosing which callback to run.
        const auto button = [&](char32_t glyph, const QString& key, QColor color,
                                std::function<void(const Row&)> Actions::*action) {
            row->addWidget(CatalogueCells::actionButton(cell, glyph, key, color, [a, u, action] {
                if (a.*action) {
                    (a.*action)(u);
                }
            }));
        };
        if (offers(ListRights::Action::edit)) {
            button(KitGlyphs::pencil, TR_KEY("admin_edit_unit_title"), CatalogueCells::kBlue,
                   &Actions::onEdit);
        }
        // Saving needs no right from the list, unlike editing and deleting.
        button(KitGlyphs::save, TR_KEY("admin_unit_save_to_file"), CatalogueCells::kAmber,
               &Actions::onSaveToFile);
        if (offers(ListRights::Action::remove)) {
            button(KitGlyphs::trash, TR_KEY("delete"), CatalogueCells::kRed, &Actions::onDelete);
        }
        row->addStretch();
        return cell;
    }

    // The same controller the base class receives, kept under its full type for the unit lookups.
    Controller* _units;
    Actions _actions;
};
