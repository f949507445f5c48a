#pragma once

#include "core/storage/secret_store.h"

#include <QHash>

// A SecretStore that keeps its entries in memory (tests). `failing` makes
// every operation throw, as a locked or missing credential store would.
class InMemorySecretStore : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> readSecret(QString key) override;
    QCoro::Task<void> writeSecret(QString key, QString value) override;
    QCoro::Task<void> removeSecret(QString key) override;

    QHash<QString, QString> entries;
    bool failing = false;
};
