/*
 * Lists the operations on user accounts once, as a macro, and declares RootApiClient from that
 * list. The macro applies its OP argument to each signature, so the same list can be expanded
 * again with another OP and stay in step with the class. Results come as QCoro tasks, which the
 * caller awaits.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/account/avatar_model.h"
#include "data/account/user_model.h"
#include "data/admin/users_list_paginated_dto.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of RootService.
#define MORLAN_ROOT_API_OPERATIONS(OP) \
    OP(QCoro::Task<UsersListPaginatedDto> listUsers(QString token, int limit, int page, std::optional<QString> search, \
                                                    std::optional<QString> sortBy, std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QStringList> listUserIds(QString token, std::optional<QString> search)) \
    OP(QCoro::Task<UserModel> getUser(QString token, QString userId)) \
    OP(QCoro::Task<QString> createUser(QString token, qint64 acl, QString email, QString language, QString name)) \
    OP(QCoro::Task<QString> updateUser(QString token, qint64 acl, QString email, QString name, QString userId)) \
    OP(QCoro::Task<void> blockUser(QString token, QString userId)) \
    OP(QCoro::Task<void> unblockUser(QString token, QString userId)) \
    OP(QCoro::Task<void> deleteUser(QString token, QString userId)) \
    OP(QCoro::Task<void> blockUsersArray(QString token, QStringList ids)) \
    OP(QCoro::Task<void> unblockUsersArray(QString token, QStringList ids)) \
    OP(QCoro::Task<void> deleteUsersArray(QString token, QStringList ids)) \
    OP(QCoro::Task<void> changePasswordAdmin(QString token, QString newPassword, QString userId)) \
    OP(QCoro::Task<AvatarModel> uploadUserAvatar(QString token, QByteArray data, QString filename, QString userId)) \
    OP(QCoro::Task<void> deleteUserAvatar(QString token, QString userId))

// createUser takes email, language, name, while updateUser takes email, name, userId. All are
// QString, so using one order for the other compiles and shifts the values. The acl is 64 bits
// wide: kept in a 32-bit int, 4294967296 would become 0.
class RootApiClient {
public:
    // Virtual so that an implementation can be destroyed through a RootApiClient pointer.
    virtual ~RootApiClient() = default;

    MORLAN_ROOT_API_OPERATIONS(MORLAN_API_PURE)
};
