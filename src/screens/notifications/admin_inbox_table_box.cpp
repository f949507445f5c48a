#include "screens/notifications/admin_inbox_table_box.h"

#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/notifications_list_controller.h"
#include "ui/kit/kit_translate.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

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

AdminInboxTableBox::AdminInboxTableBox(AdminInboxListController *controller, OnOpen onOpen, QWidget *parent)
    : LocalListTableBox(controller, QStringLiteral("admin_inbox_list_table_v1"), AdminInboxListController::tableView,
                        std::move(onOpen), parent)
{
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
    name.renderer = [](const GenericTableRendererContext &ctx, int role) -> QVariant {
        if (role == Qt::FontRole) {
            QFont f;
            f.setWeight(ctx.row.cell(kUnread).toBool() ? QFont::Bold : QFont::Medium);
            return f;
        }
        return {};
    };
    GenericTableColumn status = column(QStringLiteral("status"), TR_KEY("status"), 160, 120);
    status.cellWidget = [](const GenericTableRendererContext &ctx, QWidget *parent) -> QWidget * {
        return readBadge(ctx.row.cell(kUnread).toBool(), parent);
    };
    status.renderer = [](const GenericTableRendererContext &, int role) -> QVariant {
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    };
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
        cells.insert(QStringLiteral("recipient"), n.recipientEmail.isEmpty() ? n.recipientUserId : n.recipientEmail);
        cells.insert(QStringLiteral("status"), notificationStatusLabel(n));
        cells.insert(QStringLiteral("date"), formatIssueDate(n.createdAt));
        cells.insert(kUnread, !n.readAt);
        const QString key = n.recipientRowKey();
        rows.append(GenericTableRow(cells, controller()->isSelected(key), key));
    }
    return rows;
}
