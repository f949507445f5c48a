/*
 * Implements the AuthService operations on top of _callRpc. Each one fills a protobuf request from
 * its Qt arguments, names the RPC for the log, passes a maker of call options and the stub method
 * to start, then converts the reply or drops it when the result is void. Failed calls are not
 * handled here: _runRpc throws them as ApiException, which passes through the co_await to the
 * caller. The logout operations and the token check send the token as authorization metadata; the
 * others send none.
 */
#include "data/client/grpc_api_client_impl.h"

#include "auth.grpc.pb.h"

#include "core/errors/app_error_locale.h"

using grpc_convert::text;

QCoro::Task<TokenPairModel> GrpcApiClient::login(QString email, QString password) {
    morlan::LoginRequest request;
    request.set_email(text(email));
    request.set_password(text(password));
    // The options come as a maker because _runRpc calls it after the request's log entry, so a
    // failure in making them is logged under this method. It runs before the call suspends, while
    // the client still exists.
    const auto reply = co_await _callRpc<morlan::TokenPairResponse>(
        QStringLiteral("AuthService.Login"), std::move(request), [this] { return _defaultOptions(); },
        MORLAN_GRPC_CALL(auth, Login));
    // Only the local reply is used after the co_await: the client may be gone by then, so members
    // must not be touched here.
    co_return TokenPairModel::fromProto(reply);
}

QCoro::Task<QString> GrpcApiClient::registerUser(QString email, QString language, LegalAcceptance legal, QString name,
                                                 QString password) {
    morlan::RegisterRequest request;
    request.set_email(text(email));
    request.set_name(text(name));
    request.set_password(text(password));
    // The legal argument converts to an optional that holds a value, so _legalProto cannot return
    // nullopt in the next statement and its result can be dereferenced.
    request.set_language(text(normalizeAppErrorLocale(language)));
    *request.mutable_legal() = *_legalProto(legal);
    const auto reply = co_await _callRpc<morlan::UserIdResponse>(
        QStringLiteral("AuthService.Register"), std::move(request), [this] { return _defaultOptions(); },
        MORLAN_GRPC_CALL(auth, Register));
    co_return QString::fromStdString(reply.id());
}

// Both tokens travel in the message, not in the metadata, so the empty-token check of _authOptions
// does not apply here.
QCoro::Task<TokenPairModel> GrpcApiClient::refreshToken(QString accessToken, QString refreshToken) {
    morlan::RefreshTokenRequest request;
    request.set_accesstoken(text(accessToken));
    request.set_refreshtoken(text(refreshToken));
    const auto reply = co_await _callRpc<morlan::TokenPairResponse>(
        QStringLiteral("AuthService.RefreshToken"), std::move(request), [this] { return _defaultOptions(); },
        MORLAN_GRPC_CALL(auth, RefreshToken));
    co_return TokenPairModel::fromProto(reply);
}

QCoro::Task<void> GrpcApiClient::verifyEmail(QString code, QString email) {
    morlan::VerifyEmailRequest request;
    request.set_code(text(code));
    request.set_email(text(email));
    // The reply is dropped: returning without an exception is the only sign of success.
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("AuthService.VerifyEmail"), std::move(request),
                                               [this] { return _defaultOptions(); },
                                               MORLAN_GRPC_CALL(auth, VerifyEmail));
}

QCoro::Task<void> GrpcApiClient::resendVerificationEmail(QString email, QString language) {
    morlan::ResendVerificationEmailRequest request;
    request.set_email(text(email));
    request.set_language(text(normalizeAppErrorLocale(language)));
    // Runs under the mail timeout instead of the default call timeout, as requestPasswordReset
    // does.
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("AuthService.ResendVerificationEmail"),
                                               std::move(request), [this] { return _mailCallOptions(); },
                                               MORLAN_GRPC_CALL(auth, ResendVerificationEmail));
}

QCoro::Task<void> GrpcApiClient::requestPasswordReset(QString email, QString language) {
    morlan::RequestPasswordResetRequest request;
    request.set_email(text(email));
    request.set_language(text(normalizeAppErrorLocale(language)));
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("AuthService.RequestPasswordReset"),
                                               std::move(request), [this] { return _mailCallOptions(); },
                                               MORLAN_GRPC_CALL(auth, RequestPasswordReset));
}

// The option makers capture the token by reference: it outlives the call,
// and a lambda temporary with captured objects inside a co_await expression
// is destroyed twice by GCC 12.
QCoro::Task<void> GrpcApiClient::logout(QString token) {
    // An empty token makes _authOptions throw the 401 ApiException before anything is sent. The
    // token is a by-value parameter kept in this coroutine's frame, which is why the captured
    // reference stays valid.
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("AuthService.Logout"), morlan::LogoutRequest(),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(auth, Logout));
}

QCoro::Task<void> GrpcApiClient::logoutWs(QString token) {
    co_await _callRpc<morlan::MessageResponse>(QStringLiteral("AuthService.LogoutWs"), morlan::LogoutWsRequest(),
                                               [this, &token] { return _authOptions(token); },
                                               MORLAN_GRPC_CALL(auth, LogoutWs));
}

QCoro::Task<bool> GrpcApiClient::validAccessToken(QString token) {
    const auto reply = co_await _callRpc<morlan::ValidTokenResponse>(
        QStringLiteral("AuthService.ValidAccessToken"), morlan::ValidAccessTokenRequest(),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(auth, ValidAccessToken));
    // False means the service answered and ok was not set; a call that fails, or an empty token,
    // throws instead.
    co_return reply.ok();
}

QCoro::Task<OAuthStartModel> GrpcApiClient::oauthStart(QString provider, QString redirectUri) {
    morlan::OAuthStartRequest request;
    request.set_provider(text(provider));
    request.set_redirecturi(text(redirectUri));
    const auto reply = co_await _callRpc<morlan::OAuthStartResponse>(
        QStringLiteral("AuthService.OAuthStart"), std::move(request), [this] { return _defaultOptions(); },
        MORLAN_GRPC_CALL(auth, OAuthStart));
    co_return OAuthStartModel::fromProto(reply);
}

QCoro::Task<OAuthCompleteModel> GrpcApiClient::oauthComplete(OAuthCompleteParams params) {
    morlan::OAuthCompleteRequest request;
    request.set_provider(text(params.provider));
    // Absent values leave their fields unset.
    if (params.code)
        request.set_code(text(*params.code));
    // Presence is tested, not content: a state that is present but empty is still passed to the
    // setter.
    if (params.state)
        request.set_state(text(*params.state));
    if (params.deviceId)
        request.set_deviceid(text(*params.deviceId));
    if (params.redirectUri)
        request.set_redirecturi(text(*params.redirectUri));
    if (params.pendingId)
        request.set_pendingid(text(*params.pendingId));
    // For an absent acceptance _legalProto returns nullopt, and mutable_legal must then not be
    // called, since calling it is enough to mark the field as present.
    if (auto legal = _legalProto(params.legal))
        *request.mutable_legal() = std::move(*legal);
    const auto reply = co_await _callRpc<morlan::OAuthCompleteResponse>(
        QStringLiteral("AuthService.OAuthComplete"), std::move(request), [this] { return _defaultOptions(); },
        MORLAN_GRPC_CALL(auth, OAuthComplete));
    co_return OAuthCompleteModel::fromProto(reply);
}
