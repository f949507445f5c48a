/*
 * Runs the signed-in user's account calls with the global access token and keeps avatar images in
 * a shared store. The token is read from the manager for each request, so nothing here holds on to
 * an old one. An upload fills the store, and a download goes through it, with _fetchAvatar as the
 * way to the service.
 */
#include "data/account/user_repository_impl.h"

#include "data/client/api_client.h"
#include "data/mappers.h"
#include "data/account/repository_tokens.h"
#include "data/tokens/auth_token_manager.h"

UserRepositoryImpl::UserRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens,
                                       std::shared_ptr<AvatarStore> avatarCache)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
    , _avatarCache(std::move(avatarCache))
{
}

// Throws StateException when nobody is signed in, so the request is not sent.
QString UserRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

QCoro::Task<User> UserRepositoryImpl::getCurrentUser() {
    co_return toDomain(co_await _client->getCurrentUser(_token()));
}

QCoro::Task<User> UserRepositoryImpl::updateName(QString name) {
    co_await _client->updateName(_token(), name);
    // The user is read again for the result, with the token fetched anew because it may have
    // changed during the first call.
    co_return toDomain(co_await _client->getCurrentUser(_token()));
}

QCoro::Task<void> UserRepositoryImpl::changePassword(QString confirmPassword, QString newPassword,
                                                     QString oldPassword) {
    co_await _client->changePassword(_token(), confirmPassword, newPassword, oldPassword);
}

QCoro::Task<void> UserRepositoryImpl::blockSelf() {
    co_await _client->blockSelf(_token());
}

QCoro::Task<UserAvatar> UserRepositoryImpl::uploadAvatar(QByteArray data, QString filename) {
    const UserAvatar avatar = toDomain(co_await _client->uploadAvatar(_token(), data, filename));
    // Stored under the id the service assigned, and only after the upload succeeded.
    co_await _avatarCache->put(avatar.id, data);
    co_return avatar;
}

QCoro::Task<void> UserRepositoryImpl::deleteAvatar() {
    co_await _client->deleteAvatar(_token());
}

QCoro::Task<QByteArray> UserRepositoryImpl::downloadAvatar(std::optional<QString> avatarId,
                                                           std::optional<QString> userId) {
    // Named apart from the co_await: a lambda temporary inside a co_await
    // expression is destroyed twice by GCC 12.
    AvatarStore::Fetch fetch = [this, userId]() { return _fetchAvatar(userId); };
    co_return co_await _avatarCache->getOrFetch(avatarId, std::move(fetch));
}

QCoro::Task<QByteArray> UserRepositoryImpl::_fetchAvatar(std::optional<QString> userId) {
    const AvatarContentDto content = co_await _client->downloadAvatar(_token(), userId);
    co_return content.data;
}
