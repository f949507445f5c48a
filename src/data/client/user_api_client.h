/*
 * Declares what a user can do with their own account. The token alone tells whose account is
 * meant; only downloadAvatar can also name a user, through its optional userId.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/account/avatar_content_dto.h"
#include "data/account/avatar_model.h"
#include "data/account/user_model.h"

#include <QByteArray>
#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of UserService.
#define MORLAN_USER_API_OPERATIONS(OP) \
    OP(QCoro::Task<UserModel> getCurrentUser(QString token)) \
    OP(QCoro::Task<void> updateName(QString token, QString name)) \
    OP(QCoro::Task<void> changePassword(QString token, QString confirmPassword, QString newPassword, \
                                        QString oldPassword)) \
    OP(QCoro::Task<void> blockSelf(QString token)) \
    OP(QCoro::Task<AvatarModel> uploadAvatar(QString token, QByteArray data, QString filename)) \
    OP(QCoro::Task<void> deleteAvatar(QString token)) \
    OP(QCoro::Task<AvatarContentDto> downloadAvatar(QString token, std::optional<QString> userId))

// changePassword takes the confirmation first, then the new password, then the old one. All three
// are QString, so the more usual old, new, confirm order compiles but mixes them up.
class UserApiClient {
public:
    virtual ~UserApiClient() = default;

    MORLAN_USER_API_OPERATIONS(MORLAN_API_PURE)
};
