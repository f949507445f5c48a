/*
 * Serves secrets from a public hash, which a test can fill and inspect directly, and throws from
 * each operation while `failing` is set.
 */
#include "core/storage/in_memory_secret_store.h"

namespace {

void throwIfFailing(bool failing) {
    if (failing)
        throw SecretStoreException("secret store unavailable");
}

} // namespace

QCoro::Task<std::optional<QString>> InMemorySecretStore::readSecret(QString key) {
    // Thrown inside the coroutine, so it reaches whoever awaits the task, as a failure of a real
    // store does.
    throwIfFailing(failing);
    const auto it = entries.constFind(key);
    if (it == entries.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<void> InMemorySecretStore::writeSecret(QString key, QString value) {
    throwIfFailing(failing);
    entries.insert(key, value);
    co_return;
}

QCoro::Task<void> InMemorySecretStore::removeSecret(QString key) {
    throwIfFailing(failing);
    // Removing an absent key is no error.
    entries.remove(key);
    co_return;
}
