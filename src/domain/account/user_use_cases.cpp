/*
 * Passes each account request to the shared repository and awaits its task inside a coroutine of
 * its own, so an exception from the repository reaches the caller through this coroutine's task.
 * Arguments and results go through unchanged.
 */
#include "domain/account/user_use_cases.h"

UserUseCases::UserUseCases(std::shared_ptr<UserRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<User> UserUseCases::getCurrentUser()
{
    co_return co_await _repository->getCurrentUser();
}

QCoro::Task<User> UserUseCases::updateName(QString name)
{
    co_return co_await _repository->updateName(name);
}

// All three arguments are QString, so a swapped pair still compiles; the confirmation comes first
// and the old password last.
QCoro::Task<void> UserUseCases::changePassword(QString confirmPassword, QString newPassword, QString oldPassword)
{
    co_await _repository->changePassword(confirmPassword, newPassword, oldPassword);
}

QCoro::Task<void> UserUseCases::blockSelf()
{
    co_await _repository->blockSelf();
}

QCoro::Task<UserAvatar> UserUseCases::uploadAvatar(QByteArray data, QString filename)
{
    co_return co_await _repository->uploadAvatar(data, filename);
}

QCoro::Task<void> UserUseCases::deleteAvatar()
{
    co_await _repository->deleteAvatar();
}

QCoro::Task<QByteArray> UserUseCases::downloadAvatar(std::optional<QString> avatarId, std::optional<QString> userId)
{
    co_return co_await _repository->downloadAvatar(avatarId, userId);
}
