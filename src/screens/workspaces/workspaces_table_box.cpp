/*
 * Turns the controller's workspace details into grid rows, and the status and action cells of
 * those rows into chips and buttons. Both fetchRows() and shownRows() build rows through
 * buildRowForWorkspace(), so a fetched row and a redrawn one read the same. Cells hold plain
 * values: the status cell carries joined codes and the action cell the workspace id. Taps and row
 * buttons look the workspace up again by that id instead of trusting the row's text. The
 * controller may be destroyed before the box, so each method that uses it checks it first.
 */
#include "screens/workspaces/workspaces_table_box.h"

#include "core/i18n/text_keys.h"
#include "core/utils/date_texts.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_status_chip.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table_row.h"
#include "ui/kit/table/generic_table_state_manager.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QToolButton>

namespace {

// Reads with the C locale, so "12.50" gives 12.5 whatever the user's language. Text that is not a
// number counts as 0, which needsBalanceTopUp() then takes as no balance or no price.
double decimalOrZero(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0;
}

// How one row button looks and what it runs. alpha, from 0 to 255, applies only to the background;
// the glyph uses the colour at full strength.
struct ButtonSpec {
    QString tooltip;
    QString glyph;
    QColor color;
    int alpha;
    WorkspacesTableBox::Action action;
};

} // namespace

WorkspacesTableBox::WorkspacesTableBox(WorkspaceListController* controller, WorkspaceTableMode mode,
                                       Actions actions, QWidget* parent)
    : ListTableBox(controller,
                   ListTableBoxOptions{.tableId = tableId,
                                       .tableViewId = WorkspaceListController::tableViewId,
                                       .pageErrorKey = ERR_KEY("root.workspace_list.failed"),
                                       .checkedRowsFirst = true,
                                       .height = 600},
                   parent),
      _controller(controller), _mode(mode), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("WorkspacesTableBox"));
    // Called once the members are set and virtual calls reach this class, since buildColumns()
    // reads _mode.
    setUpTable();
}

// --- row model

bool WorkspacesTableBox::needsBalanceTopUp(const WorkspaceDetail& detail, const QDateTime& now)
{
    // Without a valid expiry date there is nothing to run out, so such a workspace is not marked
    // whatever its balance.
    if (!detail.subscription || !detail.subscription->expiresAt || !detail.subscription->expiresAt->isValid()) {
        return false;
    }
    const QDateTime expires = *detail.subscription->expiresAt;
    // A year of 9999 or later stands for a tariff without end. formatTariffExpires() uses the same
    // limit, and the two must change together.
    if (expires.date().year() >= 9999) {
        return false;
    }
    // Whole days only: 7 days and 23 hours count as 7 and are still checked, while 8 full days are
    // not. An expiry already past gives zero or a negative number, so it is checked too.
    const qint64 days = now.msecsTo(expires) / (24LL * 3600 * 1000); // truncated toward zero
    if (days > 7) {
        return false;
    }
    const double balance = detail.balance ? decimalOrZero(detail.balance->amount) : 0;
    const double price = detail.plan ? decimalOrZero(detail.plan->price) : 0;
    // A free plan, a missing plan or an unreadable price gives 0 and is not marked. A price of 300
    // with a balance of 100 is marked, and a missing balance counts as 0; a balance equal to the
    // price is enough.
    return price > 0 && balance < price;
}

// The block codes add up: an inactive workspace that is also billing-blocked gives "adm_block",
// "fin_block". "active" appears only when none of the three applies, while "low_balance" is added
// after either outcome, so "active", "low_balance" is a normal pair.
QStringList WorkspacesTableBox::statusCodes(const WorkspaceDetail& detail, const QDateTime& now)
{
    QStringList codes;
    if (!detail.workspace.isActive) {
        codes << QStringLiteral("adm_block");
    }
    if (detail.workspace.isDelete) {
        codes << QStringLiteral("deleted");
    }
    if (detail.workspace.billingBlocked) {
        codes << QStringLiteral("fin_block");
    }
    if (codes.isEmpty()) {
        codes << QStringLiteral("active");
    }
    if (needsBalanceTopUp(detail, now)) {
        codes << QStringLiteral("low_balance");
    }
    return codes;
}

QString WorkspacesTableBox::formatDateTime(const std::optional<QDateTime>& time)
{
    return morlan::yearMonthDayMinutes(time);
}

// Gives "-" for a missing or invalid date, the "unlimited" text from year 9999 on, and the
// formatted date otherwise.
QString WorkspacesTableBox::formatTariffExpires(const std::optional<QDateTime>& time)
{
    if (!time || !time->isValid()) {
        return QStringLiteral("-");
    }
    if (time->date().year() >= 9999) {
        return kitTranslate(TR_KEY("workspace_tariff_unlimited"));
    }
    return formatDateTime(time);
}

// The cell names must match the column ids in buildColumns(). The caller passes now in, so that
// the rows of one pass are judged against the same moment.
GenericTableRow WorkspacesTableBox::buildRowForWorkspace(const WorkspaceDetail& d, bool selected,
                                                         const QDateTime& now)
{
    const auto dash = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    GenericTableRow::Cells cells;
    cells.insert(QStringLiteral("check"), QString());
    cells.insert(QStringLiteral("name"), d.workspace.name);
    cells.insert(QStringLiteral("description"), d.workspace.description);
    // buildStatusCell() splits this at the commas again, so a code must not contain one.
    cells.insert(QStringLiteral("status"), statusCodes(d, now).join(QLatin1Char(',')));
    // The id is stored twice: here for buildActionCell() and checkedRowId(), and as the row's key
    // below for rowTapped().
    cells.insert(QStringLiteral("action"), d.workspace.id);
    cells.insert(QStringLiteral("owner_email"), dash(d.ownerEmail));
    cells.insert(QStringLiteral("tariff"), d.plan ? dash(d.plan->name) : QStringLiteral("-"));
    cells.insert(QStringLiteral("tariff_expires"),
                 formatTariffExpires(d.subscription ? d.subscription->expiresAt : std::nullopt));
    cells.insert(QStringLiteral("balance"), d.balance ? d.balance->amount : QStringLiteral("-"));
    cells.insert(QStringLiteral("plan_price"), d.plan ? d.plan->price : QStringLiteral("-"));
    // Shows "-" both when there is no plan and when the plan sets no member limit.
    cells.insert(QStringLiteral("max_members"), d.plan && d.plan->maxMembers ? QString::number(*d.plan->maxMembers)
                                                                             : QStringLiteral("-"));
    cells.insert(QStringLiteral("member_count"), QString::number(d.membersTotal));
    cells.insert(QStringLiteral("created_at"), formatDateTime(d.workspace.createdAt));
    return GenericTableRow(std::move(cells), selected, d.workspace.id);
}

// A new code in statusCodes() needs an entry here and in statusColor(); without them its chip
// shows the raw code on grey.
std::optional<QString> WorkspacesTableBox::statusKey(const QString& code)
{
    if (code == QLatin1String("active")) {
        return TR_KEY("workspace_status_active");
    }
    if (code == QLatin1String("adm_block")) {
        return TR_KEY("workspace_status_adm_block");
    }
    if (code == QLatin1String("fin_block")) {
        return TR_KEY("workspace_status_fin_block");
    }
    if (code == QLatin1String("deleted")) {
        return TR_KEY("workspace_status_deleted");
    }
    if (code == QLatin1String("low_balance")) {
        return TR_KEY("workspace_status_low_balance");
    }
    return std::nullopt;
}

QColor WorkspacesTableBox::statusColor(const QString& code)
{
    // Values are 0xAARRGGBB, with FF for fully opaque. Built on the first call and shared
    // afterwards.
    static const QHash<QString, QRgb> colors{{QStringLiteral("active"), 0xFF43A047},
                                             {QStringLiteral("adm_block"), 0xFFE53935},
                                             {QStringLiteral("fin_block"), 0xFFF57C00},
                                             {QStringLiteral("deleted"), 0xFFC62828},
                                             {QStringLiteral("low_balance"), 0xFFF4511E}};
    return QColor::fromRgba(colors.value(code, 0xFF757575));
}

// --- grid

QList<GenericTableColumn> WorkspacesTableBox::buildColumns()
{
    // The cell lambdas hold a weak pointer, so a cell asked for after the box is gone yields no
    // widget instead of reaching a dead object.
    QPointer<const WorkspacesTableBox> self(this);
    const double actionWidth = _mode == WorkspaceTableMode::admin ? 220 : 190;
    GenericTableColumn status = column(QStringLiteral("status"), TR_KEY("workspace_status"), 160, 100);
    status.cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        return self ? self->buildStatusCell(ctx.value.toString(), parent) : nullptr;
    };
    // Gives an empty display text, or the raw codes would be drawn behind the chips. The action
    // column reuses it to hide the workspace id.
    status.renderer = [](const GenericTableRendererContext&, int role) -> QVariant {
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    };
    GenericTableColumn action = column(QStringLiteral("action"), TR_KEY("action"), actionWidth, actionWidth);
    action.cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        return self ? self->buildActionCell(ctx.value.toString(), parent) : nullptr;
    };
    action.renderer = status.renderer;
    return {checkColumn(),
            column(QStringLiteral("name"), TR_KEY("workspace_name"), 200, 140),
            column(QStringLiteral("description"), TR_KEY("workspace_description"), 240, 140),
            status,
            action,
            column(QStringLiteral("owner_email"), TR_KEY("workspace_owner_email"), 180, 130),
            column(QStringLiteral("tariff"), TR_KEY("workspace_tariff"), 130, 100),
            column(QStringLiteral("tariff_expires"), TR_KEY("workspace_tariff_expires"), 130, 100),
            column(QStringLiteral("plan_price"), TR_KEY("workspace_plan_price"), 110, 90),
            column(QStringLiteral("balance"), TR_KEY("workspace_balance"), 110, 90),
            column(QStringLiteral("max_members"), TR_KEY("workspace_max_members"), 110, 90),
            column(QStringLiteral("member_count"), TR_KEY("workspace_member_count"), 110, 90),
            column(QStringLiteral("created_at"), TR_KEY("workspace_created_at"), 150, 120)};
}

QCoro::Task<GenericTablePage> WorkspacesTableBox::fetchRows(bool reset)
{
    // The page may come back after the screen (box and controller) is gone.
    QPointer<WorkspaceListController> controller(_controller);
    if (!controller) {
        co_return GenericTablePage{{}, true};
    }
    // After this wait the box itself may be gone. The code below uses only the local weak pointer
    // and a static method, and must not start reading members.
    const WorkspaceListController::ScrollPage page = co_await controller->fetchPageForScroll(reset);
    GenericTablePage out;
    // With the controller gone, an empty last page ends the scrolling.
    if (!controller) {
        out.isLast = true;
        co_return out;
    }
    // A superseded page adds no rows. Whether more can follow is asked of the controller as it
    // stands now, not taken from the outdated answer.
    if (page.superseded) {
        out.isLast = !controller->hasMorePages();
        co_return out;
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (const WorkspaceDetail& d : page.rows) {
        out.rows << buildRowForWorkspace(d, controller->isSelected(d.workspace.id), now);
    }
    out.isLast = page.isLast;
    co_return out;
}

// Builds the rows again from what the controller already holds, without a fetch, so changed
// selections and details show up.
QList<GenericTableRow> WorkspacesTableBox::shownRows() const
{
    QList<GenericTableRow> out;
    if (!_controller) {
        return out;
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (const WorkspaceDetail& d : _controller->filteredWorkspaces()) {
        out << buildRowForWorkspace(d, _controller->isSelected(d.workspace.id), now);
    }
    return out;
}

QString WorkspacesTableBox::checkedRowId(const GenericTableRow& row) const
{
    return row.cell(QStringLiteral("action")).toString();
}

void WorkspacesTableBox::rowTapped(const GenericTableRow& row)
{
    const QString id = row.key().toString();
    if (id.isEmpty() || !_controller) {
        return;
    }
    // The workspace may have left the list since the row was drawn; the tap then does nothing.
    const auto detail = _controller->findDetail(id);
    if (!detail) {
        return;
    }
    // A tap on the row connects in user mode and opens the editor in admin mode. Either handler
    // may be left empty.
    if (_mode == WorkspaceTableMode::user) {
        if (_actions.onConnect) {
            _actions.onConnect(detail->workspace);
        }
    } else if (_actions.onEdit) {
        _actions.onEdit(detail->workspace);
    }
}

// --- cells

QStringList WorkspacesTableBox::rowButtons(const WorkspaceDetail& d) const
{
    QStringList out;
    // buildActionCell() tests the same busy state and shows the spinner in place of the buttons.
    if (!_controller || _controller->isWorkspaceBusy(d.workspace.id)) {
        return out;
    }
    const bool admin = _mode == WorkspaceTableMode::admin;
    const ListRights rights = _controller->rowRights(d);
    if (!admin) {
        if (_actions.onConnect) {
            out << TR_KEY("workspace_connect");
        }
        if (rights.allows(ListRights::Action::edit)) {
            out << TR_KEY("workspace_edit_title");
        }
    } else {
        out << TR_KEY("workspace_edit_title");
        // At most one of the billing pair is shown, chosen by isActive, and only when its handler
        // was given.
        if (d.workspace.isActive && _actions.onBillingBlock) {
            out << TR_KEY("workspace_billing_block_title");
        } else if (!d.workspace.isActive && _actions.onBillingActivate) {
            out << TR_KEY("workspace_billing_activate_title");
        }
    }
    // One right covers both blocking and deleting. A user-mode row with a connect handler, both
    // rights and no deletion mark thus shows connect, edit, block and delete, in that order.
    if (rights.allows(ListRights::Action::remove)) {
        out << (d.workspace.isDelete ? TR_KEY("workspace_unblock_title") : TR_KEY("workspace_block_title"));
        out << TR_KEY("workspace_delete_title");
    }
    return out;
}

QWidget* WorkspacesTableBox::buildActionCell(const QString& workspaceId, QWidget* parent) const
{
    if (!_controller) {
        return nullptr;
    }
    const auto detail = _controller->findDetail(workspaceId);
    if (!detail) {
        return nullptr;
    }
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (_controller->isWorkspaceBusy(workspaceId)) {
        row->addWidget(new KitProgressRing(18, 2.2));
        row->addStretch();
        return cell;
    }
    // Keyed by the same translation keys that rowButtons() returns. That method decides which
    // buttons appear and in what order, and this table only how they look and act. A key missing
    // here would give a button with no glyph and no action, so a new button needs an entry in
    // both.
    const QHash<QString, ButtonSpec> looks{
        {TR_KEY("workspace_connect"), {{}, QStringLiteral("➜"), QColor::fromRgba(0xFF1E88E5), 40, _actions.onConnect}},
        {TR_KEY("workspace_edit_title"), {{}, QStringLiteral("✎"), QColor::fromRgba(0xFF1E88E5), 40, _actions.onEdit}},
        {TR_KEY("workspace_billing_block_title"),
         {{}, QStringLiteral("₽"), QColor::fromRgba(0xFFEF6C00), 60, _actions.onBillingBlock}},
        {TR_KEY("workspace_billing_activate_title"),
         {{}, QStringLiteral("₽"), QColor::fromRgba(0xFF388E3C), 60, _actions.onBillingActivate}},
        {TR_KEY("workspace_block_title"), {{}, QStringLiteral("⊘"), QColor::fromRgba(0xFFF57C00), 60, _actions.onBlock}},
        {TR_KEY("workspace_unblock_title"),
         {{}, QStringLiteral("↺"), QColor::fromRgba(0xFF388E3C), 60, _actions.onUnblock}},
        {TR_KEY("workspace_delete_title"), {{}, QStringLiteral("✕"), QColor::fromRgba(0xFFDC3545), 40, _actions.onDelete}},
    };
    const Workspace workspace = detail->workspace;
    for (const QString& key : rowButtons(*detail)) {
        const ButtonSpec look = looks.value(key);
        auto* button = new QToolButton;
        button->setObjectName(key);
        button->setText(look.glyph);
        button->setToolTip(kitTranslate(key));
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(26, 26);
        // The background is the glyph's colour thinned out: an alpha of 40 out of 255 is about 16
        // %.
        QColor back = look.color;
        back.setAlpha(look.alpha);
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: rgba(%2,%3,%4,%5); border: none; "
                                             "border-radius: 6px; font-size: 13px; font-weight: 600; }")
                                  .arg(look.color.name())
                                  .arg(back.red())
                                  .arg(back.green())
                                  .arg(back.blue())
                                  .arg(back.alpha()));
        const Action action = look.action;
        // The lambda owns copies of the handler and the workspace, so a click needs neither this
        // box nor the controller. It passes the workspace as it was when the cell was built.
        QObject::connect(button, &QToolButton::clicked, button, [action, workspace] {
            if (action) {
                action(workspace);
            }
        });
        row->addWidget(button);
    }
    row->addStretch();
    return cell;
}

QWidget* WorkspacesTableBox::buildStatusCell(const QString& codes, QWidget* parent) const
{
    if (codes.isEmpty()) {
        return nullptr;
    }
    // The chips wrap: a narrow column shows two rows rather than cutting
    // the second chip over the next column, and a chip wider than the
    // column breaks its words over two lines rather than being cut.
    auto* cell = new QWidget(parent);
    auto* row = new FlowLayout(cell, 4);
    // "fin_block,low_balance" becomes two chips in that order. A code unknown to statusKey() is
    // shown as it is.
    for (const QString& code : codes.split(QLatin1Char(','))) {
        const auto key = statusKey(code);
        auto* chip = new KitStatusChip(key ? kitTranslate(*key) : code, statusColor(code));
        row->addWidget(chip);
    }
    return cell;
}

#include "moc_workspaces_table_box.cpp"
