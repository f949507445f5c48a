#pragma once

#include "domain/account/user.h"
#include "domain/account/user_avatar.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

// The signed-in user's own account.
class UserRepository {
public:
    virtual ~UserRepository() = default;

    virtual QCoro::Task<User> getCurrentUser() = 0;
    // Renames and returns the user as stored after the change.
    virtual QCoro::Task<User> updateName(QString name) = 0;
    virtual QCoro::Task<void> changePassword(QString confirmPassword, QString newPassword,
                                             QString oldPassword) = 0;
    virtual QCoro::Task<void> blockSelf() = 0;
    virtual QCoro::Task<UserAvatar> uploadAvatar(QByteArray data, QString filename) = 0;
    virtual QCoro::Task<void> deleteAvatar() = 0;
    // The avatar's bytes, from the avatar cache when it holds them; without a
    // user id the own avatar.
    virtual QCoro::Task<QByteArray> downloadAvatar(std::optional<QString> avatarId,
                                                   std::optional<QString> userId) = 0;
};
