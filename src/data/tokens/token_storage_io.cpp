#include "data/tokens/token_storage_io.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

#include <memory>

namespace {

// Jobs are deleted through the event loop: the job is still inside its
// finished() emission when the awaiting coroutine resumes.
struct LaterDeleter {
    void operator()(QObject *o) const { o->deleteLater(); }
};

template <typename Job>
using JobPtr = std::unique_ptr<Job, LaterDeleter>;

template <typename Job>
JobPtr<Job> makeJob(const QString &service, const QString &key) {
    JobPtr<Job> job(new Job(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

template <typename Job>
QCoro::Task<> run(Job *job) {
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

[[noreturn]] void fail(const char *what, const QString &key, const QKeychain::Job &job) {
    throw TokenStorageException(std::string("credential store: cannot ") + what + " " + key.toStdString() + ": " +
                                job.errorString().toStdString() + " (error " + std::to_string(int(job.error())) + ")");
}

} // namespace

IoTokenStorage::IoTokenStorage(QString service) : _service(std::move(service)) {}

QCoro::Task<QString> IoTokenStorage::readEntry(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return QString();
    if (job->error() != QKeychain::NoError)
        fail("read", key, *job);
    co_return job->textData();
}

QCoro::Task<> IoTokenStorage::writeEntry(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        fail("write", key, *job);
}

QCoro::Task<> IoTokenStorage::deleteEntry(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("remove", key, *job);
}
