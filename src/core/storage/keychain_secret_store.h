#pragma once

#include "core/storage/secret_store.h"

// Secrets in the operating system's credential store through qtkeychain.
// The library's plaintext fallback is always off: when no credential store
// is available the operations fail instead of writing a file.
class KeychainSecretStore : public SecretStore {
public:
    static inline const QString defaultService = QStringLiteral("ru.morlan.client");

    explicit KeychainSecretStore(QString service = defaultService);

    QCoro::Task<std::optional<QString>> readSecret(QString key) override;
    QCoro::Task<void> writeSecret(QString key, QString value) override;
    QCoro::Task<void> removeSecret(QString key) override;

private:
    QString _service;
};
