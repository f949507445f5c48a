/*
 * Declares the gRPC callback service through which administrators manage user accounts, with their
 * blocks, passwords and avatars. Each handler overrides one unary call and returns the reactor
 * that finishes it. The definitions all go through one helper that checks the sign-in and the role
 * and holds the state lock; a handler added here needs the same route, or it would run without
 * those checks. A call of the proto service that is not overridden is answered by the generated
 * base with UNIMPLEMENTED.
 */
#pragma once

#include "hosted_service.h"

#include "root.grpc.pb.h"

namespace testservice {

// RootService: the administration of every account (UserAccounts) by a
// caller holding the root or admin role bit.
class RootService final : public HostedService<morlan::RootService::CallbackService> {
public:
    // Takes the host by reference, so the service must not outlive it.
    explicit RootService(ServiceHost& host);

    grpc::ServerUnaryReactor* CreateUser(grpc::CallbackServerContext* ctx, const morlan::CreateUserRequest* request,
                                  morlan::UserIdResponse* response) override;
    grpc::ServerUnaryReactor* ListUsers(grpc::CallbackServerContext* ctx, const morlan::ListUsersRequest* request,
                                  morlan::UsersListResponse* response) override;
    grpc::ServerUnaryReactor* GetUser(grpc::CallbackServerContext* ctx, const morlan::GetUserRequest* request,
                                  morlan::UserResponse* response) override;
    // Overwrites all the fields it handles, so a client should start from the values GetUser
    // returned.
    grpc::ServerUnaryReactor* UpdateUser(grpc::CallbackServerContext* ctx, const morlan::UpdateUserRequest* request,
                                  morlan::UserIdResponse* response) override;
    grpc::ServerUnaryReactor* BlockUser(grpc::CallbackServerContext* ctx, const morlan::BlockUserRequest* request,
                                  morlan::UserIdResponse* response) override;
    grpc::ServerUnaryReactor* UnblockUser(grpc::CallbackServerContext* ctx, const morlan::UnblockUserRequest* request,
                                  morlan::UserIdResponse* response) override;
    grpc::ServerUnaryReactor* ChangePasswordAdmin(grpc::CallbackServerContext* ctx, const morlan::ChangePasswordAdminRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteUser(grpc::CallbackServerContext* ctx, const morlan::DeleteUserRequest* request,
                                  morlan::UserIdResponse* response) override;
    // The three array calls answer with a general message and no count, so a client that needs to
    // know the outcome for an id has to read the account again.
    grpc::ServerUnaryReactor* BlockUsersArray(grpc::CallbackServerContext* ctx, const morlan::UUIDArrayRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UnblockUsersArray(grpc::CallbackServerContext* ctx, const morlan::UUIDArrayRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteUsersArray(grpc::CallbackServerContext* ctx, const morlan::UUIDArrayRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ListUserIds(grpc::CallbackServerContext* ctx, const morlan::ListUserIdsRequest* request,
                                  morlan::UUIDArrayResponse* response) override;
    // The reply carries the id, type, size and name of the stored image, not its bytes.
    grpc::ServerUnaryReactor* UploadUserAvatar(grpc::CallbackServerContext* ctx, const morlan::UploadUserAvatarRequest* request,
                                  morlan::AvatarResponse* response) override;
    grpc::ServerUnaryReactor* DeleteUserAvatar(grpc::CallbackServerContext* ctx, const morlan::DeleteUserAvatarRequest* request,
                                  morlan::MessageResponse* response) override;
};

} // namespace testservice
