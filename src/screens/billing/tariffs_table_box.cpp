/*
 * Presents the controller's billing plans as table rows and turns clicks on them into the
 * callbacks given to the constructor. Each plan is flattened into text cells, with its id stored
 * both as the row key and as the value of the action cell. Taps and action cells use that id to
 * look the plan up again in the controller, so they work on its current data and not on the row's
 * text. The controller also owns paging, search and busy state; the box keeps a plain pointer to
 * it, so the controller must outlive the box.
 */
#include "screens/billing/tariffs_table_box.h"

#include "core/i18n/text_keys.h"
#include "core/utils/screen_numbers.h"
#include "screens/billing/tariff_actions.h"
#include "screens/billing/tariff_list_controller.h"
#include "ui/frame/glyph_button.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_view.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

using TariffActions::kActivateGlyph;
using TariffActions::kBlue;
using TariffActions::kDeactivateGlyph;
using TariffActions::kDeleteGlyph;
using TariffActions::kGreen;
using TariffActions::kOrange;
using TariffActions::kRed;

constexpr char32_t kEditGlyph = 0xE1F9; // pencil

// fromRgba reads the value as 0xAARRGGBB: full opacity, with 0x75 for red, green and blue alike.
const QColor kGrey = QColor::fromRgba(0xFF757575);

// Builds one icon button of an action cell, owned by parent. The button shows no words, so the
// translated tooltip doubles as its accessible name. The translation is made once, here; a button
// gets new words only when its cell is built again.
GlyphButton* actionButton(char32_t glyph, const QColor& color, const QString& tooltipKey, std::function<void()> onTap,
                          QWidget* parent)
{
    auto* button = new GlyphButton(glyph, 18, parent);
    button->setColor(color);
    button->setToolTip(kitTranslate(tooltipKey));
    button->setAccessibleName(button->toolTip());
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(30, 30);
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

TariffsTableBox::TariffsTableBox(TariffListController* controller, Actions actions, QWidget* parent)
    : ListTableBox(controller,
                   ListTableBoxOptions{.tableId = QStringLiteral("tariff_list_table_v1"),
                                       .tableViewId = TariffListController::tableView,
                                       .checkedRowsFirst = true},
                   parent)
    , _ctrl(controller)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("TariffsTableBox"));
    // Comes before the registration below, which needs the table.
    setUpTable();
    // Busy marks change the action cells: rebuild the ones in view.
    QPointer<TariffsTableBox> self(this);
    // The listener is registered for the toolbar's view id, in addition to the table id passed to
    // the base class. It checks self first, as it could be called when the box or its table is
    // already gone.
    controller->addView(
        this->table(),
        [self] {
            if (self && self->table()) {
                self->table()->setBusy(self->_ctrl->hasBusyPlans());
                self->table()->view()->refreshCellWidgets(); // the view holds the cell widgets
            }
        },
        TariffListController::toolbarView);
}

QString TariffsTableBox::_formatDateTime(const std::optional<QDateTime>& time)
{
    // A missing time and one that is present but invalid both show as a dash.
    if (!time || !time->isValid()) {
        return QStringLiteral("-");
    }
    // The date is taken after the conversion, as the local day can differ: 22:30 UTC in a zone
    // three hours ahead shows as 01:30 on the following day.
    const QDateTime local = time->toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') + morlan::_two(d.month())
           + QLatin1Char('-') + morlan::_two(d.day()) + QLatin1Char(' ') + morlan::_two(t.hour()) + QLatin1Char(':')
           + morlan::_two(t.minute());
}

// Turns a plan into a row. The cell names must match the column ids in buildColumns, and the
// method is static, so it needs neither the box nor the controller.
GenericTableRow TariffsTableBox::_buildRowForPlan(const BillingPlan& plan)
{
    GenericTableRow::Cells cells;
    cells.insert(QStringLiteral("check"), QString());
    cells.insert(QStringLiteral("name"), plan.name);
    cells.insert(QStringLiteral("description"), plan.description);
    cells.insert(QStringLiteral("price"), plan.price);
    // A period counts only from 1 upwards: 30 shows as "30", while 0, a negative number and no
    // value show as a dash.
    cells.insert(QStringLiteral("period"), plan.periodDays && *plan.periodDays >= 1
                                               ? QString::number(*plan.periodDays)
                                               : QStringLiteral("-"));
    // Only a missing limit gives a dash here; a limit of 0 is shown as "0".
    cells.insert(QStringLiteral("max_members"),
                 plan.maxMembers ? QString::number(*plan.maxMembers) : QStringLiteral("-"));
    // These two words are internal values, not texts for the user. The status column's renderer
    // compares against "active" and translates, so both places must change together.
    cells.insert(QStringLiteral("status"), plan.isActive ? QStringLiteral("active") : QStringLiteral("inactive"));
    cells.insert(QStringLiteral("created_at"), _formatDateTime(plan.createdAt));
    // The action cell carries the id, from which actionCell finds its plan and checkedRowId names
    // the row.
    cells.insert(QStringLiteral("action"), plan.id);
    return GenericTableRow(cells, false, plan.id);
}

QList<GenericTableColumn> TariffsTableBox::buildColumns()
{
    QList<GenericTableColumn> columns;
    columns << checkColumn();
    columns << column(QStringLiteral("name"), TR_KEY("admin_tariff_name"), 180, 120);
    columns << column(QStringLiteral("description"), TR_KEY("admin_tariff_description"), 220, 140);
    columns << column(QStringLiteral("price"), TR_KEY("admin_tariff_price"), 110, 80);
    columns << column(QStringLiteral("period"), TR_KEY("admin_tariff_period"), 110, 80);
    columns << column(QStringLiteral("max_members"), TR_KEY("admin_tariff_max_members"), 110, 90);

    GenericTableColumn status = column(QStringLiteral("status"), TR_KEY("admin_tariff_status"), 110, 80);
    // Supplies the translated word and its colour for the raw status value. Any value other than
    // "active" is treated as inactive, and other roles get an empty QVariant.
    status.renderer = [](const GenericTableRendererContext& ctx, int role) -> QVariant {
        const bool active = ctx.value.toString() == QLatin1String("active");
        switch (role) {
        case Qt::DisplayRole:
            return kitTranslate(active ? TR_KEY("admin_tariff_status_active") : TR_KEY("admin_tariff_status_inactive"));
        case Qt::ForegroundRole:
            return active ? kGreen : kGrey;
        default:
            return {};
        }
    };
    columns << status;

    GenericTableColumn action = column(QStringLiteral("action"), TR_KEY("action"), 150, 150);
    QPointer<TariffsTableBox> self(this);
    // The column keeps this callback, which may be called after the box is destroyed; the guarded
    // pointer then yields no widget instead of a call on a dead object.
    action.cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        return self ? self->actionCell(ctx.value.toString(), parent) : nullptr;
    };
    columns << action;
    columns << column(QStringLiteral("created_at"), TR_KEY("workspace_created_at"), 150, 120);
    return columns;
}

// Builds the buttons for one row from the controller's present state, not from the row. An id that
// is no longer in the list gives no widget. Since the busy mark and the active state are read only
// here, a change in either shows once the cell is rebuilt.
QWidget* TariffsTableBox::actionCell(const QString& planId, QWidget* parent) const
{
    const std::optional<BillingPlan> plan = _ctrl->findPlanById(planId);
    if (!plan) {
        return nullptr;
    }
    auto* cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("tariffActions"));
    auto* row = new QHBoxLayout(cell);
    // Three buttons of 30 pixels, two gaps of 2 and side margins of 4 come to 102 pixels, which
    // fits the column's 150.
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    // A busy plan shows the ring in place of its buttons, so no second change can be started from
    // this row while one is running.
    if (_ctrl->isPlanBusy(planId)) {
        auto* ring = new KitProgressRing(18, 2, cell);
        row->addWidget(ring);
        row->addStretch(1);
        return cell;
    }
    // The click handlers outlive this call, so they hold their own copies of the plan and the
    // callbacks. A handler thus passes on the plan as it was when the cell was built.
    const BillingPlan p = *plan;
    const Actions actions = _actions;
    row->addWidget(actionButton(kEditGlyph, kBlue, TR_KEY("edit"), [actions, p] {
        // Calling an empty std::function throws, so a callback that was not supplied makes the
        // click do nothing.
        if (actions.edit) {
            actions.edit(p);
        }
    }, cell));
    // One of the two buttons is shown, the one that leads to the opposite state.
    if (p.isActive) {
        row->addWidget(actionButton(kDeactivateGlyph, kOrange, TR_KEY("admin_tariff_deactivate"), [actions, p] {
            if (actions.deactivate) {
                actions.deactivate(p);
            }
        }, cell));
    } else {
        row->addWidget(actionButton(kActivateGlyph, kGreen, TR_KEY("admin_tariff_activate"), [actions, p] {
            if (actions.activate) {
                actions.activate(p);
            }
        }, cell));
    }
    row->addWidget(actionButton(kDeleteGlyph, kRed, TR_KEY("delete"), [actions, p] {
        if (actions.remove) {
            actions.remove(p);
        }
    }, cell));
    row->addStretch(1);
    return cell;
}

QCoro::Task<GenericTablePage> TariffsTableBox::fetchRows(bool reset)
{
    // After this await the coroutine works only with local data and a static method, so it does
    // not touch the box again. A failed fetch is not caught here and passes to the caller.
    const ListPage<BillingPlan> plans = co_await _ctrl->fetchPageForScroll(reset);
    GenericTablePage page;
    for (const BillingPlan& plan : plans.items) {
        page.rows << _buildRowForPlan(plan);
    }
    page.isLast = plans.isLast;
    co_return page;
}

// Rebuilds the rows from the plans the controller already holds, in its order, without a request.
QList<GenericTableRow> TariffsTableBox::shownRows() const
{
    QList<GenericTableRow> rows;
    rows.reserve(_ctrl->plans().size());
    for (const BillingPlan& plan : _ctrl->plans()) {
        rows << _buildRowForPlan(plan);
    }
    return rows;
}

QString TariffsTableBox::checkedRowId(const GenericTableRow& row) const
{
    return row.cell(QStringLiteral("action")).toString();
}

// Opens the tapped plan for editing. The row key is tried first and the action cell second; rows
// from _buildRowForPlan hold the same id in both. Nothing happens if the plan has left the list or
// no edit callback was given.
void TariffsTableBox::rowTapped(const GenericTableRow& row)
{
    QString id = row.key().toString();
    if (id.isEmpty()) {
        id = row.cell(QStringLiteral("action")).toString();
    }
    const std::optional<BillingPlan> plan = _ctrl->findPlanById(id);
    if (plan && _actions.edit) {
        _actions.edit(*plan);
    }
}

void TariffsTableBox::searchChanged(const QString& text)
{
    // The controller waits for the typing to stop.
    _ctrl->onServerFilterChanged(text);
}

#include "moc_tariffs_table_box.cpp"
