/*
 * Declares the administrator's view of user accounts: paged listing, single and batch changes,
 * passwords and avatars, all as awaitable tasks. The object keeps no user data of its own, only
 * shared handles to the client, the tokens and the avatar cache.
 */
#pragma once

#include "domain/account/avatar_store.h"
#include "domain/admin/root_repository.h"

#include <memory>

class ApiClient;
class AuthTokenManager;

// User administration over "authorizedClient" with the global token. An
// uploaded avatar goes into the avatar cache, so it shows without a download.
class RootRepositoryImpl : public RootRepository {
public:
    RootRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens,
                       std::shared_ptr<AvatarStore> avatarCache);

    // Arguments are taken by value because a coroutine keeps its own copies across suspension; a
    // reference could dangle once the caller's expression ends.
    QCoro::Task<PaginatedUsers> listUsers(int limit, int page, std::optional<QString> search,
                                          std::optional<QString> sortBy, std::optional<QString> sortOrder) override;
    QCoro::Task<QStringList> listUserIds(std::optional<QString> search) override;
    QCoro::Task<User> getUser(QString id) override;
    QCoro::Task<QString> createUser(qint64 acl, QString email, QString language, QString name) override;
    // Three of the parameters are plain texts, so the compiler cannot catch a mix-up: the order is
    // email, id, name.
    QCoro::Task<QString> updateUser(qint64 acl, QString email, QString id, QString name) override;
    QCoro::Task<void> blockUser(QString id) override;
    QCoro::Task<void> unblockUser(QString id) override;
    QCoro::Task<void> deleteUser(QString id) override;
    QCoro::Task<void> blockUsersArray(QStringList ids) override;
    QCoro::Task<void> unblockUsersArray(QStringList ids) override;
    QCoro::Task<void> deleteUsersArray(QStringList ids) override;
    QCoro::Task<void> changePasswordAdmin(QString id, QString newPassword) override;
    QCoro::Task<UserAvatar> uploadUserAvatar(QByteArray data, QString filename, QString id) override;
    QCoro::Task<void> deleteUserAvatar(QString id) override;

private:
    QString _token() const;

    // Running tasks reach these members through this, so the repository must outlive every task it
    // has started.
    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
    std::shared_ptr<AvatarStore> _avatarCache;
};
