/*
 * Gives the signed-in user's profile, password and avatar operations as coroutines, carried out
 * through a shared API client and token manager. The avatar store is injected as well, so callers
 * need not deal with caching themselves.
 */
#pragma once

#include "domain/account/avatar_store.h"
#include "domain/account/user_repository.h"

#include <memory>

// Forward declarations are enough here, because the class holds these two only through shared_ptr.
class ApiClient;
class AuthTokenManager;

// The signed-in user's own account, over "authorizedClient" with the
// global token. Avatars are served from the avatar cache when it has them.
class UserRepositoryImpl : public UserRepository {
public:
    UserRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens,
                       std::shared_ptr<AvatarStore> avatarCache);

    QCoro::Task<User> getCurrentUser() override;
    QCoro::Task<User> updateName(QString name) override;
    QCoro::Task<void> changePassword(QString confirmPassword, QString newPassword, QString oldPassword) override;
    QCoro::Task<void> blockSelf() override;
    QCoro::Task<UserAvatar> uploadAvatar(QByteArray data, QString filename) override;
    QCoro::Task<void> deleteAvatar() override;
    QCoro::Task<QByteArray> downloadAvatar(std::optional<QString> avatarId, std::optional<QString> userId) override;

private:
    QString _token() const;
    QCoro::Task<QByteArray> _fetchAvatar(std::optional<QString> userId);

    // Shared ownership keeps the collaborators alive for as long as this repository exists.
    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
    std::shared_ptr<AvatarStore> _avatarCache;
};
