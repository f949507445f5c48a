/*
 * Turns notifications into table rows and styles them by read state. rowsFor writes the shown
 * texts plus an unread flag into each row's cells; the status renderer and the row tint later read
 * that flag from the row, so neither needs the notification itself.
 */
#include "screens/notifications/notifications_table_box.h"

#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/notification_row_cells.h"
#include "screens/notifications/notifications_list_controller.h"
#include "ui/frame/frame_colors.h"

#include <QFont>

namespace {

using NotificationRowCells::kUnread;

} // namespace

NotificationsTableBox::NotificationsTableBox(NotificationsListController *controller, OnOpen onOpen, QWidget *parent)
    : LocalListTableBox(controller, QStringLiteral("notifications_list_table_v1"), NotificationsListController::tableView,
                        std::move(onOpen), parent)
{
    // Unread rows get the primary colour at 10 percent opacity; nullopt leaves a read row without
    // a tint.
    finishTable(TR_KEY("no_notifications"), [](const GenericTableRow &row, int) -> std::optional<QColor> {
        if (!row.cell(kUnread).toBool())
            return std::nullopt;
        QColor tint = FrameColors::primary();
        tint.setAlphaF(0.10);
        return tint;
    });
}

QList<GenericTableColumn> NotificationsTableBox::buildColumns()
{
    GenericTableColumn name = column(QStringLiteral("name"), TR_KEY("notifications_col_name"), 360, 180);
    name.renderer = NotificationRowCells::titleCell;

    GenericTableColumn status = column(QStringLiteral("status"), TR_KEY("status"), 180, 120);
    // Answers just the colour and font roles; the empty variant for other roles supplies no value.
    status.renderer = [](const GenericTableRendererContext &ctx, int role) -> QVariant {
        if (role == Qt::ForegroundRole)
            return ctx.row.cell(kUnread).toBool() ? FrameColors::primary() : FrameColors::muted();
        if (role == Qt::FontRole) {
            QFont f;
            f.setWeight(QFont::DemiBold);
            return f;
        }
        return {};
    };

    return {checkColumn(), name, status, column(QStringLiteral("date"), TR_KEY("issue_col_date"), 160, 120)};
}

QList<GenericTableRow> NotificationsTableBox::rowsFor(const QList<AppNotification> &items) const
{
    QList<GenericTableRow> rows;
    rows.reserve(items.size());
    for (const AppNotification &n : items) {
        GenericTableRow::Cells cells;
        cells.insert(QStringLiteral("name"), n.title);
        cells.insert(QStringLiteral("status"), notificationStatusLabel(n));
        cells.insert(QStringLiteral("date"), formatIssueDate(n.createdAt));
        // No column built here shows this cell; it is true while readAt is unset.
        cells.insert(kUnread, !n.readAt);
        // The notification id is both the selection key and the row's key, so a rebuilt row finds
        // its check mark again.
        rows.append(GenericTableRow(cells, controller()->isSelected(n.id), n.id));
    }
    return rows;
}

#include "moc_notifications_table_box.cpp"
