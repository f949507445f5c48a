#pragma once

#include "app/session/file_avatar_disk_store.h"
#include "domain/account/avatar_store.h"

#include <QByteArray>
#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// Avatar images by avatar id, in memory and on disk. A missing image is
// fetched once per id at a time; callers asking meanwhile share that fetch.
class AvatarCache : public AvatarStore {
public:
    // `directory` is where images are kept on disk; by default the folder
    // "avatar_cache" in the application's data location.
    explicit AvatarCache(QString directory = {});
    // Another store (tests, a store without a folder).
    explicit AvatarCache(std::shared_ptr<AvatarDiskStore> disk);

    // The bytes held for the id (memory, then disk), else the result of
    // `fetch`, kept when not empty (under the id, or under the digest of the
    // bytes without one). Requests without an id share one fetch. Fetch
    // failures pass through to every waiting caller.
    QCoro::Task<QByteArray> getOrFetch(std::optional<QString> avatarId, Fetch fetch) override;

    // Keeps the bytes under the id (when it is a 64-digit hex digest) or
    // under the SHA-256 digest of the bytes; empty bytes are ignored. A failed
    // disk write is ignored.
    QCoro::Task<void> put(QString avatarId, QByteArray bytes) override;

    // The bytes held in memory for the id; never reads the disk.
    std::optional<QByteArray> peek(const QString &avatarId) const override;


    // The cache key of an id: trimmed and in lower case.
    static QString normalizeId(const QString &avatarId);
    // Whether a key is a 64-digit lower-case hex digest, the only keys
    // used as file names.
    static bool isDigestKey(const QString &key);

private:
    std::shared_ptr<AvatarDiskStore> _disk;
    QHash<QString, QByteArray> _memory;
    QHash<QString, QFuture<QByteArray>> _inFlight;
};
