/*
 * Lets a user read and change their own account through UserService. Apart from downloadAvatar,
 * the requests carry no user id, so the token is what ties a call to an account. updateName and
 * changePassword return nothing, so a caller that displays the profile reads it again with
 * getCurrentUser.
 */
#include "data/client/grpc_api_client_impl.h"

#include "user.grpc.pb.h"

QCoro::Task<UserModel> GrpcApiClient::getCurrentUser(QString token) {
    const auto reply = co_await _callRpc<morlan::UserResponse>(
        QStringLiteral("UserService.GetCurrentUser"), morlan::GetCurrentUserRequest(),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(user, GetCurrentUser));
    co_return UserModel::fromProto(reply);
}

// The option makers capture the token by reference: it outlives the call,
// and a lambda temporary with captured objects inside a co_await expression
// is destroyed twice by GCC 12.
QCoro::Task<void> GrpcApiClient::updateName(QString token, QString name) {
    // Only the name can be changed this way; email and acl are fields of the administrative
    // updateUser.
    morlan::UpdateNameRequest request;
    request.set_name(name.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("UserService.UpdateName"), std::move(request),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(user, UpdateName));
}

QCoro::Task<void> GrpcApiClient::changePassword(QString token, QString confirmPassword, QString newPassword,
                                                QString oldPassword) {
    // The signature orders the passwords confirm, new, old, while the request is filled old, new,
    // confirm. All three are QString, so the compiler cannot catch a mix-up. The new password and
    // its confirmation are both sent, without a comparison at this point.
    morlan::ChangePasswordRequest request;
    request.set_oldpassword(oldPassword.toStdString());
    request.set_newpassword(newPassword.toStdString());
    request.set_confirmpassword(confirmPassword.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("UserService.ChangePassword"), std::move(request),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(user, ChangePassword));
}

// Takes no user id, in contrast to blockUser, and its request is an empty message. The reply's
// text is dropped.
QCoro::Task<void> GrpcApiClient::blockSelf(QString token) {
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("UserService.BlockSelf"), morlan::BlockSelfRequest(),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(user, BlockSelf));
}

QCoro::Task<AvatarModel> GrpcApiClient::uploadAvatar(QString token, QByteArray data, QString filename) {
    morlan::UploadAvatarRequest request;
    request.set_data(data.constData(), size_t(data.size()));
    request.set_filename(filename.toStdString());
    // Avatar bytes travel with the file options in both directions, here and in downloadAvatar;
    // deleteAvatar moves no bytes and uses the ordinary ones.
    const auto reply = co_await _callRpc<morlan::AvatarResponse>(
        QStringLiteral("UserService.UploadAvatar"), std::move(request),
        [this, &token] { return _authFileOptions(token); }, MORLAN_GRPC_CALL(user, UploadAvatar));
    co_return AvatarModel::fromProto(reply);
}

QCoro::Task<void> GrpcApiClient::deleteAvatar(QString token) {
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("UserService.DeleteAvatar"),
                                               morlan::DeleteAvatarRequest(),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(user, DeleteAvatar));
}

// The one call here that can name another user. Without a userId the field is sent empty.
QCoro::Task<AvatarContentDto> GrpcApiClient::downloadAvatar(QString token, std::optional<QString> userId) {
    morlan::DownloadAvatarRequest request;
    // The setter needs a plain string, so the optional is resolved first; dereferencing it
    // unconditionally would be undefined behaviour when no id is given.
    request.set_userid(userId ? userId->toStdString() : std::string());
    const auto reply = co_await _callRpc<morlan::AvatarContentResponse>(
        QStringLiteral("UserService.DownloadAvatar"), std::move(request),
        [this, &token] { return _authFileOptions(token); }, MORLAN_GRPC_CALL(user, DownloadAvatar));
    co_return AvatarContentDto::fromProto(reply);
}
