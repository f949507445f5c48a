#include "app/session/avatar_cache.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Avatars are small; anything larger on disk is not one of ours.
constexpr qint64 kMaxDiskBytes = 16 * 1024 * 1024;

} // namespace

AvatarCache::AvatarCache(QString directory)
    : _directory(directory.isEmpty()
                     ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/avatar_cache")
                     : std::move(directory))
{
}

QString AvatarCache::normalizeId(const QString &avatarId)
{
    return avatarId.trimmed().toLower();
}

bool AvatarCache::isDigestKey(const QString &key)
{
    static const QRegularExpression re(QStringLiteral("^[a-f0-9]{64}$"));
    return re.match(key).hasMatch();
}

std::optional<QByteArray> AvatarCache::peek(const QString &avatarId) const
{
    const auto it = _memory.constFind(normalizeId(avatarId));
    if (it == _memory.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<std::optional<QByteArray>> AvatarCache::readDisk(QString key) const
{
    if (!isDigestKey(key))
        co_return std::nullopt;
    const QString path = _directory + QLatin1Char('/') + key;
    // Started apart from the co_await: a lambda temporary inside a co_await
    // expression is destroyed twice by GCC 12.
    QFuture<std::optional<QByteArray>> reading = QtConcurrent::run([path]() -> std::optional<QByteArray> {
        QFile f(path);
        if (!f.exists() || f.size() > kMaxDiskBytes || !f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray data = f.readAll();
        if (data.isEmpty())
            return std::nullopt;
        return data;
    });
    co_return co_await reading;
}

QCoro::Task<void> AvatarCache::writeDisk(QString key, QByteArray bytes) const
{
    if (!isDigestKey(key))
        co_return;
    const QString dir = _directory;
    QFuture<void> writing = QtConcurrent::run([dir, key, bytes]() {
        if (!QDir().mkpath(dir))
            return;
        QSaveFile f(dir + QLatin1Char('/') + key);
        if (!f.open(QIODevice::WriteOnly))
            return;
        if (f.write(bytes) != bytes.size()) {
            f.cancelWriting();
            return;
        }
        f.commit();
    });
    co_await writing;
}

QCoro::Task<void> AvatarCache::put(QString avatarId, QByteArray bytes)
{
    if (bytes.isEmpty())
        co_return;
    QString key = normalizeId(avatarId);
    if (!isDigestKey(key))
        key = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    _memory.insert(key, bytes);
    co_await writeDisk(key, bytes);
}

QCoro::Task<QByteArray> AvatarCache::getOrFetch(std::optional<QString> avatarId, Fetch fetch)
{
    const QString id = avatarId ? normalizeId(*avatarId) : QString();
    // Requests without an id share one fetch key.
    const QString key = id.isEmpty() ? QStringLiteral("__fetch__") : id;

    if (isDigestKey(id)) {
        if (const auto it = _memory.constFind(id); it != _memory.constEnd())
            co_return *it;
    }

    if (const auto it = _inFlight.constFind(key); it != _inFlight.constEnd()) {
        const QFuture<QByteArray> shared = *it;
        co_return co_await shared;
    }

    QPromise<QByteArray> promise;
    const QFuture<QByteArray> future = promise.future();
    promise.start();
    _inFlight.insert(key, future);

    std::exception_ptr failure;
    QByteArray bytes;
    try {
        std::optional<QByteArray> fromDisk;
        if (isDigestKey(id))
            fromDisk = co_await readDisk(id);
        if (fromDisk) {
            bytes = *fromDisk;
            _memory.insert(id, bytes);
        } else {
            bytes = co_await fetch();
            if (!bytes.isEmpty()) {
                // Served under the id asked for, also when the bytes are
                // stored under their digest.
                if (isDigestKey(id))
                    _memory.insert(id, bytes);
                co_await put(id, bytes);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }

    _inFlight.remove(key);
    if (failure) {
        promise.setException(failure);
        promise.finish();
        std::rethrow_exception(failure);
    }
    promise.addResult(bytes);
    promise.finish();
    co_return bytes;
}
