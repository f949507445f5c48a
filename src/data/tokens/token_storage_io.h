#pragma once

#include "data/tokens/token_storage.h"

#include <QHash>

#include <memory>

class SecretStore;

// Token storage on the OS credential store (Windows Credential Manager,
// macOS Keychain, the Secret Service on Linux, through qtkeychain). The
// plaintext fallback of qtkeychain stays off.
//
// A machine without a usable credential store still signs in: the first
// write or removal that fails is logged once, and for the rest of the run
// the entries live in this object's memory only. Sign-in, refresh,
// sign-out and session expiry then work as usual; nothing is kept for the
// next start.
class IoTokenStorage : public TokenStorage {
public:
    // The name under which the entries are kept in the OS store.
    explicit IoTokenStorage(QString service = QStringLiteral("ru.morlan.client"));
    // Over another secret store (tests).
    explicit IoTokenStorage(std::shared_ptr<SecretStore> secrets);
    ~IoTokenStorage() override;

    // The credential store failed and memory holds the entries.
    bool inMemoryOnly() const { return _memoryOnly; }

protected:
    QCoro::Task<QString> readEntry(QString key) override;
    QCoro::Task<> writeEntry(QString key, QString value) override;
    QCoro::Task<> deleteEntry(QString key) override;

private:
    void giveUpStore(const QString &what, const QString &key, const std::exception &e);

    std::shared_ptr<SecretStore> _secrets;
    bool _memoryOnly = false;
    QHash<QString, QString> _memory; // the entries once the store failed
};
