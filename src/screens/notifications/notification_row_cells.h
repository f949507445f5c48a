#pragma once

#include "ui/kit/table/generic_table_column.h"

#include <QFont>
#include <QString>

// The cells of a notification table row that no column shows.
namespace NotificationRowCells {
// Whether the notification is unread: the row is tinted and its title bold.
inline const QString kUnread = QStringLiteral("unread");

// The title column's renderer: bold while the row is unread, medium after.
inline QVariant titleCell(const GenericTableRendererContext& ctx, int role)
{
    if (role == Qt::FontRole) {
        QFont f;
        f.setWeight(ctx.row.cell(kUnread).toBool() ? QFont::Bold : QFont::Medium);
        return f;
    }
    return {};
}
} // namespace NotificationRowCells
