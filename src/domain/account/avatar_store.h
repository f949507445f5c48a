#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// Where avatar images are kept between downloads (AvatarCache), as the
// repositories see it.
class AvatarStore {
public:
    using Fetch = std::function<QCoro::Task<QByteArray>()>;

    virtual ~AvatarStore() = default;

    // The bytes kept for the id, else the result of `fetch` (kept when not
    // empty); one fetch per id at a time.
    virtual QCoro::Task<QByteArray> getOrFetch(std::optional<QString> avatarId, Fetch fetch) = 0;
    // Keeps the bytes of an avatar; empty bytes are ignored.
    virtual QCoro::Task<void> put(QString avatarId, QByteArray bytes) = 0;
    // The bytes held in memory for the id, without reading anything.
    virtual std::optional<QByteArray> peek(const QString &avatarId) const = 0;
};
