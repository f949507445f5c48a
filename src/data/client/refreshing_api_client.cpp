#include "data/client/refreshing_api_client.h"

#include "core/errors/app_error_codes.h"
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
                                         SaveTokens saveWsTokens, ReconnectWs reconnectWs)
    : _inner(std::move(inner))
    , _readTokens(std::move(readTokens))
    , _saveTokens(std::move(saveTokens))
    , _clearTokens(std::move(clearTokens))
    , _onSessionExpired(std::move(onSessionExpired))
    , _readWsTokens(std::move(readWsTokens))
    , _saveWsTokens(std::move(saveWsTokens))
    , _reconnectWsFn(std::move(reconnectWs))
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
    switch (*policy) {
    case RetryPolicy::AuthRetry:
        co_await _withAuthRetry(std::move(op));
        co_return;
    case RetryPolicy::Retry:
        co_await _withRetry(std::move(op));
        co_return;
    case RetryPolicy::WsRetry:
        co_await _withWsRetry(std::move(op));
        co_return;
    case RetryPolicy::Forward:
        break;
    }
    throw unknownOperation(operation);
}

QCoro::Task<void> RefreshingApiClient::_withAuthRetry(TokenCall op)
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
    const TokenPairModel fresh = co_await _refreshDeduplicated(*pair);
    co_await op(fresh.accessToken);
}

QCoro::Task<void> RefreshingApiClient::_withRetry(TokenCall op)
{
    const QString token = _readActiveToken();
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
    co_await _retryWithRefreshedToken(std::move(op));
}

QCoro::Task<void> RefreshingApiClient::_retryWithRefreshedToken(TokenCall op)
{
    const TokenPairModel fresh = co_await _freshActivePair();
    co_await op(fresh.accessToken);
}

QCoro::Task<void> RefreshingApiClient::_withWsRetry(TokenCall op)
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
    const TokenPairModel fresh = co_await _reconnectWsDeduplicated();
    co_await op(fresh.accessToken);
}

// --- tokens --------------------------------------------------------------

std::optional<TokenPairModel> RefreshingApiClient::_readWsPair() const {
    if (!_readWsTokens)
        return std::nullopt;
    std::optional<TokenPairModel> ws = _readWsTokens();
    if (!ws || ws->accessToken.isEmpty())
        return std::nullopt;
    return ws;
}

QString RefreshingApiClient::_readActiveToken() const {
    if (const auto ws = _readWsPair())
        return ws->accessToken;
    if (const auto pair = _readTokens ? _readTokens() : std::nullopt)
        return pair->accessToken;
    return {};
}

QCoro::Task<TokenPairModel> RefreshingApiClient::_freshActivePair() {
    if (_readWsPair() && _reconnectWsFn)
        return _reconnectWsDeduplicated();
    const std::optional<TokenPairModel> pair = _readTokens ? _readTokens() : std::nullopt;
    if (pair && !pair->accessToken.isEmpty())
        return _refreshDeduplicated(*pair);
    return failed(StateException(kAuthRequired));
}

// --- global refresh ------------------------------------------------------

// The decision is made at once, before any suspension; each outcome is a
// coroutine of its own.
QCoro::Task<TokenPairModel> RefreshingApiClient::_refreshDeduplicated(const TokenPairModel &pair) {
    if (_refreshInFlight) {
        logRequest(QStringLiteral("REFRESH_TOKEN_WAIT"), kRefreshTarget,
                   QVariantMap{{QStringLiteral("reason"), QStringLiteral("refresh_already_in_flight")}});
        return awaitShared(*_refreshInFlight);
    }

    const std::optional<TokenPairModel> current = _readTokens ? _readTokens() : std::nullopt;
    if (current && !current->refreshToken.isEmpty() && current->refreshToken != pair.refreshToken) {
        logRequest(QStringLiteral("REFRESH_TOKEN_SKIP"), kRefreshTarget,
                   QVariantMap{{QStringLiteral("reason"), QStringLiteral("tokens_already_refreshed")}});
        return ready(*current);
    }

    auto promise = std::make_shared<QPromise<TokenPairModel>>();
    promise->start();
    _refreshInFlight = promise->future();
    const quint64 generation = ++_refreshGeneration;
    return _runShared(_refresh(pair), promise, &_refreshInFlight, generation, &_refreshGeneration);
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

QCoro::Task<TokenPairModel> RefreshingApiClient::_refresh(TokenPairModel pair) {
    if (pair.refreshToken.isEmpty()) {
        co_await _expireSession(QStringLiteral("Refresh token is missing"));
        throw SessionExpiredException(kSessionExpired);
    }

    logRequest(QStringLiteral("REFRESH_TOKEN_START"), kRefreshTarget,
               QVariantMap{{QStringLiteral("has_access_token"), !pair.accessToken.isEmpty()},
                           {QStringLiteral("has_refresh_token"), true}});

    std::optional<QString> expiryReason;
    try {
        TokenPairModel fresh = co_await _inner->refreshToken(pair.accessToken, pair.refreshToken);
        co_await _saveTokens(fresh);
        logResponse(QStringLiteral("REFRESH_TOKEN_SUCCESS"), kRefreshTarget,
                    QVariantMap{{QStringLiteral("access_token_updated"), !fresh.accessToken.isEmpty()},
                                {QStringLiteral("refresh_token_updated"), !fresh.refreshToken.isEmpty()}});
        co_return fresh;
    } catch (const ApiException &e) {
        logError(QStringLiteral("REFRESH_TOKEN_FAIL"), kRefreshTarget, e.message, e.httpStatus);
        if (!_isRefreshExpiredApi(e))
            throw;
        expiryReason = e.message;
    } catch (const GrpcCallError &g) {
        const QString message = g.message.value_or(QString());
        logError(QStringLiteral("REFRESH_TOKEN_FAIL"), kRefreshTarget,
                 message.isEmpty() ? QStringLiteral("Refresh token failed") : message, g.code);
        if (!_shouldRefreshGrpc(g))
            throw;
        expiryReason = message.isEmpty() ? QStringLiteral("Refresh token expired") : message;
    } catch (const std::exception &e) {
        logError(QStringLiteral("REFRESH_TOKEN_FAIL"), kRefreshTarget, QString::fromUtf8(e.what()));
        throw;
    } catch (...) {
        logError(QStringLiteral("REFRESH_TOKEN_FAIL"), kRefreshTarget, QStringLiteral("unknown failure"));
        throw;
    }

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

QCoro::Task<TokenPairModel> RefreshingApiClient::_reconnectWs() {
    TokenPairModel pair = co_await _reconnectWsFn();
    if (_saveWsTokens)
        co_await _saveWsTokens(pair);
    co_return pair;
}

QCoro::Task<TokenPairModel> RefreshingApiClient::_reconnectWsDeduplicated() {
    if (_wsReconnectInFlight)
        return awaitShared(*_wsReconnectInFlight);
    if (!_reconnectWsFn)
        return failed(StateException(QStringLiteral("reconnectWs не задан")));

    auto promise = std::make_shared<QPromise<TokenPairModel>>();
    promise->start();
    _wsReconnectInFlight = promise->future();
    const quint64 generation = ++_wsReconnectGeneration;
    return _runShared(_reconnectWs(), promise, &_wsReconnectInFlight, generation, &_wsReconnectGeneration);
}

QCoro::Task<TokenPairModel> RefreshingApiClient::failed(StateException e) {
    throw e;
    co_return {};
}
