#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

// A store of secrets (a remembered password, tokens) kept out of the plain
// preferences. The real one is the OS credential store (KeychainSecretStore);
// tests use InMemorySecretStore.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The secret under `key`, or none when there is no such entry.
    // Throws SecretStoreException when the store cannot be used.
    virtual QCoro::Task<std::optional<QString>> readSecret(QString key) = 0;
    // Throws SecretStoreException when the secret could not be stored.
    virtual QCoro::Task<void> writeSecret(QString key, QString value) = 0;
    // Removing an absent entry succeeds. Throws SecretStoreException on failure.
    virtual QCoro::Task<void> removeSecret(QString key) = 0;
};

class SecretStoreException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
