/*
 * Serves token entries from a map, with an optional delay on reads and a failure that can be
 * switched on.
 */
#include "data/tokens/token_storage_in_memory.h"

#include <QCoroTimer>
#include <QTimer>

QCoro::Task<QString> InMemoryTokenStorage::readEntry(QString key) {
    ++reads;
    if (readDelay.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(readDelay);
        co_await timer;
    }
    // Tested after the delay, so a failWith set while a read is waiting still fails that read.
    if (failWith)
        throw TokenStorageException(failWith->toStdString());
    // An absent key gives a default QString, which is empty.
    co_return entries.value(key);
}

QCoro::Task<> InMemoryTokenStorage::writeEntry(QString key, QString value) {
    if (failWith)
        throw TokenStorageException(failWith->toStdString());
    entries.insert(key, value);
    co_return;
}

QCoro::Task<> InMemoryTokenStorage::deleteEntry(QString key) {
    if (failWith)
        throw TokenStorageException(failWith->toStdString());
    entries.remove(key);
    co_return;
}
