/*
 * Keeps avatar bytes in memory over a disk store and fetches them when neither has them.
 * getOrFetch looks in memory, then joins a request already running for the same key, then tries
 * the disk and last the caller's fetch, whose bytes go through put into both stores. Only ids
 * shaped like a SHA-256 digest are looked up in the stores.
 */
#include "app/session/avatar_cache.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QPromise>
#include <QRegularExpression>

AvatarCache::AvatarCache(QString directory)
    : _disk(std::make_shared<FileAvatarDiskStore>(std::move(directory)))
{
}

// A null store selects the one createAvatarDiskStore() provides.
AvatarCache::AvatarCache(std::shared_ptr<AvatarDiskStore> disk)
    : _disk(disk ? std::move(disk) : createAvatarDiskStore())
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

QCoro::Task<void> AvatarCache::put(QString avatarId, QByteArray bytes)
{
    if (bytes.isEmpty())
        co_return;
    // An id that is no digest, such as "me", is replaced by the SHA-256 of the bytes, so equal
    // pictures share one entry.
    QString key = normalizeId(avatarId);
    if (!isDigestKey(key))
        key = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    _memory.insert(key, bytes);
    co_await _disk->write(key, bytes);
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
    // Registered before the first wait, so a second request for the key joins this one instead of
    // fetching again.
    _inFlight.insert(key, future);

    std::exception_ptr failure;
    QByteArray bytes;
    try {
        std::optional<QByteArray> fromDisk;
        if (isDigestKey(id))
            fromDisk = co_await _disk->read(id);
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

    // Removed before the promise finishes, on failure too, so a later request starts afresh rather
    // than receiving the old failure.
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
