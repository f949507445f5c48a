/*
 * Forwards each user administration call to the API client with the global token, and turns
 * transfer objects into domain entities where the reply is more than plain ids or texts. A call
 * runs as one coroutine: fetch the token, await the client, map the reply. Only the avatar upload
 * has a second step, which fills the avatar cache. Nothing is caught here, so an exception from
 * the client reaches whoever awaits the task.
 */
#include "data/admin/root_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/mappers.h"
#include "data/tokens/auth_token_manager.h"

RootRepositoryImpl::RootRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens,
                                       std::shared_ptr<AvatarStore> avatarCache)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
    , _avatarCache(std::move(avatarCache))
{
}

// Asked for again on every request instead of being stored, so this class never holds on to an
// outdated token. The token manager is dereferenced, so it must not be null.
QString RootRepositoryImpl::_token() const { return RepositoryTokens::global(*_tokens); }

QCoro::Task<PaginatedUsers> RootRepositoryImpl::listUsers(int limit, int page, std::optional<QString> search,
                                                          std::optional<QString> sortBy,
                                                          std::optional<QString> sortOrder) {
    const UsersListPaginatedDto dto = co_await _client->listUsers(_token(), limit, page, search, sortBy, sortOrder);
    // The page size in the reply, dto.limit, is not passed on; the caller already knows the limit
    // it asked for.
    PaginatedUsers p;
    p.items = toDomainList(dto.users);
    p.page = dto.page;
    p.total = dto.total;
    p.totalPages = dto.totalPages;
    co_return p;
}

QCoro::Task<QStringList> RootRepositoryImpl::listUserIds(std::optional<QString> search) {
    co_return co_await _client->listUserIds(_token(), search);
}

QCoro::Task<User> RootRepositoryImpl::getUser(QString id) { co_return toDomain(co_await _client->getUser(_token(), id)); }

QCoro::Task<QString> RootRepositoryImpl::createUser(qint64 acl, QString email, QString language, QString name) {
    co_return co_await _client->createUser(_token(), acl, email, language, name);
}

QCoro::Task<QString> RootRepositoryImpl::updateUser(qint64 acl, QString email, QString id, QString name) {
    // The client takes name before id, while this method takes id before name. All are QString, so
    // a swapped pair would still compile.
    co_return co_await _client->updateUser(_token(), acl, email, name, id);
}

QCoro::Task<void> RootRepositoryImpl::blockUser(QString id) { co_await _client->blockUser(_token(), id); }
QCoro::Task<void> RootRepositoryImpl::unblockUser(QString id) { co_await _client->unblockUser(_token(), id); }
QCoro::Task<void> RootRepositoryImpl::deleteUser(QString id) { co_await _client->deleteUser(_token(), id); }

QCoro::Task<void> RootRepositoryImpl::blockUsersArray(QStringList ids) {
    co_await _client->blockUsersArray(_token(), ids);
}

QCoro::Task<void> RootRepositoryImpl::unblockUsersArray(QStringList ids) {
    co_await _client->unblockUsersArray(_token(), ids);
}

QCoro::Task<void> RootRepositoryImpl::deleteUsersArray(QStringList ids) {
    co_await _client->deleteUsersArray(_token(), ids);
}

QCoro::Task<void> RootRepositoryImpl::changePasswordAdmin(QString id, QString newPassword) {
    // Here too the order turns round: the client wants the new password first and the id last.
    co_await _client->changePasswordAdmin(_token(), newPassword, id);
}

QCoro::Task<UserAvatar> RootRepositoryImpl::uploadUserAvatar(QByteArray data, QString filename, QString id) {
    // The upload has to finish first, because the cache key is the avatar id found in the reply,
    // not the user id passed in. If it throws, the cache stays untouched.
    const UserAvatar avatar = toDomain(co_await _client->uploadUserAvatar(_token(), data, filename, id));
    // Awaited before returning, so the bytes have been handed to the cache by the time the caller
    // sees the avatar. A throw from here reaches the caller although the upload itself has
    // succeeded.
    co_await _avatarCache->put(avatar.id, data);
    co_return avatar;
}

QCoro::Task<void> RootRepositoryImpl::deleteUserAvatar(QString id) { co_await _client->deleteUserAvatar(_token(), id); }
