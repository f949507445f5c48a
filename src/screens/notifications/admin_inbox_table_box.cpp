#include "screens/notifications/admin_inbox_table_box.h"

#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/notifications_list_controller.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_params.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

const QString kUnread = QStringLiteral("unread");
const QColor kAccent = QColor::fromRgb(0x1E, 0x88, 0xE5);
const QColor kGrey = QColor::fromRgb(0x75, 0x75, 0x75);

QWidget *readBadge(bool unread, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    const QColor color = unread ? kAccent : kGrey;
    auto *chip = new QLabel(kitTranslate(unread ? TR_KEY("notifications_status_unread")
                                                : TR_KEY("notifications_status_read")),
                            cell);
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,28); border-radius: 6px;"
                                       " padding: 2px 8px; font-weight: 600; font-size: 11px; }")
                            .arg(color.name())
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue()));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    row->addWidget(chip, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return cell;
}

} // namespace

AdminInboxTableBox::AdminInboxTableBox(AdminInboxListController *controller,
                                       std::function<void(AppNotification)> onOpen, QWidget *parent)
    : ListTableBox(controller,
                   {QStringLiteral("admin_inbox_list_table_v1"), AdminInboxListController::tableView, QString(), false,
                    600},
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
        QColor tint = kAccent;
        tint.setAlpha(36);
        return tint;
    };
    table()->setParams(std::move(p));
}

QList<GenericTableColumn> AdminInboxTableBox::buildColumns()
{
    GenericTableColumn check{QStringLiteral("check"), QString(), 80, 80};
    check.enableRowChecked = true;
    GenericTableColumn name{QStringLiteral("name"), kitTranslate(TR_KEY("notifications_col_name")), 320, 160};
    name.renderer = [](const GenericTableRendererContext &ctx, int role) -> QVariant {
        if (role == Qt::FontRole) {
            QFont f;
            f.setWeight(ctx.row.cell(kUnread).toBool() ? QFont::Bold : QFont::Medium);
            return f;
        }
        return {};
    };
    GenericTableColumn recipient{QStringLiteral("recipient"), kitTranslate(TR_KEY("admin_inbox_recipient")), 220, 140};
    GenericTableColumn status{QStringLiteral("status"), kitTranslate(TR_KEY("status")), 160, 120};
    status.cellWidget = [](const GenericTableRendererContext &ctx, QWidget *parent) -> QWidget * {
        return readBadge(ctx.row.cell(kUnread).toBool(), parent);
    };
    status.renderer = [](const GenericTableRendererContext &, int role) -> QVariant {
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    };
    GenericTableColumn date{QStringLiteral("date"), kitTranslate(TR_KEY("issue_col_date")), 160, 120};
    return {check, name, recipient, status, date};
}

QList<GenericTableRow> AdminInboxTableBox::rowsFor(const QList<AppNotification> &items) const
{
    QList<GenericTableRow> rows;
    rows.reserve(items.size());
    for (const AppNotification &n : items) {
        GenericTableRow::Cells cells;
        cells.insert(QStringLiteral("name"), n.title);
        cells.insert(QStringLiteral("recipient"), n.recipientEmail.isEmpty() ? n.recipientUserId : n.recipientEmail);
        cells.insert(QStringLiteral("status"), notificationStatusLabel(n));
        cells.insert(QStringLiteral("date"), formatIssueDate(n.createdAt));
        cells.insert(kUnread, !n.readAt);
        const QString key = n.recipientRowKey();
        rows.append(GenericTableRow(cells, _controller->isSelected(key), key));
    }
    return rows;
}

QList<GenericTableRow> AdminInboxTableBox::shownRows() const
{
    return rowsFor(_controller->filteredItems());
}

QCoro::Task<GenericTablePage> AdminInboxTableBox::fetchRows(bool reset)
{
    return localFilterPage(_controller, reset, [this](const auto &rows) { return rowsFor(rows); });
}

void AdminInboxTableBox::rowTapped(const GenericTableRow &row)
{
    if (const auto n = _controller->findByKey(row.key().toString()); n && _onOpen)
        _onOpen(*n);
}

void AdminInboxTableBox::searchChanged(const QString &text)
{
    _controller->setSearchQuery(text);
}
