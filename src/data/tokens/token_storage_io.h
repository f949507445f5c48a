#pragma once

#include "data/tokens/token_storage.h"

// Token storage on the OS credential store through qtkeychain (Windows
// Credential Manager, macOS Keychain, the Secret Service on Linux). The
// plaintext fallback of qtkeychain stays off: without a credential store
// every operation fails.
class IoTokenStorage : public TokenStorage {
public:
    // The name under which the entries are kept in the store.
    explicit IoTokenStorage(QString service = QStringLiteral("ru.morlan.client"));

protected:
    QCoro::Task<QString> readEntry(QString key) override;
    QCoro::Task<> writeEntry(QString key, QString value) override;
    QCoro::Task<> deleteEntry(QString key) override;

private:
    QString _service;
};
