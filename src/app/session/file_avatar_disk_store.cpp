/*
 * Keeps each avatar as a file named by its digest key and does the reading and writing on Qt's
 * thread pool, so the awaiting thread is not held up by it. Both operations settle the folder
 * first, through one remembered answer, and then give the worker its own copies of what it needs,
 * so the worker never touches the store object.
 */
#include "app/session/file_avatar_disk_store.h"

#include "app/session/avatar_cache.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Avatars are small; anything larger on disk is not one of ours.
constexpr qint64 kMaxDiskBytes = 16 * 1024 * 1024;

} // namespace

FileAvatarDiskStore::FileAvatarDiskStore(QString directory)
    : _wanted(directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                        + QStringLiteral("/avatar_cache")
                                  : std::move(directory))
{
}

QString FileAvatarDiskStore::directory()
{
    // An empty string held here is a remembered failure, distinct from "not tried yet", so mkpath
    // runs once per store.
    if (!_resolved)
        _resolved = QDir().mkpath(_wanted) ? _wanted : QString();
    return *_resolved;
}

QCoro::Task<std::optional<QByteArray>> FileAvatarDiskStore::read(QString key)
{
    const QString dir = directory();
    if (dir.isEmpty() || !AvatarCache::isDigestKey(key))
        co_return std::nullopt;
    const QString path = dir + QLatin1Char('/') + key;
    // Started apart from the co_await: a lambda temporary inside a co_await
    // expression is destroyed twice by GCC 12.
    QFuture<std::optional<QByteArray>> reading = QtConcurrent::run([path]() -> std::optional<QByteArray> {
        QFile f(path);
        // The size is tested before opening, so an oversized file is not pulled into memory;
        // exactly 16 MiB still passes.
        if (!f.exists() || f.size() > kMaxDiskBytes || !f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray data = f.readAll();
        if (data.isEmpty())
            return std::nullopt;
        return data;
    });
    co_return co_await reading;
}

QCoro::Task<void> FileAvatarDiskStore::write(QString key, QByteArray bytes)
{
    const QString dir = directory();
    if (dir.isEmpty() || !AvatarCache::isDigestKey(key))
        co_return;
    QFuture<void> writing = QtConcurrent::run([dir, key, bytes]() {
        // QSaveFile writes to a temporary file and replaces the target on commit, so an image is
        // not left half written.
        QSaveFile f(dir + QLatin1Char('/') + key);
        if (!f.open(QIODevice::WriteOnly))
            return;
        // A short write, as on a full disk, is dropped and the earlier file stays.
        if (f.write(bytes) != bytes.size()) {
            f.cancelWriting();
            return;
        }
        f.commit();
    });
    co_await writing;
}

std::shared_ptr<AvatarDiskStore> createAvatarDiskStore()
{
    return std::make_shared<FileAvatarDiskStore>();
}
