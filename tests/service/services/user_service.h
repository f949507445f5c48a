#pragma once

#include "user.grpc.pb.h"

namespace testservice {

class ServiceHost;

// UserService: the signed-in user's own account, found by the access token
// the call carries (see jwt_helper.h).
class UserService final : public morlan::UserService::CallbackService {
public:
    explicit UserService(ServiceHost& host)
        : m_host(host)
    {
    }

    grpc::ServerUnaryReactor* GetCurrentUser(grpc::CallbackServerContext* ctx,
                                             const morlan::GetCurrentUserRequest* request,
                                             morlan::UserResponse* response) override;

private:
    ServiceHost& m_host;
};

} // namespace testservice
