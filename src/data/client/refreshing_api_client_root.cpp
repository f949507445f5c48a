/*
 * Forwards the user administration calls to the ApiClient methods of the same names. Each method
 * here leaves its first QString unnamed, so a token passed by the caller is dropped, and hands
 * call() three things: its own name, the matching member pointer and the remaining arguments in
 * declared order. None of these methods is a coroutine; the task made by call() goes straight back
 * to the caller, which awaits it. They keep no state of their own and need no order among
 * themselves.
 */
#include "data/client/refreshing_api_client.h"

// RootService: every operation carries the global token.

QCoro::Task<UsersListPaginatedDto> RefreshingApiClient::listUsers(QString, int limit, int page,
                                                                  std::optional<QString> search,
                                                                  std::optional<QString> sortBy,
                                                                  std::optional<QString> sortOrder) {
    // limit goes before page: 50 and 2 mean fifty rows, second argument page 2. Both are int, so a
    // swap would still compile.
    return call(QStringLiteral("listUsers"), &ApiClient::listUsers, limit, page, search, sortBy, sortOrder);
}

QCoro::Task<QStringList> RefreshingApiClient::listUserIds(QString, std::optional<QString> search) {
    return call(QStringLiteral("listUserIds"), &ApiClient::listUserIds, search);
}

QCoro::Task<UserModel> RefreshingApiClient::getUser(QString, QString userId) {
    return call(QStringLiteral("getUser"), &ApiClient::getUser, userId);
}

QCoro::Task<QString> RefreshingApiClient::createUser(QString, qint64 acl, QString email, QString language,
                                                     QString name) {
    return call(QStringLiteral("createUser"), &ApiClient::createUser, acl, email, language, name);
}

QCoro::Task<QString> RefreshingApiClient::updateUser(QString, qint64 acl, QString email, QString name, QString userId) {
    return call(QStringLiteral("updateUser"), &ApiClient::updateUser, acl, email, name, userId);
}

QCoro::Task<void> RefreshingApiClient::blockUser(QString, QString userId) {
    return call(QStringLiteral("blockUser"), &ApiClient::blockUser, userId);
}

QCoro::Task<void> RefreshingApiClient::unblockUser(QString, QString userId) {
    return call(QStringLiteral("unblockUser"), &ApiClient::unblockUser, userId);
}

QCoro::Task<void> RefreshingApiClient::deleteUser(QString, QString userId) {
    return call(QStringLiteral("deleteUser"), &ApiClient::deleteUser, userId);
}

// The list goes on in a single call() as it came, so empty lists and duplicate ids are not
// filtered here.
QCoro::Task<void> RefreshingApiClient::blockUsersArray(QString, QStringList ids) {
    return call(QStringLiteral("blockUsersArray"), &ApiClient::blockUsersArray, ids);
}

QCoro::Task<void> RefreshingApiClient::unblockUsersArray(QString, QStringList ids) {
    return call(QStringLiteral("unblockUsersArray"), &ApiClient::unblockUsersArray, ids);
}

QCoro::Task<void> RefreshingApiClient::deleteUsersArray(QString, QStringList ids) {
    return call(QStringLiteral("deleteUsersArray"), &ApiClient::deleteUsersArray, ids);
}

// The password stands before the id. Both are QString, so reversed arguments would compile and
// send the password as the user id.
QCoro::Task<void> RefreshingApiClient::changePasswordAdmin(QString, QString newPassword, QString userId) {
    return call(QStringLiteral("changePasswordAdmin"), &ApiClient::changePasswordAdmin, newPassword, userId);
}

QCoro::Task<AvatarModel> RefreshingApiClient::uploadUserAvatar(QString, QByteArray data, QString filename,
                                                               QString userId) {
    // The by-value parameters may be destroyed as soon as this plain function returns, while the
    // task is still pending, so call() must not hold references to them.
    return call(QStringLiteral("uploadUserAvatar"), &ApiClient::uploadUserAvatar, data, filename, userId);
}

QCoro::Task<void> RefreshingApiClient::deleteUserAvatar(QString, QString userId) {
    return call(QStringLiteral("deleteUserAvatar"), &ApiClient::deleteUserAvatar, userId);
}
