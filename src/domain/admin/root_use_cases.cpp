/*
 * Hands the repository's own task straight back to the caller. These methods are ordinary
 * functions, not coroutines, so they add no coroutine frame and have no point at which they
 * resume. To do work after the repository answers, a method would first have to become a coroutine
 * with co_await and co_return.
 */
#include "domain/admin/root_use_cases.h"

// Plain forwards, except toggleBlock, the one entry for blocking a single account.

RootUseCases::RootUseCases(std::shared_ptr<RootRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedUsers> RootUseCases::listUsers(int limit, int page, std::optional<QString> search)
{
    // With three arguments passed, sortBy and sortOrder take the nullopt defaults declared in
    // RootRepository, so callers of this class cannot choose a sort order.
    return _repository->listUsers(limit, page, search);
}

QCoro::Task<QStringList> RootUseCases::listUserIds(std::optional<QString> search)
{
    return _repository->listUserIds(search);
}

QCoro::Task<User> RootUseCases::getUser(QString id) { return _repository->getUser(id); }

QCoro::Task<QString> RootUseCases::createUser(qint64 acl, QString email, QString language, QString name)
{
    return _repository->createUser(acl, email, language, name);
}

QCoro::Task<QString> RootUseCases::updateUser(qint64 acl, QString email, QString id, QString name)
{
    // Keep this argument order: email, id and name share one type, so the compiler would accept
    // any mix of them.
    return _repository->updateUser(acl, email, id, name);
}

QCoro::Task<void> RootUseCases::toggleBlock(bool block, QString id)
{
    // Only the chosen branch is evaluated, so exactly one request is made: true calls blockUser,
    // false calls unblockUser. The current state of the account is not read first.
    return block ? _repository->blockUser(id) : _repository->unblockUser(id);
}

QCoro::Task<void> RootUseCases::deleteUser(QString id) { return _repository->deleteUser(id); }
QCoro::Task<void> RootUseCases::blockUsersArray(QStringList ids) { return _repository->blockUsersArray(ids); }
QCoro::Task<void> RootUseCases::unblockUsersArray(QStringList ids) { return _repository->unblockUsersArray(ids); }
QCoro::Task<void> RootUseCases::deleteUsersArray(QStringList ids) { return _repository->deleteUsersArray(ids); }

QCoro::Task<void> RootUseCases::changePasswordAdmin(QString id, QString newPassword)
{
    return _repository->changePasswordAdmin(id, newPassword);
}

QCoro::Task<UserAvatar> RootUseCases::uploadUserAvatar(QByteArray data, QString filename, QString id)
{
    return _repository->uploadUserAvatar(data, filename, id);
}

QCoro::Task<void> RootUseCases::deleteUserAvatar(QString id) { return _repository->deleteUserAvatar(id); }
