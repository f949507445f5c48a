/*
 * Relays the operations on the signed-in user's own account to ApiClient by way of call(), with
 * the token argument ignored throughout.
 */
#include "data/client/refreshing_api_client.h"

// UserService: every operation carries the global token.

QCoro::Task<UserModel> RefreshingApiClient::getCurrentUser(QString) {
    return call(QStringLiteral("getCurrentUser"), &ApiClient::getCurrentUser);
}

QCoro::Task<void> RefreshingApiClient::updateName(QString, QString name) {
    return call(QStringLiteral("updateName"), &ApiClient::updateName, name);
}

// The order is confirmation, new, old. All three are QString, so a caller using the more usual
// old-then-new order would compile and send the wrong values. The confirmation is not compared
// with the new password here.
QCoro::Task<void> RefreshingApiClient::changePassword(QString, QString confirmPassword, QString newPassword,
                                                      QString oldPassword) {
    return call(QStringLiteral("changePassword"), &ApiClient::changePassword, confirmPassword, newPassword,
                oldPassword);
}

QCoro::Task<void> RefreshingApiClient::blockSelf(QString) {
    return call(QStringLiteral("blockSelf"), &ApiClient::blockSelf);
}

QCoro::Task<AvatarModel> RefreshingApiClient::uploadAvatar(QString, QByteArray data, QString filename) {
    return call(QStringLiteral("uploadAvatar"), &ApiClient::uploadAvatar, data, filename);
}

QCoro::Task<void> RefreshingApiClient::deleteAvatar(QString) {
    return call(QStringLiteral("deleteAvatar"), &ApiClient::deleteAvatar);
}

// An unset userId is forwarded as an unset optional; no id is filled in at this layer.
QCoro::Task<AvatarContentDto> RefreshingApiClient::downloadAvatar(QString, std::optional<QString> userId) {
    return call(QStringLiteral("downloadAvatar"), &ApiClient::downloadAvatar, userId);
}
