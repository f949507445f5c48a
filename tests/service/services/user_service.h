/*
 * Declares the account calls in gRPC's callback style. The object stores no accounts; they live in
 * the host's state, shared with the other services that use them. Of these methods only
 * DownloadAvatar looks at a user id in its request.
 */
#pragma once

#include "hosted_service.h"

#include "user.grpc.pb.h"

namespace testservice {

// UserService: the signed-in user's own account, found by the access token
// the call carries (see jwt_helper.h).
class UserService final : public HostedService<morlan::UserService::CallbackService> {
public:
    explicit UserService(ServiceHost& host);

    grpc::ServerUnaryReactor* GetCurrentUser(grpc::CallbackServerContext* ctx,
                                             const morlan::GetCurrentUserRequest* request,
                                             morlan::UserResponse* response) override;
    grpc::ServerUnaryReactor* UpdateName(grpc::CallbackServerContext* ctx, const morlan::UpdateNameRequest* request,
                                         morlan::MessageResponse* response) override;
    // Also ends the account's sessions.
    grpc::ServerUnaryReactor* BlockSelf(grpc::CallbackServerContext* ctx, const morlan::BlockSelfRequest* request,
                                        morlan::MessageResponse* response) override;
    // The old password is compared only if the account already has one.
    grpc::ServerUnaryReactor* ChangePassword(grpc::CallbackServerContext* ctx,
                                             const morlan::ChangePasswordRequest* request,
                                             morlan::MessageResponse* response) override;
    // The id in the response is a hash of the image, so equal images get equal ids.
    grpc::ServerUnaryReactor* UploadAvatar(grpc::CallbackServerContext* ctx,
                                           const morlan::UploadAvatarRequest* request,
                                           morlan::AvatarResponse* response) override;
    // Removes the account's reference to the image, not the stored image.
    grpc::ServerUnaryReactor* DeleteAvatar(grpc::CallbackServerContext* ctx,
                                           const morlan::DeleteAvatarRequest* request,
                                           morlan::MessageResponse* response) override;
    // An empty user id means the caller's own avatar; an account without one gives a not-found
    // error.
    grpc::ServerUnaryReactor* DownloadAvatar(grpc::CallbackServerContext* ctx,
                                             const morlan::DownloadAvatarRequest* request,
                                             morlan::AvatarContentResponse* response) override;
};

} // namespace testservice
