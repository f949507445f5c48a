/*
 * Shows organisations as table rows and routes the row buttons and row taps to the owner's
 * callbacks. Fetched pages and the controller's filtered list go through the same row builder. The
 * inn ties everything together: it is the row key, the value of the action cell and the id of a
 * checked row, and the controller is asked for the organisation by it whenever a cell is built or
 * a click arrives. Rows themselves hold only display text.
 */
#include "screens/shared/directory/admin_orgs_table_box.h"

#include "core/i18n/text_keys.h"
#include "core/text/phone_utils.h"
#include "core/utils/screen_numbers.h"
#include "screens/shared/directory/org_list_controller.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace {

// A missing value and an empty one look the same in the table.
QString orDash(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? *value : QStringLiteral("-");
}

QString isoDate(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid()) {
        return QStringLiteral("-");
    }
    // The conversion to local time comes before the date is taken, because the day can differ:
    // 22:30 UTC on 1 March is 2 March at UTC+3.
    const QDate d = value->toLocalTime().date();
    return QString::number(d.year()) + QLatin1Char('-') + morlan::_two(d.month()) + QLatin1Char('-') +
           morlan::_two(d.day());
}

QToolButton* rowButton(QWidget* parent, char32_t glyph, const QString& tooltipKey, const QColor& color,
                       const QString& name)
{
    QToolButton* b = kitGlyphToolButton(glyph, tooltipKey, color, 0);
    // The parent takes ownership, so the button is destroyed together with its cell.
    b->setParent(parent);
    b->setObjectName(name);
    b->setFixedSize(32, 32);
    return b;
}

} // namespace

AdminOrgsTableBox::AdminOrgsTableBox(OrgListController* controller, Callbacks callbacks, QWidget* parent)
    : ListTableBox(controller,
                   ListTableBoxOptions{.tableId = kTableId,
                                       .tableViewId = OrgListController::tableId,
                                       .pageErrorKey = ERR_KEY("root.orgs_list.failed"),
                                       .checkedRowsFirst = true},
                   parent)
    , _controller(controller)
    , _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("AdminOrgsTableBox"));
    // Called here, not from the base constructor, because the overrides and the two members above
    // are only usable once the base is complete.
    setUpTable();
}

GenericTableRow AdminOrgsTableBox::buildRowForOrg(const Org& org)
{
    QStringList phones;
    // value_or returns a list by value, and the range-based loop keeps that temporary alive until
    // it ends. An absent list simply adds no phones and later shows as a dash.
    for (const QString& p : org.phones.value_or(QStringList{})) {
        phones << PhoneUtils::toDisplayFormat(p);
    }
    const QStringList emails = org.emails.value_or(QStringList{});
    // The names must match the column fields in buildColumns. An unknown branch count is shown as
    // 0, just like a known zero, whereas missing texts and dates become dashes. Several phones or
    // emails share one cell, separated by a comma and a space.
    GenericTableRow::Cells cells{
        {QStringLiteral("check"), QString()},
        {QStringLiteral("short_name"), orDash(org.shortName)},
        {QStringLiteral("inn"), org.inn},
        {QStringLiteral("ogrn"), org.ogrn},
        {QStringLiteral("kpp"), orDash(org.kpp)},
        {QStringLiteral("branches"), QString::number(org.branchCount.value_or(0))},
        {QStringLiteral("action"), org.inn},
        {QStringLiteral("full_name"), org.fullName},
        {QStringLiteral("management_post"), orDash(org.managementPost)},
        {QStringLiteral("management_full_name"), orDash(org.managementFullName)},
        {QStringLiteral("address_full"), orDash(org.addressFull)},
        {QStringLiteral("actual_address"), orDash(org.actualAddress)},
        {QStringLiteral("phones"), phones.isEmpty() ? QStringLiteral("-") : phones.join(QStringLiteral(", "))},
        {QStringLiteral("emails"), emails.isEmpty() ? QStringLiteral("-") : emails.join(QStringLiteral(", "))},
        {QStringLiteral("ogrn_date"), isoDate(org.ogrnDate)},
        {QStringLiteral("registration_date"), isoDate(org.registrationDate)},
    };
    // Built from the organisation alone, with no look at the controller, which is why the selected
    // flag is a plain false. The inn as key is what rowTapped reads back.
    return GenericTableRow(cells, false, org.inn);
}

QList<GenericTableColumn> AdminOrgsTableBox::buildColumns()
{
    // An empty key skips the translation and leaves the header blank, as the check column needs.
    const auto col = [](const char* id, const QString& key, double width, double min) {
        GenericTableColumn c;
        c.field = QString::fromLatin1(id);
        c.title = key.isEmpty() ? QString() : kitTranslate(key);
        c.width = width;
        c.minWidth = min;
        return c;
    };
    QList<GenericTableColumn> columns{
        col("check", QString(), 80, 80),
        col("short_name", TR_KEY("admin_org_name"), 200, 200),
        col("inn", TR_KEY("admin_org_inn"), 120, 100),
        col("ogrn", TR_KEY("admin_org_ogrn"), 140, 110),
        col("kpp", TR_KEY("admin_org_kpp"), 100, 80),
        col("branches", TR_KEY("admin_org_branches"), 80, 60),
        col("action", TR_KEY("action"), 130, 130),
        col("full_name", TR_KEY("admin_org_full_name"), 250, 200),
        col("management_post", TR_KEY("admin_org_director_position"), 220, 220),
        col("management_full_name", TR_KEY("admin_org_director_name"), 180, 180),
        col("address_full", TR_KEY("admin_org_full_address"), 130, 130),
        col("actual_address", TR_KEY("admin_org_actual_address"), 130, 130),
        col("phones", TR_KEY("admin_org_contacts"), 120, 120),
        col("emails", TR_KEY("admin_org_emails"), 160, 120),
        col("ogrn_date", TR_KEY("admin_org_date_ogrn"), 150, 120),
        col("registration_date", TR_KEY("admin_org_date_reg"), 150, 120),
    };
    // The next settings address columns by position: 0 is "check" and 6 is "action". A column
    // added or moved ahead of either one means these numbers must change too.
    columns[0].enableRowChecked = true;
    // The column keeps the callback and may outlive the box; the guarded pointer then gives no
    // widget.
    QPointer<AdminOrgsTableBox> self(this);
    columns[6].cellWidget = [self](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        return self ? self->buildActions(ctx.value.toString(), parent) : nullptr;
    };
    return columns;
}

QWidget* AdminOrgsTableBox::buildActions(const QString& inn, QWidget* parent)
{
    // An inn the controller does not know gets no cell widget at all.
    const std::optional<Org> org = _controller->findOrg(inn);
    if (!org) {
        return nullptr;
    }
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // A busy organisation gets the ring alone and an early return, so no button exists that could
    // start another action on it.
    if (_controller->isBusy(inn)) {
        auto* ring = new KitProgressRing(18, 2, box);
        ring->setObjectName(QStringLiteral("orgRowBusy"));
        row->addWidget(ring);
        row->addStretch(1);
        return box;
    }
    auto* edit = rowButton(box, KitGlyphs::pencil, TR_KEY("admin_org_edit"), QColor(0x1E88E5),
                           QStringLiteral("orgEdit"));
    auto* refresh = rowButton(box, KitGlyphs::refresh, TR_KEY("refresh"), QColor(0x43A047),
                              QStringLiteral("orgRefresh"));
    auto* remove = rowButton(box, KitGlyphs::trash, TR_KEY("delete"), QColor(0xDC3545),
                             QStringLiteral("orgDelete"));
    QPointer<AdminOrgsTableBox> self(this);
    // Makes the click handler for one callback, chosen by member pointer. It captures a copy of
    // the inn, since the reference parameter is not valid once this function has returned, and the
    // guarded pointer, since the box may have gone by then.
    const auto run = [self, inn](std::function<void(const Org&)> AdminOrgsTableBox::Callbacks::*which) {
        return [self, inn, which] {
            if (!self) {
                return;
            }
            // Looked up again at the click, so the callback receives current data and not what was
            // known when the cell was built. The local copy also stays valid if the callback
            // changes the controller's list.
            const std::optional<Org> o = self->_controller->findOrg(inn);
            if (o && self->_callbacks.*which) {
                (self->_callbacks.*which)(*o);
            }
        };
    };
    // With the cell as context object, the connections end when the cell is destroyed.
    connect(edit, &QToolButton::clicked, box, run(&Callbacks::onEdit));
    connect(refresh, &QToolButton::clicked, box, run(&Callbacks::onRefresh));
    connect(remove, &QToolButton::clicked, box, run(&Callbacks::onDelete));
    row->addWidget(edit);
    row->addWidget(refresh);
    row->addWidget(remove);
    // An action the page does not offer is not shown.
    refresh->setVisible(bool(_callbacks.onRefresh));
    // Deleting needs both a callback and the list's right to remove; either one missing hides the
    // button.
    remove->setVisible(_callbacks.onDelete && offers(ListRights::Action::remove));
    // The stretch takes up the spare width, so the buttons keep together at the start of the cell.
    row->addStretch(1);
    return box;
}

QCoro::Task<GenericTablePage> AdminOrgsTableBox::fetchRows(bool reset)
{
    auto request = _controller->fetchPageForScroll(reset);
    const ListPage<Org> page = co_await std::move(request);
    // The row builder is static, so turning organisations into rows after the wait reads neither
    // the box's members nor the controller.
    co_return pageOf(page, &AdminOrgsTableBox::buildRowForOrg);
}

// Uses the filtered list, so organisations the filter leaves out get no row. No request is made.
QList<GenericTableRow> AdminOrgsTableBox::shownRows() const
{
    QList<GenericTableRow> rows;
    rows.reserve(_controller->filteredOrgs().size());
    for (const Org& org : _controller->filteredOrgs()) {
        rows << buildRowForOrg(org);
    }
    return rows;
}

QString AdminOrgsTableBox::checkedRowId(const GenericTableRow& row) const
{
    // The "inn" cell holds the same value as the row key, so a checked id can be passed straight
    // to findOrg.
    return row.cell(QStringLiteral("inn")).toString();
}

void AdminOrgsTableBox::rowTapped(const GenericTableRow& row)
{
    // Only a key that really is a string counts. toString would also turn a number such as 42 into
    // "42" and start a lookup with something that was never an inn.
    const QString key = row.key().typeId() == QMetaType::QString ? row.key().toString() : QString();
    if (key.isEmpty()) {
        return;
    }
    // A tap does the same as the edit button: it looks the organisation up now, and does nothing
    // if it has gone or no edit callback was given.
    if (const std::optional<Org> org = _controller->findOrg(key); org && _callbacks.onEdit) {
        _callbacks.onEdit(*org);
    }
}

#include "moc_admin_orgs_table_box.cpp"
