#include "ui/kit/table/generic_table_width_store.h"

#include "core/storage/local_storage.h"
#include "core/utils/detach_task.h"

#include <QDebug>

#include <exception>

QMap<QString, double> GenericTableWidthStore::read(const QString& tableId)
{
    if (tableId.isEmpty() || !LocalStorage::isInitialized()) {
        return {};
    }
    try {
        return LocalStorage::getColumnWidths(tableId);
    } catch (const std::exception& e) {
        qWarning() << "column widths of" << tableId << "unreadable:" << e.what();
        return {};
    }
}

void GenericTableWidthStore::write(const QString& tableId, const QMap<QString, double>& widths)
{
    if (tableId.isEmpty() || !LocalStorage::isInitialized()) {
        return;
    }
    // Not awaited: the store keeps the value in memory at once and writes
    // the file in the background.
    detachTask(LocalStorage::setColumnWidths(tableId, widths));
}
