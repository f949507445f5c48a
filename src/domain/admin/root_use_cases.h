#pragma once

#include "domain/admin/root_repository.h"

#include <memory>

// User administration: list and search accounts, create, edit, block or
// unblock, delete, set a password, manage avatars.
class RootUseCases {
public:
    explicit RootUseCases(std::shared_ptr<RootRepository> repository);

    QCoro::Task<PaginatedUsers> listUsers(int limit, int page, std::optional<QString> search = std::nullopt);
    QCoro::Task<QStringList> listUserIds(std::optional<QString> search = std::nullopt);
    QCoro::Task<User> getUser(QString id);
    QCoro::Task<QString> createUser(qint64 acl, QString email, QString language, QString name);
    QCoro::Task<QString> updateUser(qint64 acl, QString email, QString id, QString name);
    // Blocks the account when `block` is true, else unblocks it.
    QCoro::Task<void> toggleBlock(bool block, QString id);
    QCoro::Task<void> deleteUser(QString id);
    QCoro::Task<void> blockUsersArray(QStringList ids);
    QCoro::Task<void> unblockUsersArray(QStringList ids);
    QCoro::Task<void> deleteUsersArray(QStringList ids);
    QCoro::Task<void> changePasswordAdmin(QString id, QString newPassword);
    QCoro::Task<UserAvatar> uploadUserAvatar(QByteArray data, QString filename, QString id);
    QCoro::Task<void> deleteUserAvatar(QString id);

private:
    std::shared_ptr<RootRepository> _repository;
};
