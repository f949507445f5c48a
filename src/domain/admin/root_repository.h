/*
 * Declares the abstract interface that RootUseCases calls to administer accounts; results arrive
 * when the returned task is awaited. Parameters stand in alphabetical order, so several QString
 * values sit side by side and a swapped pair compiles without a warning.
 */
#pragma once

#include "domain/account/paginated_users.h"
#include "domain/account/user.h"
#include "domain/account/user_avatar.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The administration of every user account by privileged users.
class RootRepository {
public:
    virtual ~RootRepository() = default;

    // The limit comes before the page, and both are int. Callers may stop after the search text,
    // which leaves both sort arguments as nullopt.
    virtual QCoro::Task<PaginatedUsers> listUsers(int limit, int page, std::optional<QString> search,
                                                  std::optional<QString> sortBy = std::nullopt,
                                                  std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<QStringList> listUserIds(std::optional<QString> search) = 0;
    virtual QCoro::Task<User> getUser(QString id) = 0;
    // The new account's id.
    virtual QCoro::Task<QString> createUser(qint64 acl, QString email, QString language, QString name) = 0;
    // The id is the third argument, between email and name.
    virtual QCoro::Task<QString> updateUser(qint64 acl, QString email, QString id, QString name) = 0;
    virtual QCoro::Task<void> blockUser(QString id) = 0;
    virtual QCoro::Task<void> unblockUser(QString id) = 0;
    virtual QCoro::Task<void> deleteUser(QString id) = 0;
    // The task carries no value, so it cannot say which of the ids were handled.
    virtual QCoro::Task<void> blockUsersArray(QStringList ids) = 0;
    virtual QCoro::Task<void> unblockUsersArray(QStringList ids) = 0;
    virtual QCoro::Task<void> deleteUsersArray(QStringList ids) = 0;
    // Unlike UserRepository::changePassword, this takes neither the old password nor a
    // confirmation.
    virtual QCoro::Task<void> changePasswordAdmin(QString id, QString newPassword) = 0;
    virtual QCoro::Task<UserAvatar> uploadUserAvatar(QByteArray data, QString filename, QString id) = 0;
    virtual QCoro::Task<void> deleteUserAvatar(QString id) = 0;
};
