#pragma once

#include "data/tokens/token_storage.h"

#include <QMap>

#include <chrono>

// Token storage in memory, for tests and for runs without a credential
// store. `entries` is the store's content; `failWith` makes every
// operation fail with that text while it is set; `readDelay` makes reads
// take that long, as the OS store's do.
class InMemoryTokenStorage : public TokenStorage {
public:
    QMap<QString, QString> entries;
    std::optional<QString> failWith;
    int reads = 0; // entry reads so far
    std::chrono::milliseconds readDelay{0};

protected:
    QCoro::Task<QString> readEntry(QString key) override;
    QCoro::Task<> writeEntry(QString key, QString value) override;
    QCoro::Task<> deleteEntry(QString key) override;
};
