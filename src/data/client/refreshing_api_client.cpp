#include "data/client/refreshing_api_client.h"

#include "core/errors/app_error_codes.h"
#include "core/errors/call_scope_ended_exception.h"
#include "core/errors/session_expired_exception.h"
#include "data/grpc/api_exception_from_grpc.h"
#include "data/tokens/jwt_access.h"

#include "core/logs/network_debug_log_store.h"

#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcRefreshingClient, "morlan.data.refresh")

namespace {

const QString kSource = QStringLiteral("AUTH");
const QString kRefreshTarget = QStringLiteral("/auth/refresh");
const QString kSessionTarget = QStringLiteral("/auth/session");

// The refresh and session entries of the network log, beside the "gRPC"
// entries of the calls themselves.
void logRequest(const QString &method, const QString &target, const QVariant &payload) {
    NetworkDebugLogStore::instance().logRequest(method, target, payload, kSource);
}

void logResponse(const QString &method, const QString &target, const QVariant &payload) {
    NetworkDebugLogStore::instance().logResponse(method, target, payload, kSource);
}

void logError(const QString &method, const QString &target, const QVariant &error,
              std::optional<int> statusCode = std::nullopt) {
    NetworkDebugLogStore::instance().logError(
        error, method, target, kSource, std::nullopt,
        statusCode ? std::optional<QString>(QString::number(*statusCode)) : std::nullopt);
}

bool isExpiryCode(const std::optional<int> &code) {
    return code && AppErrorCodes::isSessionExpiredCode(*code);
}

} // namespace

RefreshingApiClient::RefreshingApiClient(std::shared_ptr<ApiClient> inner, ReadTokens readTokens,
                                         SaveTokens saveTokens, ClearTokens clearTokens,
                                         OnSessionExpired onSessionExpired, ReadTokens readWsTokens,
                                         SaveTokens saveWsTokens, CallScopeReader readScope)
    : _inner(std::move(inner))
    , _readTokens(std::move(readTokens))
    , _saveTokens(std::move(saveTokens))
    , _clearTokens(std::move(clearTokens))
    , _onSessionExpired(std::move(onSessionExpired))
    , _readWsTokens(std::move(readWsTokens))
    , _saveWsTokens(std::move(saveWsTokens))
    , _readScopeFn(std::move(readScope))
{
}

RefreshingApiClient::~RefreshingApiClient() = default;

// --- failure tests -------------------------------------------------------

bool RefreshingApiClient::_shouldRefreshApi(const ApiException &e) {
    if (e.code)
        return isExpiryCode(e.code);
    // A plain UNAUTHENTICATED status without the application's detail is
    // an expired session too: servers and proxies in front of the service
    // answer that way.
    if (e.grpcCode == 16)
        return true;
    if (e.clientKey)
        return false;
    return e.httpStatus == 401;
}

// Only the service's own word ends the session: an expiry code, or HTTP 401
// without a code. A bare UNAUTHENTICATED status, as a proxy or gateway in
// front of the service may briefly answer, fails the call and keeps both
// pairs.
bool RefreshingApiClient::_isRefreshExpiredApi(const ApiException &e) {
    if (e.code)
        return isExpiryCode(e.code);
    return e.httpStatus == 401;
}

bool RefreshingApiClient::_shouldRefreshGrpc(const GrpcCallError &e) {
    const ApiException api = apiExceptionFromGrpc(e);
    if (api.code)
        return isExpiryCode(api.code);
    return e.code == 16;
}

bool RefreshingApiClient::_isWsContextError(const std::exception_ptr &failure) {
    auto isWsCode = [](const std::optional<int> &code) { return code && (*code == 21024 || *code == 21028); };
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return isWsCode(e.code);
    } catch (const GrpcCallError &e) {
        return isWsCode(apiExceptionFromGrpc(e).code);
    } catch (...) {
        return false;
    }
}

bool RefreshingApiClient::isRefreshable(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return _shouldRefreshApi(e);
    } catch (const GrpcCallError &e) {
        return _shouldRefreshGrpc(e);
    } catch (...) {
        return false;
    }
}

bool RefreshingApiClient::isExpired(const QString &accessToken) {
    return JwtAccess::isExpired(accessToken);
}

std::logic_error RefreshingApiClient::unknownOperation(const QString &operation) {
    return std::logic_error("RefreshingApiClient: no retry policy for operation " + operation.toStdString());
}

// --- policies ------------------------------------------------------------

QCoro::Task<void> RefreshingApiClient::_callUnderPolicy(QString operation, TokenCall op)
{
    const std::optional<RetryPolicy> policy = RefreshingApiClientPolicyTable::policyOf(operation);
    if (!policy || *policy == RetryPolicy::Forward)
        throw unknownOperation(operation);
    // Read as the call leaves: whatever its repetition needs is taken in
    // this scope only.
    const CallScope scope = _readScope();
    switch (*policy) {
    case RetryPolicy::AuthRetry:
        co_await _withAuthRetry(std::move(op), scope);
        co_return;
    case RetryPolicy::Retry:
        co_await _withRetry(std::move(op), scope);
        co_return;
    case RetryPolicy::WsRetry:
        co_await _withWsRetry(std::move(op), scope);
        co_return;
    case RetryPolicy::Forward:
        break;
    }
    throw unknownOperation(operation);
}

QCoro::Task<void> RefreshingApiClient::_withAuthRetry(TokenCall op, CallScope scope)
{
    const std::optional<TokenPairModel> pair = _readTokens ? _readTokens() : std::nullopt;
    if (!pair || pair->accessToken.isEmpty())
        throw StateException(kAuthRequired);

    // An expired token is refreshed before the call; a fresh one only when
    // the service rejects it.
    if (!isExpired(pair->accessToken)) {
        try {
            co_await op(pair->accessToken);
            co_return;
        } catch (...) {
            if (!isRefreshable(std::current_exception()))
                throw;
        }
    }
    co_await _repeat(std::move(op), _refreshDeduplicated(*pair, scope), scope, false);
}

QCoro::Task<void> RefreshingApiClient::_withRetry(TokenCall op, CallScope scope)
{
    // The workspace pair while one is held, else the global one.
    const std::optional<TokenPairModel> ws = _readWsPair();
    const std::optional<TokenPairModel> global = _readTokens ? _readTokens() : std::nullopt;
    const QString token = ws ? ws->accessToken : global ? global->accessToken : QString();
    if (token.isEmpty())
        throw StateException(kAuthRequired);

    if (!isExpired(token)) {
        try {
            co_await op(token);
            co_return;
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (!_isWsContextError(failure) && !isRefreshable(failure))
                throw;
        }
    }
    // A client without scopes knows no workspace to reconnect: the global
    // pair is refreshed instead.
    if (ws && _readScopeFn) {
        co_await _repeat(std::move(op), _reconnectWsDeduplicated(*ws, scope), scope, true);
    } else if (global && !global->accessToken.isEmpty()) {
        co_await _repeat(std::move(op), _refreshDeduplicated(*global, scope), scope, false);
    } else {
        throw StateException(kAuthRequired);
    }
}

QCoro::Task<void> RefreshingApiClient::_withWsRetry(TokenCall op, CallScope scope)
{
    const std::optional<TokenPairModel> ws = _readWsPair();
    if (!ws)
        throw StateException(kWorkspaceRequired);

    if (!isExpired(ws->accessToken)) {
        try {
            co_await op(ws->accessToken);
            co_return;
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (!_isWsContextError(failure) && !isRefreshable(failure))
                throw;
        }
    }
    co_await _repeat(std::move(op), _reconnectWsDeduplicated(*ws, scope), scope, true);
}

QCoro::Task<void> RefreshingApiClient::_repeat(TokenCall op, QCoro::Task<TokenPairModel> fresh, CallScope scope,
                                               bool workspace)
{
    const TokenPairModel pair = co_await std::move(fresh);
    // A renewal shared with other calls may finish after this call's scope
    // has ended.
    _checkScope(scope, workspace);
    co_await op(pair.accessToken);
}

// --- scopes and tokens ---------------------------------------------------

CallScope RefreshingApiClient::_readScope() const {
    return _readScopeFn ? _readScopeFn() : CallScope{};
}

void RefreshingApiClient::_checkScope(const CallScope &scope, bool workspace) const {
    const CallScope now = _readScope();
    if (!now.sameSignIn(scope)) {
        logError(QStringLiteral("CALL_SCOPE_ENDED"), kSessionTarget, QStringLiteral("sign-in ended"));
        throw CallScopeEndedException(CallScopeEndedException::Ended::signIn);
    }
    if (workspace && !now.sameWorkspaceSession(scope)) {
        logError(QStringLiteral("CALL_SCOPE_ENDED"), kSessionTarget, QStringLiteral("workspace session ended"));
        throw CallScopeEndedException(CallScopeEndedException::Ended::workspace);
    }
}

std::optional<TokenPairModel> RefreshingApiClient::_readWsPair() const {
    if (!_readWsTokens)
        return std::nullopt;
    std::optional<TokenPairModel> ws = _readWsTokens();
    if (!ws || ws->accessToken.isEmpty())
        return std::nullopt;
    return ws;
}

// --- global refresh ------------------------------------------------------

// The decision is made at once, before any suspension; each outcome is a
// coroutine of its own.
QCoro::Task<TokenPairModel> RefreshingApiClient::_refreshDeduplicated(TokenPairModel pair, CallScope scope) {
    try {
        _checkScope(scope, false);
    } catch (...) {
        return failed(std::current_exception());
    }
    if (_refreshInFlight && _refreshScope.sameSignIn(scope)) {
        logRequest(QStringLiteral("REFRESH_TOKEN_WAIT"), kRefreshTarget,
                   QVariantMap{{QStringLiteral("reason"), QStringLiteral("refresh_already_in_flight")}});
        return awaitShared(*_refreshInFlight);
    }

    // Within one sign-in a pair that differs from the call's was renewed by
    // another call meanwhile.
    const std::optional<TokenPairModel> current = _readTokens ? _readTokens() : std::nullopt;
    if (current && !current->refreshToken.isEmpty() && current->refreshToken != pair.refreshToken) {
        logRequest(QStringLiteral("REFRESH_TOKEN_SKIP"), kRefreshTarget,
                   QVariantMap{{QStringLiteral("reason"), QStringLiteral("tokens_already_refreshed")}});
        return ready(*current);
    }

    auto promise = std::make_shared<QPromise<TokenPairModel>>();
    promise->start();
    _refreshInFlight = promise->future();
    _refreshScope = scope;
    const quint64 generation = ++_refreshGeneration;
    return _runShared(_refresh(std::move(pair), scope), promise, &_refreshInFlight, generation, &_refreshGeneration);
}

QCoro::Task<TokenPairModel> RefreshingApiClient::awaitShared(QFuture<TokenPairModel> running) {
    co_return co_await running;
}

QCoro::Task<TokenPairModel> RefreshingApiClient::ready(TokenPairModel pair) {
    co_return pair;
}

QCoro::Task<TokenPairModel> RefreshingApiClient::_runShared(QCoro::Task<TokenPairModel> work,
                                                           std::shared_ptr<QPromise<TokenPairModel>> promise,
                                                           std::optional<QFuture<TokenPairModel>> *slot,
                                                           quint64 generation, const quint64 *currentGeneration) {
    std::exception_ptr failure;
    std::optional<TokenPairModel> result;
    try {
        result = co_await work;
    } catch (...) {
        failure = std::current_exception();
    }
    // Later callers start afresh; those already waiting get this outcome.
    if (*currentGeneration == generation)
        slot->reset();
    if (failure) {
        promise->setException(failure);
        promise->finish();
        std::rethrow_exception(failure);
    }
    promise->addResult(*result);
    promise->finish();
    co_return *result;
}

QCoro::Task<TokenPairModel> RefreshingApiClient::_refresh(TokenPairModel pair, CallScope scope) {
    if (pair.refreshToken.isEmpty()) {
        co_await _expireSession(QStringLiteral("Refresh token is missing"));
        throw SessionExpiredException(kSessionExpired);
    }

    logRequest(QStringLiteral("REFRESH_TOKEN_START"), kRefreshTarget,
               QVariantMap{{QStringLiteral("has_access_token"), !pair.accessToken.isEmpty()},
                           {QStringLiteral("has_refresh_token"), true}});

    std::optional<TokenPairModel> fresh;
    std::exception_ptr failure;
    std::optional<QString> expiryReason;
    try {
        fresh = co_await _inner->refreshToken(pair.accessToken, pair.refreshToken);
    } catch (const ApiException &e) {
        failure = std::current_exception();
        logError(QStringLiteral("REFRESH_TOKEN_FAIL"), kRefreshTarget, e.message, e.httpStatus);
        if (_isRefreshExpiredApi(e))
            expiryReason = e.message;
    } catch (const GrpcCallError &g) {
        failure = std::current_exception();
        const QString message = g.message.value_or(QString());
        logError(QStringLiteral("REFRESH_TOKEN_FAIL"), kRefreshTarget,
                 message.isEmpty() ? QStringLiteral("Refresh token failed") : message, g.code);
        if (_shouldRefreshGrpc(g))
            expiryReason = message.isEmpty() ? QStringLiteral("Refresh token expired") : message;
    } catch (const std::exception &e) {
        failure = std::current_exception();
        logError(QStringLiteral("REFRESH_TOKEN_FAIL"), kRefreshTarget, QString::fromUtf8(e.what()));
    } catch (...) {
        failure = std::current_exception();
        logError(QStringLiteral("REFRESH_TOKEN_FAIL"), kRefreshTarget, QStringLiteral("unknown failure"));
    }

    // The sign-in ended while the refresh was out: whatever came back is
    // nobody's now. A renewed pair is not stored (the session it renewed is
    // ended at the service), and a refusal ends no sign-in that came after.
    if (!_readScope().sameSignIn(scope)) {
        if (fresh) {
            try {
                co_await _inner->logout(fresh->accessToken);
            } catch (...) {
            }
        }
        _checkScope(scope, false);
    }
    if (fresh) {
        co_await _saveTokens(*fresh);
        logResponse(QStringLiteral("REFRESH_TOKEN_SUCCESS"), kRefreshTarget,
                    QVariantMap{{QStringLiteral("access_token_updated"), !fresh->accessToken.isEmpty()},
                                {QStringLiteral("refresh_token_updated"), !fresh->refreshToken.isEmpty()}});
        co_return *fresh;
    }
    if (!expiryReason)
        std::rethrow_exception(failure);
    co_await _expireSession(*expiryReason);
    throw SessionExpiredException(kSessionExpired);
}

QCoro::Task<void> RefreshingApiClient::_expireSession(QString reason) {
    logError(QStringLiteral("SESSION_EXPIRED"), kSessionTarget, reason);
    qCInfo(lcRefreshingClient) << "session expired:" << reason;
    if (_clearTokens)
        co_await _clearTokens();
    if (_onSessionExpired)
        co_await _onSessionExpired(false);
}

// --- workspace reconnect -------------------------------------------------

QCoro::Task<TokenPairModel> RefreshingApiClient::_reconnectWs(CallScope scope) {
    // Through this client's own policy: the global token goes out and is
    // refreshed within the same sign-in when needed. The pair it replaces
    // is not revoked.
    TokenPairModel pair = co_await connect(QString(), scope.workspaceId);
    if (!_readScope().sameWorkspaceSession(scope)) {
        // Left (or another one connected, or signed out) meanwhile: the new
        // session is ended at once and never stored.
        try {
            co_await _inner->logoutWs(pair.accessToken);
        } catch (...) {
        }
        _checkScope(scope, true);
    }
    if (_saveWsTokens)
        co_await _saveWsTokens(pair);
    co_return pair;
}

QCoro::Task<TokenPairModel> RefreshingApiClient::_reconnectWsDeduplicated(TokenPairModel sent, CallScope scope) {
    try {
        _checkScope(scope, true);
        if (scope.workspaceId.isEmpty())
            throw StateException(kWorkspaceRequired);
    } catch (...) {
        return failed(std::current_exception());
    }
    if (_wsReconnectInFlight && _wsReconnectScope.sameWorkspaceSession(scope))
        return awaitShared(*_wsReconnectInFlight);

    // Within the same workspace session a pair that differs from the one
    // the call carried was opened by another call's reconnect meanwhile: a
    // refusal answered after that reconnect repeats with it, instead of
    // opening one more session at the service.
    const std::optional<TokenPairModel> current = _readWsPair();
    if (current && current->accessToken != sent.accessToken) {
        logRequest(QStringLiteral("WS_RECONNECT_SKIP"), kSessionTarget,
                   QVariantMap{{QStringLiteral("reason"), QStringLiteral("workspace_already_reconnected")}});
        return ready(*current);
    }

    auto promise = std::make_shared<QPromise<TokenPairModel>>();
    promise->start();
    _wsReconnectInFlight = promise->future();
    _wsReconnectScope = scope;
    const quint64 generation = ++_wsReconnectGeneration;
    return _runShared(_reconnectWs(scope), promise, &_wsReconnectInFlight, generation, &_wsReconnectGeneration);
}

QCoro::Task<TokenPairModel> RefreshingApiClient::failed(std::exception_ptr e) {
    std::rethrow_exception(e);
    co_return {};
}
