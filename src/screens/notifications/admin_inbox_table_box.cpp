/*
 * Turns a list of inbox notifications into table rows and defines the columns that show them.
 * rowsFor stores the values under string keys, and buildColumns names the same keys, so the two
 * must change together. The unread flag travels as an extra cell without a column of its own; the
 * row tint and the status chip both read it.
 */
#include "screens/notifications/admin_inbox_table_box.h"

#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/notification_colors.h"
#include "screens/notifications/notification_row_cells.h"
#include "screens/notifications/notifications_list_controller.h"
#include "screens/notifications/status_chip_cell.h"
#include "ui/kit/kit_translate.h"

#include <QFont>

namespace {

using NotificationRowCells::kUnread;
using NotificationColors::kAccent;
const QColor kGrey = QColor::fromRgb(0x75, 0x75, 0x75);

} // namespace

AdminInboxTableBox::AdminInboxTableBox(AdminInboxListController *controller, OnOpen onOpen, QWidget *parent)
    : LocalListTableBox(controller, QStringLiteral("admin_inbox_list_table_v1"), AdminInboxListController::tableView,
                        std::move(onOpen), parent)
{
    // Returning nullopt leaves a row without a tint; an unread row gets the accent colour at alpha
    // 36 of 255, about 14 percent, so the text stays readable.
    finishTable(TR_KEY("no_notifications"), [](const GenericTableRow &row, int) -> std::optional<QColor> {
        if (!row.cell(kUnread).toBool())
            return std::nullopt;
        QColor tint = kAccent;
        tint.setAlpha(36);
        return tint;
    });
}

QList<GenericTableColumn> AdminInboxTableBox::buildColumns()
{
    GenericTableColumn name = column(QStringLiteral("name"), TR_KEY("notifications_col_name"), 320, 160);
    name.renderer = NotificationRowCells::titleCell;
    GenericTableColumn status = column(QStringLiteral("status"), TR_KEY("status"), 160, 120);
    status.cellWidget = [](const GenericTableRendererContext &ctx, QWidget *parent) -> QWidget * {
        const bool unread = ctx.row.cell(kUnread).toBool();
        return statusChipCell(kitTranslate(unread ? TR_KEY("notifications_status_unread")
                                                  : TR_KEY("notifications_status_read")),
                              unread ? kAccent : kGrey, 28, 600, parent);
    };
    // The chip widget shows the state, so this column takes the no-text renderer, although rowsFor
    // still fills a status text for the row.
    status.renderer = genericTableNoText;
    return {checkColumn(), name, column(QStringLiteral("recipient"), TR_KEY("admin_inbox_recipient"), 220, 140), status,
            column(QStringLiteral("date"), TR_KEY("issue_col_date"), 160, 120)};
}

QList<GenericTableRow> AdminInboxTableBox::rowsFor(const QList<AppNotification> &items) const
{
    QList<GenericTableRow> rows;
    rows.reserve(items.size());
    for (const AppNotification &n : items) {
        GenericTableRow::Cells cells;
        cells.insert(QStringLiteral("name"), n.title);
        // Falls back to the user id when the item has no email, so the recipient can still be told
        // apart.
        cells.insert(QStringLiteral("recipient"), n.recipientEmail.isEmpty() ? n.recipientUserId : n.recipientEmail);
        cells.insert(QStringLiteral("status"), notificationStatusLabel(n));
        cells.insert(QStringLiteral("date"), formatIssueDate(n.createdAt));
        // An item without a read time counts as unread.
        cells.insert(kUnread, !n.readAt);
        // The same key looks up the selection and identifies the row; using different keys would
        // detach the check marks from their rows.
        const QString key = n.recipientRowKey();
        rows.append(GenericTableRow(cells, controller()->isSelected(key), key));
    }
    return rows;
}

#include "moc_admin_inbox_table_box.cpp"
