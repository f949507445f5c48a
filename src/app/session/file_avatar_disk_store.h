#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// Where AvatarCache keeps avatar images between runs.
class AvatarDiskStore {
public:
    virtual ~AvatarDiskStore() = default;
    // The bytes stored under the key; none when absent or unreadable.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString key) = 0;
    // Replaces what is stored under the key; failures are ignored.
    virtual QCoro::Task<void> write(QString key, QByteArray bytes) = 0;
};

// One file per avatar, named by its 64-digit digest, in a folder resolved
// and created on first use. When the folder cannot be created the store has
// none for the rest of its life: reads give none, writes do nothing. Keys
// that are not digests are never used as file names.
class FileAvatarDiskStore : public AvatarDiskStore {
public:
    // `directory` empty: "avatar_cache" in the application data location.
    explicit FileAvatarDiskStore(QString directory = {});

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(QString key, QByteArray bytes) override;

    // The folder, created when missing; empty when it cannot be.
    QString directory();

private:
    QString _wanted;
    std::optional<QString> _resolved;
};

std::shared_ptr<AvatarDiskStore> createAvatarDiskStore();
