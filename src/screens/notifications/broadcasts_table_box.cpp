/*
 * Builds the broadcasts table in two halves that must agree: buildColumns() names the columns, and
 * rowsFor() fills a cell under each of those keys, the check column apart. A broadcast's raw
 * status travels beside its shown label in a cell of its own, and the status column's widget turns
 * that code into a coloured chip. Rows take their selection mark from the controller and carry the
 * broadcast's id.
 */
#include "screens/notifications/broadcasts_table_box.h"

#include "app/broadcast_labels.h"
#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/notifications/status_chip_cell.h"

namespace {

// Cell key of the raw status code. No column has this key; the chip reads it, because its label
// and colour are both chosen by code and not by the shown text.
const QString kStatusCode = QStringLiteral("status_code");

} // namespace

BroadcastsTableBox::BroadcastsTableBox(BroadcastListController *controller, OnOpen onOpen, QWidget *parent)
    : LocalListTableBox(controller, QStringLiteral("admin_broadcasts_table_v2"), BroadcastListController::tableView,
                        std::move(onOpen), parent)
{
    finishTable(TR_KEY("no_data"));
}

// Compares the exact, case-sensitive code, so "Pending" falls through to the grey at the end.
QColor BroadcastsTableBox::statusColor(const QString &status)
{
    if (status == QLatin1String("pending"))
        return QColor::fromRgb(0xF5, 0x9E, 0x0B);
    if (status == QLatin1String("sent"))
        return QColor::fromRgb(0x2E, 0x7D, 0x32);
    if (status == QLatin1String("canceled"))
        return QColor::fromRgb(0xE5, 0x39, 0x35);
    return QColor::fromRgb(0x75, 0x75, 0x75);
}

QList<GenericTableColumn> BroadcastsTableBox::buildColumns()
{
    GenericTableColumn status = column(QStringLiteral("status"), TR_KEY("status"), 140, 110);
    // Captures nothing and works from the row context alone, so it does not depend on this box.
    status.cellWidget = [](const GenericTableRendererContext &ctx, QWidget *parent) -> QWidget * {
        const QString code = ctx.row.cell(kStatusCode).toString();
        return statusChipCell(broadcastStatusLabel(code), BroadcastsTableBox::statusColor(code), 40, 700, parent);
    };
    status.renderer = genericTableNoText;
    return {checkColumn(),
            column(QStringLiteral("title"), TR_KEY("admin_broadcast_col_title"), 280, 160),
            status,
            column(QStringLiteral("target"), TR_KEY("admin_broadcast_target"), 160, 120),
            column(QStringLiteral("platforms"), TR_KEY("admin_broadcast_col_platforms"), 200, 140),
            column(QStringLiteral("version"), TR_KEY("admin_broadcast_col_version"), 120, 90),
            column(QStringLiteral("send_at"), TR_KEY("admin_broadcast_col_send_at"), 160, 120),
            column(QStringLiteral("recipients"), TR_KEY("admin_broadcast_col_recipients"), 120, 90),
            column(QStringLiteral("author"), TR_KEY("admin_broadcast_col_author"), 200, 140)};
}

QList<GenericTableRow> BroadcastsTableBox::rowsFor(const QList<NotificationBroadcast> &items) const
{
    // Read once, so the titles of one build share a language.
    const QString language = currentUiLanguage();
    QList<GenericTableRow> rows;
    rows.reserve(items.size());
    const QString dash = QStringLiteral("—");
    for (const NotificationBroadcast &b : items) {
        GenericTableRow::Cells cells;
        cells.insert(QStringLiteral("title"), b.localeTitle(language));
        cells.insert(QStringLiteral("status"), broadcastStatusLabel(b.status));
        cells.insert(kStatusCode, b.status);
        cells.insert(QStringLiteral("target"), broadcastTargetLabel(b.target));
        cells.insert(QStringLiteral("platforms"), broadcastPlatformsLabel(b.platforms));
        cells.insert(QStringLiteral("version"), broadcastVersionLabel(b.version));
        cells.insert(QStringLiteral("send_at"), formatIssueDate(b.sendAt));
        // A count below 1 shows as a dash: 0 gives "—", 1 gives "1".
        cells.insert(QStringLiteral("recipients"), b.recipientCount < 1 ? dash : QString::number(b.recipientCount));
        cells.insert(QStringLiteral("author"), b.createdByEmail.isEmpty() ? dash : b.createdByEmail);
        // The selection mark is the controller's at the moment of building.
        rows.append(GenericTableRow(cells, controller()->isSelected(b.id), b.id));
    }
    return rows;
}

#include "moc_broadcasts_table_box.cpp"
