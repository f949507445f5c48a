#include "screens/notifications/notifications_table_box.h"

#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/notifications_list_controller.h"
#include "ui/frame/frame_colors.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_params.h"

#include <QFont>
#include <QPointer>

namespace {

const QString kUnread = QStringLiteral("unread");

} // namespace

NotificationsTableBox::NotificationsTableBox(NotificationsListController *controller,
                                             std::function<void(AppNotification)> onOpen, QWidget *parent)
    : ListTableBox(controller,
                   {QStringLiteral("notifications_list_table_v1"), NotificationsListController::tableView, QString(),
                    false, 600},
                   parent)
    , _controller(controller)
    , _onOpen(std::move(onOpen))
{
    setUpTable();
    GenericTableParams p = table()->params();
    p.emptyText = TR_KEY("no_notifications");
    p.rowColor = [](const GenericTableRow &row, int) -> std::optional<QColor> {
        if (!row.cell(kUnread).toBool())
            return std::nullopt;
        QColor tint = FrameColors::primary();
        tint.setAlphaF(0.10);
        return tint;
    };
    table()->setParams(std::move(p));
}

QList<GenericTableColumn> NotificationsTableBox::buildColumns()
{
    GenericTableColumn check{QStringLiteral("check"), QString(), 80, 80};
    check.enableRowChecked = true;

    GenericTableColumn name{QStringLiteral("name"), kitTranslate(TR_KEY("notifications_col_name")), 360, 180};
    name.renderer = [](const GenericTableRendererContext &ctx, int role) -> QVariant {
        if (role == Qt::FontRole) {
            QFont f;
            f.setWeight(ctx.row.cell(kUnread).toBool() ? QFont::Bold : QFont::Medium);
            return f;
        }
        return {};
    };

    GenericTableColumn status{QStringLiteral("status"), kitTranslate(TR_KEY("status")), 180, 120};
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

    GenericTableColumn date{QStringLiteral("date"), kitTranslate(TR_KEY("issue_col_date")), 160, 120};
    return {check, name, status, date};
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
        cells.insert(kUnread, !n.readAt);
        rows.append(GenericTableRow(cells, _controller->isSelected(n.id), n.id));
    }
    return rows;
}

QList<GenericTableRow> NotificationsTableBox::shownRows() const
{
    return rowsFor(_controller->filteredItems());
}

QCoro::Task<GenericTablePage> NotificationsTableBox::fetchRows(bool reset)
{
    return localFilterPage(_controller, reset, [this](const auto &rows) { return rowsFor(rows); });
}

void NotificationsTableBox::rowTapped(const GenericTableRow &row)
{
    if (const auto n = _controller->findRow(row.key().toString()); n && _onOpen)
        _onOpen(*n);
}

void NotificationsTableBox::searchChanged(const QString &text)
{
    // The search is local: the loaded rows are filtered, nothing is asked.
    _controller->setSearchQuery(text);
}
