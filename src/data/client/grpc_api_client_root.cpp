/*
 * Sends administrative user-account requests to RootService and turns the replies into the
 * application's own models. Each method is a coroutine that builds a protobuf request, hands it to
 * _callRpc with a callable that makes the call options, and converts or drops the reply once the
 * await resumes. Parameters are taken by value, so they live in the coroutine frame across the
 * suspension and the lambdas can refer to token there. The client must outlive the task, since the
 * lambdas capture this. No state is kept between calls, so the caller passes the token every time.
 */
#include "data/client/grpc_api_client_impl.h"
#include "data/client/grpc_api_client_common_forms.h"

#include "root.grpc.pb.h"

#include "core/errors/app_error_locale.h"
#include "data/dto_lists.h"

// RootService: the administration of user accounts.

QCoro::Task<UsersListPaginatedDto> GrpcApiClient::listUsers(QString token, int limit, int page,
                                                            std::optional<QString> search,
                                                            std::optional<QString> sortBy,
                                                            std::optional<QString> sortOrder) {
    // The signature takes limit before page and both are plain integers, so swapped arguments
    // still compile: listUsers(token, 20, 3, ...) asks for page 3 with a limit of 20. Both numbers
    // go out as given.
    morlan::ListUsersRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    // The RPC is named twice, once as text and once as a macro argument, and the compiler does not
    // compare the two, so rename them together. The request is moved into the call and must not be
    // read afterwards.
    const auto reply = co_await _callRpc<morlan::UsersListResponse>(
        QStringLiteral("RootService.ListUsers"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(root, ListUsers));
    co_return UsersListPaginatedDto::fromProto(reply);
}

// Takes a search text like listUsers but has no paging fields, so the ids in the reply come back
// as one list.
QCoro::Task<QStringList> GrpcApiClient::listUserIds(QString token, std::optional<QString> search) {
    morlan::ListUserIdsRequest request;
    request.set_search(grpc_convert::text(search));
    const auto reply = co_await _callRpc<morlan::UUIDArrayResponse>(
        QStringLiteral("RootService.ListUserIds"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(root, ListUserIds));
    co_return DtoLists::stringList(reply.ids());
}

// Converts the nested user message, while getCurrentUser gets the same reply type and converts it
// whole. If the reply carries no user, protobuf's reply.user() yields a default instance rather
// than null, so the model is built from default fields.
QCoro::Task<UserModel> GrpcApiClient::getUser(QString token, QString userId) {
    morlan::GetUserRequest request;
    request.set_id(userId.toStdString());
    const auto reply = co_await _callRpc<morlan::UserResponse>(
        QStringLiteral("RootService.GetUser"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(root, GetUser));
    co_return UserModel::fromProtoUser(reply.user());
}

// Returns just the new id from the reply; a caller that needs the full record follows with
// getUser. The strings run email, language, name here but email, name, userId in updateUser, so a
// call copied from one to the other compiles with its values misplaced.
QCoro::Task<QString> GrpcApiClient::createUser(QString token, qint64 acl, QString email, QString language,
                                               QString name) {
    morlan::CreateUserRequest request;
    request.set_email(email.toStdString());
    request.set_name(name.toStdString());
    request.set_acl(acl);
    // The service receives the normalised locale, not the caller's raw text.
    request.set_language(normalizeAppErrorLocale(language).toStdString());
    const auto reply = co_await _callRpc<morlan::UserIdResponse>(
        QStringLiteral("RootService.CreateUser"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(root, CreateUser));
    co_return QString::fromStdString(reply.id());
}

// Email, name and acl travel together and nothing marks one as unchanged, so a caller editing one
// of them must also supply the current values of the other two. The language cannot be changed
// through this request.
QCoro::Task<QString> GrpcApiClient::updateUser(QString token, qint64 acl, QString email, QString name,
                                               QString userId) {
    morlan::UpdateUserRequest request;
    request.set_id(userId.toStdString());
    request.set_email(email.toStdString());
    request.set_name(name.toStdString());
    request.set_acl(acl);
    const auto reply = co_await _callRpc<morlan::UserIdResponse>(
        QStringLiteral("RootService.UpdateUser"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(root, UpdateUser));
    co_return QString::fromStdString(reply.id());
}

// The reply holds a user id, but it is dropped: the caller gets the completion of the task and no
// value. unblockUser and deleteUser follow the same pattern.
QCoro::Task<void> GrpcApiClient::blockUser(QString token, QString userId) {
    morlan::BlockUserRequest request;
    request.set_id(userId.toStdString());
    co_await _callRpc<morlan::UserIdResponse>(QStringLiteral("RootService.BlockUser"), std::move(request),
                                              [this, &token] { return _authOptions(token); },
                                              MORLAN_GRPC_CALL(root, BlockUser));
}

QCoro::Task<void> GrpcApiClient::unblockUser(QString token, QString userId) {
    morlan::UnblockUserRequest request;
    request.set_id(userId.toStdString());
    co_await _callRpc<morlan::UserIdResponse>(QStringLiteral("RootService.UnblockUser"), std::move(request),
                                              [this, &token] { return _authOptions(token); },
                                              MORLAN_GRPC_CALL(root, UnblockUser));
}

QCoro::Task<void> GrpcApiClient::deleteUser(QString token, QString userId) {
    morlan::DeleteUserRequest request;
    request.set_id(userId.toStdString());
    co_await _callRpc<morlan::UserIdResponse>(QStringLiteral("RootService.DeleteUser"), std::move(request),
                                              [this, &token] { return _authOptions(token); },
                                              MORLAN_GRPC_CALL(root, DeleteUser));
}

// One request carries the whole id list and the single reply is dropped, so no outcome per user
// reaches the caller. An empty list is not short-circuited here. The unblock and delete variants
// below behave alike.
QCoro::Task<void> GrpcApiClient::blockUsersArray(QString token, QStringList ids) {
    co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("RootService.BlockUsersArray"), grpc_convert::idsRequest(ids),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(root, BlockUsersArray));
}

QCoro::Task<void> GrpcApiClient::unblockUsersArray(QString token, QStringList ids) {
    co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("RootService.UnblockUsersArray"), grpc_convert::idsRequest(ids),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(root, UnblockUsersArray));
}

QCoro::Task<void> GrpcApiClient::deleteUsersArray(QString token, QStringList ids) {
    co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("RootService.DeleteUsersArray"), grpc_convert::idsRequest(ids),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(root, DeleteUsersArray));
}

// The request's log form masks the password (_requestLogPayload).
QCoro::Task<void> GrpcApiClient::changePasswordAdmin(QString token, QString newPassword, QString userId) {
    // newPassword comes before userId in the signature and both are QString, so keep the order in
    // mind at call sites. Unlike changePassword, this request names its target user and carries no
    // old password.
    morlan::ChangePasswordAdminRequest request;
    request.set_id(userId.toStdString());
    request.set_newpassword(newPassword.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("RootService.ChangePasswordAdmin"), std::move(request),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(root, ChangePasswordAdmin));
}

QCoro::Task<AvatarModel> GrpcApiClient::uploadUserAvatar(QString token, QByteArray data, QString filename,
                                                         QString userId) {
    morlan::UploadUserAvatarRequest request;
    request.set_id(userId.toStdString());
    request.set_filename(filename.toStdString());
    // The explicit length keeps zero bytes inside the image. With the three bytes 41 00 42 the
    // size is 3 and all are sent, whereas a bare pointer would be read as a C string and stop
    // after the first.
    request.set_data(data.constData(), size_t(data.size()));
    // The upload takes its options from _authFileOptions; the other calls to this service use
    // _authOptions.
    const auto reply = co_await _callRpc<morlan::AvatarResponse>(
        QStringLiteral("RootService.UploadUserAvatar"), std::move(request),
        [this, &token] { return _authFileOptions(token); }, MORLAN_GRPC_CALL(root, UploadUserAvatar));
    co_return AvatarModel::fromProto(reply);
}

QCoro::Task<void> GrpcApiClient::deleteUserAvatar(QString token, QString userId) {
    morlan::DeleteUserAvatarRequest request;
    request.set_id(userId.toStdString());
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("RootService.DeleteUserAvatar"), std::move(request),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(root, DeleteUserAvatar));
}
