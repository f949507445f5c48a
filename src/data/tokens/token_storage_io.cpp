/*
 * Keeps token entries in a secret store until a write or removal fails there, and in a map from
 * then on. The flag _memoryOnly decides which one an operation uses; it is never set back, so the
 * switch lasts as long as the object.
 */
#include "data/tokens/token_storage_io.h"

#include "core/storage/keychain_secret_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTokenStorage, "morlan.data.tokens")

IoTokenStorage::IoTokenStorage(QString service)
    : IoTokenStorage(std::make_shared<KeychainSecretStore>(std::move(service))) {}

IoTokenStorage::IoTokenStorage(std::shared_ptr<SecretStore> secrets) : _secrets(std::move(secrets)) {}

IoTokenStorage::~IoTokenStorage() = default;

// Only logs and sets the flag. The caller then goes on to apply its own change to _memory.
void IoTokenStorage::giveUpStore(const QString &what, const QString &key, const std::exception &e) {
    qCWarning(lcTokenStorage).noquote() << "credential store: cannot" << what << key << "(" << e.what()
                                        << "); the sign-in is kept in memory for this run only";
    _memoryOnly = true;
}

// A failed read is passed on: the saved session is then simply not
// restored, and the store is tried again by the next write.
QCoro::Task<QString> IoTokenStorage::readEntry(QString key) {
    if (_memoryOnly)
        co_return _memory.value(key);
    try {
        const std::optional<QString> stored = co_await _secrets->readSecret(key);
        co_return stored.value_or(QString());
    } catch (const SecretStoreException &e) {
        // Rethrown as the type readEntry promises, so callers need not know SecretStoreException.
        throw TokenStorageException(std::string("credential store: cannot read ") + key.toStdString() + ": " +
                                    e.what());
    }
}

QCoro::Task<> IoTokenStorage::writeEntry(QString key, QString value) {
    if (!_memoryOnly) {
        try {
            co_await _secrets->writeSecret(key, value);
            // Returning here keeps a stored token out of _memory; only a caught failure reaches
            // the insert below.
            co_return;
        } catch (const SecretStoreException &e) {
            giveUpStore(QStringLiteral("write"), key, e);
        }
    }
    _memory.insert(key, value);
}

QCoro::Task<> IoTokenStorage::deleteEntry(QString key) {
    if (!_memoryOnly) {
        try {
            co_await _secrets->removeSecret(key);
            co_return;
        } catch (const SecretStoreException &e) {
            giveUpStore(QStringLiteral("remove"), key, e);
        }
    }
    // Removing a key the map does not hold does nothing.
    _memory.remove(key);
}
