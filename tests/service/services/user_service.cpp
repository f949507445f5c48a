/*
 * Answers the calls a signed-in user makes about an account: reading it, renaming, blocking,
 * changing the password and handling the avatar. Each method passes a handler to the host, and the
 * handler runs through withOwnAccount, which finds the stored account and holds the state's lock
 * meanwhile. Handlers finish their checks before they write to the account in place, so an error
 * leaves it unchanged, and every change is followed by touch. Image bytes are kept apart in
 * AvatarFiles under their hash; the account holds only that key.
 */
#include "user_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "auth_sessions.h"
#include "avatar_files_state.h"
#include "image_type.h"
#include "jwt_helper.h"
#include "service_host.h"
#include "user_service_state.h"
#include "service_text.h"
#include "user_errors.h"

#include <google/protobuf/util/time_util.h>


namespace testservice {

namespace {

// Runs `body` with the signed-in account under the state's lock.
template <typename Body>
grpc::Status withOwnAccount(ServiceState& state, const RecordedCall& call, Body body)
{
    // asSignedIn supplies the user id, so the bodies below take the account from the call itself
    // and not from a request field.
    return asSignedIn(state, call, [&](const std::string& userId) {
        // Taken before the lookup and held until `body` has returned, so the account pointer stays
        // good for as long as `body` uses it.
        auto lock = state.lock();
        // A signed-in id may have no account behind it; that ends here, and a body can rely on a
        // real account.
        UserAccount* account = state.get<UserAccounts>(lock).find(userId);
        if (!account)
            return userNotFound();
        // The lock is passed on so that a body can reach further states, such as AvatarFiles,
        // under the same hold.
        return body(*account, lock);
    });
}

} // namespace

UserService::UserService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeUserService(ServiceHost& host)
{
    return std::make_unique<UserService>(host);
}

grpc::ServerUnaryReactor* UserService::GetCurrentUser(grpc::CallbackServerContext* ctx,
                                                      const morlan::GetCurrentUserRequest* request,
                                                      morlan::UserResponse* response)
{
    return m_host.serve(ctx, "/morlan.UserService/GetCurrentUser", request, response,
                        [this](const morlan::GetCurrentUserRequest&, morlan::UserResponse& out,
                               const RecordedCall& call) {
                            // Only the morlan::User part is copied. The password sits next to it
                            // in UserAccount and so stays out of the answer.
                            return withOwnAccount(m_host.state(), call, [&](UserAccount& account, auto&) {
                                *out.mutable_user() = account.user;
                                return grpc::Status::OK;
                            });
                        });
}

grpc::ServerUnaryReactor* UserService::UpdateName(grpc::CallbackServerContext* ctx,
                                                  const morlan::UpdateNameRequest* request,
                                                  morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.UserService/UpdateName", request, response,
                        [this](const morlan::UpdateNameRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withOwnAccount(m_host.state(), call, [&](UserAccount& account, auto&) {
                                // npos comes back both for an empty name and for one made only of
                                // spaces and tabs. The name is tested but not trimmed: " Ann " is
                                // accepted and stored with its spaces.
                                if (in.name().find_first_not_of(" \t") == std::string::npos)
                                    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "21040",
                                                        "The name must not be empty", "Имя не может быть пустым");
                                account.user.set_name(in.name());
                                touch(account.user);
                                out.set_message("Name changed");
                                return grpc::Status::OK;
                            });
                        });
}

// Blocks the caller's own account and ends its sessions in the same call.
grpc::ServerUnaryReactor* UserService::BlockSelf(grpc::CallbackServerContext* ctx,
                                                 const morlan::BlockSelfRequest* request,
                                                 morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.UserService/BlockSelf", request, response,
                        [this](const morlan::BlockSelfRequest&, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withOwnAccount(m_host.state(), call, [&](UserAccount& account, auto&) {
                                // The flag and blockedat are set together. Running this again on a
                                // blocked account moves blockedat to the newer time.
                                account.user.set_blocked(true);
                                *account.user.mutable_blockedat() =
                                    google::protobuf::util::TimeUtil::GetCurrentTime();
                                touch(account.user);
                                // Setting the flag changes just the account record; the sessions
                                // need this call of their own.
                                endSessionsOf(m_host.state(), account.user.id());
                                out.set_message("Account blocked");
                                return grpc::Status::OK;
                            });
                        });
}

// The checks run in a fixed order and the first that fails picks the error code: old password
// (21020), confirmation (21021), length (21002). A new password of five characters with a
// different confirmation therefore gets 21021.
grpc::ServerUnaryReactor* UserService::ChangePassword(grpc::CallbackServerContext* ctx,
                                                      const morlan::ChangePasswordRequest* request,
                                                      morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.UserService/ChangePassword", request, response,
                        [this](const morlan::ChangePasswordRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withOwnAccount(m_host.state(), call, [&](UserAccount& account, auto&) {
                                // An account made by OAuth sets its first password without an old one.
                                if (!account.password.empty() && account.password != in.oldpassword())
                                    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "21020",
                                                        "The current password is wrong", "Неверный текущий пароль");
                                if (in.newpassword() != in.confirmpassword())
                                    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "21021",
                                                        "The passwords do not match", "Пароли не совпадают");
                                // size() counts bytes, not characters. In UTF-8 eight Latin
                                // letters or four Cyrillic ones make 8 and pass.
                                if (in.newpassword().size() < 8)
                                    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "21002",
                                                        "The password is too short", "Пароль слишком короткий");
                                // password and haspassword must change together: clients see only
                                // the flag, while the check of the old password above looks at the
                                // stored string.
                                account.password = in.newpassword();
                                account.user.set_haspassword(true);
                                touch(account.user);
                                out.set_message("Password changed");
                                return grpc::Status::OK;
                            });
                        });
}

// Stores the image and points the account at it. Size is checked before type, so a file that is
// too large gets 21041 even if it is not an image.
grpc::ServerUnaryReactor* UserService::UploadAvatar(grpc::CallbackServerContext* ctx,
                                                    const morlan::UploadAvatarRequest* request,
                                                    morlan::AvatarResponse* response)
{
    return m_host.serve(
        ctx, "/morlan.UserService/UploadAvatar", request, response,
        [this](const morlan::UploadAvatarRequest& in, morlan::AvatarResponse& out, const RecordedCall& call) {
            return withOwnAccount(m_host.state(), call, [&](UserAccount& account, auto& lock) {
                // A second state fetched with the lock already held, so the file and the account's
                // reference to it change under one hold.
                auto& files = m_host.state().get<AvatarFiles>(lock);
                // A file of exactly maxBytes is still accepted.
                if (in.data().size() > files.maxBytes)
                    return appErrorStatus(grpc::StatusCode::RESOURCE_EXHAUSTED, 413, "21041", "The image is too large",
                                        "Изображение слишком большое");
                // The type is worked out from the bytes, not from the file name; an empty result
                // means none of the accepted formats matched.
                const std::string type = imageType(in.data());
                if (type.empty())
                    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "21042",
                                        "The file is not a PNG, JPEG or WebP image",
                                        "Файл не является изображением PNG, JPEG или WebP");
                // The id is the hash of the content, so the same image has the same id for every
                // user and is stored once. Uploading it again replaces the entry, which then
                // carries the latest file name.
                const std::string id = sha256Hex(in.data());
                files.byId[id] = AvatarFile{in.data(), type, in.filename()};
                // The entry of the previous avatar stays in the map. Another account may point at
                // the same hash, so it cannot be erased here without looking at the others.
                account.user.set_avatarid(id);
                touch(account.user);
                out.set_id(id);
                out.set_contenttype(type);
                out.set_size(static_cast<std::int64_t>(in.data().size()));
                out.set_filename(in.filename());
                return grpc::Status::OK;
            });
        });
}

// Clears only the account's reference; the image stays in AvatarFiles, where other accounts may
// share it. An account without an avatar gets the same OK answer.
grpc::ServerUnaryReactor* UserService::DeleteAvatar(grpc::CallbackServerContext* ctx,
                                                    const morlan::DeleteAvatarRequest* request,
                                                    morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.UserService/DeleteAvatar", request, response,
                        [this](const morlan::DeleteAvatarRequest&, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withOwnAccount(m_host.state(), call, [&](UserAccount& account, auto&) {
                                account.user.set_avatarid("");
                                touch(account.user);
                                out.set_message("Avatar removed");
                                return grpc::Status::OK;
                            });
                        });
}

// Returns the caller's avatar when userid is empty, otherwise that of the named account, which any
// signed-in user may ask for.
grpc::ServerUnaryReactor* UserService::DownloadAvatar(grpc::CallbackServerContext* ctx,
                                                      const morlan::DownloadAvatarRequest* request,
                                                      morlan::AvatarContentResponse* response)
{
    return m_host.serve(
        ctx, "/morlan.UserService/DownloadAvatar", request, response,
        [this](const morlan::DownloadAvatarRequest& in, morlan::AvatarContentResponse& out, const RecordedCall& call) {
            return withOwnAccount(m_host.state(), call, [&](UserAccount& own, auto& lock) {
                // A pointer, so that it can be turned to another account below while `own` stays
                // the default.
                const UserAccount* account = &own;
                if (!in.userid().empty()) {
                    // Looked up under the lock withOwnAccount already holds, which keeps this
                    // account in place as well.
                    account = m_host.state().get<UserAccounts>(lock).find(in.userid());
                    if (!account)
                        return userNotFound();
                }
                auto& files = m_host.state().get<AvatarFiles>(lock).byId;
                const auto file = files.find(account->user.avatarid());
                // An empty avatarid and an id with no stored file get the same answer. The empty
                // id is tested by itself, so the result does not depend on what the map holds
                // under an empty key.
                if (account->user.avatarid().empty() || file == files.end())
                    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "30010", "The user has no avatar",
                                        "У пользователя нет аватара");
                out.set_contenttype(file->second.contentType);
                out.set_filename(file->second.filename);
                out.set_data(file->second.data);
                return grpc::Status::OK;
            });
        });
}

} // namespace testservice
