/*
 * Declares the RPC handlers of a gRPC service for sign-in and accounts, written for the callback
 * API on top of the generated CallbackService base. The handlers share one shape: gRPC passes the
 * call context, the request and an empty response, and takes back a reactor whose Finish ends the
 * call. The request and response belong to gRPC and stay valid until that reactor is done, so a
 * handler must not free them or keep them for longer. gRPC may run several handlers at once on its
 * own threads, so data they share needs a lock.
 */
#pragma once

#include "hosted_service.h"

#include "auth.grpc.pb.h"

namespace testservice {

// AuthService: accounts with passwords (UserAccounts), token pairs with
// expiry and rotation of the refresh token, e-mail verification and
// password-reset codes (AuthState.mails), OAuth against faked providers.
class AuthService final : public HostedService<morlan::AuthService::CallbackService> {
public:
    // Being explicit, it keeps a ServiceHost from being converted silently where an AuthService is
    // expected.
    explicit AuthService(ServiceHost& host);

    // The response has to be filled before the reactor finishes with an OK status, because that is
    // when gRPC sends it. The override keyword makes a signature that drifts from the generated
    // method a compile error instead of an RPC that answers UNIMPLEMENTED.
    grpc::ServerUnaryReactor* Login(grpc::CallbackServerContext* ctx, const morlan::LoginRequest* request,
                                    morlan::TokenPairResponse* response) override;
    grpc::ServerUnaryReactor* Register(grpc::CallbackServerContext* ctx, const morlan::RegisterRequest* request,
                                       morlan::UserIdResponse* response) override;
    grpc::ServerUnaryReactor* RefreshToken(grpc::CallbackServerContext* ctx,
                                           const morlan::RefreshTokenRequest* request,
                                           morlan::TokenPairResponse* response) override;
    grpc::ServerUnaryReactor* VerifyEmail(grpc::CallbackServerContext* ctx, const morlan::VerifyEmailRequest* request,
                                          morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ResendVerificationEmail(grpc::CallbackServerContext* ctx,
                                                      const morlan::ResendVerificationEmailRequest* request,
                                                      morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* RequestPasswordReset(grpc::CallbackServerContext* ctx,
                                                   const morlan::RequestPasswordResetRequest* request,
                                                   morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* Logout(grpc::CallbackServerContext* ctx, const morlan::LogoutRequest* request,
                                     morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* LogoutWs(grpc::CallbackServerContext* ctx, const morlan::LogoutWsRequest* request,
                                       morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ValidAccessToken(grpc::CallbackServerContext* ctx,
                                               const morlan::ValidAccessTokenRequest* request,
                                               morlan::ValidTokenResponse* response) override;
    grpc::ServerUnaryReactor* OAuthStart(grpc::CallbackServerContext* ctx, const morlan::OAuthStartRequest* request,
                                         morlan::OAuthStartResponse* response) override;
    grpc::ServerUnaryReactor* OAuthComplete(grpc::CallbackServerContext* ctx,
                                            const morlan::OAuthCompleteRequest* request,
                                            morlan::OAuthCompleteResponse* response) override;
};

} // namespace testservice
