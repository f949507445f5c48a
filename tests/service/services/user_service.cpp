#include "user_service.h"

#include "app_error.h"
#include "jwt_helper.h"
#include "service_host.h"
#include "user_service_state.h"

namespace testservice {

namespace {

grpc::Status userNotFound()
{
    return errorStatus(grpc::StatusCode::NOT_FOUND, "user not found",
                       AppError{.reason = "30001", .http = 404, .grpc = std::nullopt,
                                .messageEn = "User not found", .messageRu = "Пользователь не найден",
                                .detail = std::nullopt});
}

} // namespace

grpc::ServerUnaryReactor* UserService::GetCurrentUser(grpc::CallbackServerContext* ctx,
                                                      const morlan::GetCurrentUserRequest* request,
                                                      morlan::UserResponse* response)
{
    return m_host.serve(ctx, "/morlan.UserService/GetCurrentUser", request, response,
                        [this](const morlan::GetCurrentUserRequest&, morlan::UserResponse& out,
                               const RecordedCall& call) {
                            std::string userId;
                            if (grpc::Status auth = authenticate(m_host.state(), call, &userId); !auth.ok())
                                return auth;
                            return m_host.state().with<UserAccounts>([&](UserAccounts& accounts) {
                                const UserAccount* account = accounts.find(userId);
                                if (!account)
                                    return userNotFound();
                                *out.mutable_user() = account->user;
                                return grpc::Status::OK;
                            });
                        });
}

} // namespace testservice
