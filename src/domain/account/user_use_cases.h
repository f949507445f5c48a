/*
 * Puts a concrete class in front of the abstract UserRepository, with the same operations and
 * argument order, so callers do not depend on the implementation behind it.
 */
#pragma once

#include "domain/account/user_repository.h"

#include <memory>

// The signed-in user's own account: profile, password, blocking, avatar.
class UserUseCases {
public:
    explicit UserUseCases(std::shared_ptr<UserRepository> repository);

    QCoro::Task<User> getCurrentUser();
    QCoro::Task<User> updateName(QString name);
    QCoro::Task<void> changePassword(QString confirmPassword, QString newPassword, QString oldPassword);
    QCoro::Task<void> blockSelf();
    QCoro::Task<UserAvatar> uploadAvatar(QByteArray data, QString filename);
    QCoro::Task<void> deleteAvatar();
    // Leaving out userId passes nullopt, which the repository takes as a request for the own
    // avatar.
    QCoro::Task<QByteArray> downloadAvatar(std::optional<QString> avatarId,
                                           std::optional<QString> userId = std::nullopt);

private:
    std::shared_ptr<UserRepository> _repository;
};
