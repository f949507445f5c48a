/*
 * Runs one qtkeychain job for each read, write or removal and turns its outcome into a value or a
 * SecretStoreException. Each method makes its job with makeJob, waits in runJob and then reads the
 * job's error, so the job has to outlive the wait.
 */
#include "core/storage/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

#include <memory>

namespace {

// Deletion waits for the event loop, because the coroutine may be resumed from the job's own
// signal while the job is still on the stack.
struct JobDeleter {
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

template <typename J>
std::unique_ptr<J, JobDeleter> makeJob(const QString &service, const QString &key) {
    std::unique_ptr<J, JobDeleter> job(new J(service));
    // The unique_ptr is the owner; a job that deleted itself after finishing would be gone when
    // the caller reads its error, and be deleted twice.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Only waits for the end: success or failure stays on the job, and the caller has to look at
// error() afterwards.
QCoro::Task<void> runJob(QKeychain::Job *job) {
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
}

[[noreturn]] void fail(const char *what, const QKeychain::Job &job) {
    throw SecretStoreException(std::string(what) + ": " + job.errorString().toStdString());
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : _service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecretStore::readSecret(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
    co_await runJob(job.get());
    // A missing entry is an ordinary answer, so it is told apart before the general check turns
    // errors into exceptions.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail("credential store read failed", *job);
    co_return job->textData();
}

QCoro::Task<void> KeychainSecretStore::writeSecret(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError)
        fail("credential store write failed", *job);
}

QCoro::Task<void> KeychainSecretStore::removeSecret(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
    co_await runJob(job.get());
    // An entry that is already gone counts as removed, so a removal can be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("credential store delete failed", *job);
}
