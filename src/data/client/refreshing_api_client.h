#pragma once

#include "data/client/api_client.h"
#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"
#include "data/account/token_pair_model.h"
#include "data/client/refreshing_api_client_policy_table.h"
#include "domain/state_exception.h"

#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// ApiClient around another ApiClient that keeps calls authorised: each
// operation is passed on unchanged or run under the retry policy that the
// policy table gives it. A policy chooses the access token itself (the
// caller's token argument is ignored), refreshes the global pair or
// reconnects the workspace when the token has expired or the service
// rejects it, and repeats the call once. Refreshes and reconnects run single
// flight: callers arriving meanwhile await the one in progress. When the
// global session cannot be refreshed, both pairs are cleared, the
// session-expired handler runs and the call fails with
// SessionExpiredException.
class RefreshingApiClient : public ApiClient {
public:
    using ReadTokens = std::function<std::optional<TokenPairModel>()>;
    using SaveTokens = std::function<QCoro::Task<void>(TokenPairModel)>;
    using ClearTokens = std::function<QCoro::Task<void>()>;
    using OnSessionExpired = std::function<QCoro::Task<void>(bool silent)>;
    using ReconnectWs = std::function<QCoro::Task<TokenPairModel>()>;

    // The last three are left out by a client that knows no workspace.
    RefreshingApiClient(std::shared_ptr<ApiClient> inner, ReadTokens readTokens, SaveTokens saveTokens,
                        ClearTokens clearTokens, OnSessionExpired onSessionExpired, ReadTokens readWsTokens = {},
                        SaveTokens saveWsTokens = {}, ReconnectWs reconnectWs = {});
    ~RefreshingApiClient() override;

    MORLAN_API_CLIENT_OPERATIONS(MORLAN_API_OVERRIDE)

    // How failures are judged (the application codes of an expired session
    // are 20000, 20002, 20003 and 20004).
    static bool _shouldRefreshApi(const ApiException &e);
    static bool _shouldRefreshGrpc(const GrpcCallError &e);
    static bool _isRefreshExpiredApi(const ApiException &e);
    static bool _isWsContextError(const std::exception_ptr &failure);
    static bool isRefreshable(const std::exception_ptr &failure);

    static inline const QString kAuthRequired = QStringLiteral("Необходима авторизация");
    static inline const QString kWorkspaceRequired = QStringLiteral("Требуется подключение к рабочему пространству");
    static inline const QString kSessionExpired = QStringLiteral("Сессия истекла, выполните вход заново");

protected:
    template <class R>
    using Op = std::function<QCoro::Task<R>(QString token)>;

    // An operation that carries a token: runs it under its policy.
    template <class R, class C, class... P, class... A>
    QCoro::Task<R> call(QString operation, QCoro::Task<R> (C::*fn)(QString, P...), A... args);
    // An operation without authorization: passed on unchanged.
    template <class R, class C, class... P, class... A>
    QCoro::Task<R> forward(QString operation, QCoro::Task<R> (C::*fn)(P...), A... args);

private:
    template <class R>
    QCoro::Task<R> _withAuthRetry(Op<R> op);
    template <class R>
    QCoro::Task<R> _withRetry(Op<R> op);
    template <class R>
    QCoro::Task<R> _retryWithRefreshedToken(Op<R> op);
    template <class R>
    QCoro::Task<R> _withWsRetry(Op<R> op);

    QString _readActiveToken() const;
    std::optional<TokenPairModel> _readWsPair() const;
    QCoro::Task<TokenPairModel> _refreshDeduplicated(const TokenPairModel &pair);
    // The new pair for a repetition under the workspace-data policy: the
    // workspace reconnected while one is held, else the global pair
    // refreshed.
    QCoro::Task<TokenPairModel> _freshActivePair();
    QCoro::Task<TokenPairModel> _refresh(TokenPairModel pair);
    QCoro::Task<void> _expireSession(QString reason);
    QCoro::Task<TokenPairModel> _reconnectWsDeduplicated();
    QCoro::Task<TokenPairModel> _reconnectWs();
    // Runs `work` as the shared operation behind `promise`, kept in `slot`
    // while it runs.
    static QCoro::Task<TokenPairModel> _runShared(QCoro::Task<TokenPairModel> work,
                                                  std::shared_ptr<QPromise<TokenPairModel>> promise,
                                                  std::optional<QFuture<TokenPairModel>> *slot, quint64 generation,
                                                  const quint64 *currentGeneration);
    static QCoro::Task<TokenPairModel> awaitShared(QFuture<TokenPairModel> running);
    static QCoro::Task<TokenPairModel> ready(TokenPairModel pair);
    static QCoro::Task<TokenPairModel> failed(StateException e);
    static bool isExpired(const QString &accessToken);
    static std::logic_error unknownOperation(const QString &operation);

    std::shared_ptr<ApiClient> _inner;
    ReadTokens _readTokens;
    SaveTokens _saveTokens;
    ClearTokens _clearTokens;
    OnSessionExpired _onSessionExpired;
    ReadTokens _readWsTokens;
    SaveTokens _saveWsTokens;
    ReconnectWs _reconnectWsFn;

    std::optional<QFuture<TokenPairModel>> _refreshInFlight;
    quint64 _refreshGeneration = 0;
    std::optional<QFuture<TokenPairModel>> _wsReconnectInFlight;
    quint64 _wsReconnectGeneration = 0;
};

template <class R, class C, class... P, class... A>
QCoro::Task<R> RefreshingApiClient::call(QString operation, QCoro::Task<R> (C::*fn)(QString, P...), A... args)
{
    ApiClient *inner = _inner.get();
    Op<R> op = [inner, fn, args...](QString token) { return (inner->*fn)(token, args...); };
    const std::optional<RetryPolicy> policy = RefreshingApiClientPolicyTable::policyOf(operation);
    if (!policy || *policy == RetryPolicy::Forward)
        throw unknownOperation(operation);
    switch (*policy) {
    case RetryPolicy::AuthRetry:
        co_return co_await _withAuthRetry<R>(std::move(op));
    case RetryPolicy::Retry:
        co_return co_await _withRetry<R>(std::move(op));
    case RetryPolicy::WsRetry:
        co_return co_await _withWsRetry<R>(std::move(op));
    case RetryPolicy::Forward:
        break;
    }
    throw unknownOperation(operation);
}

template <class R, class C, class... P, class... A>
QCoro::Task<R> RefreshingApiClient::forward(QString operation, QCoro::Task<R> (C::*fn)(P...), A... args)
{
    if (RefreshingApiClientPolicyTable::policyOf(operation) != RetryPolicy::Forward)
        throw unknownOperation(operation);
    co_return co_await (_inner.get()->*fn)(args...);
}

template <class R>
QCoro::Task<R> RefreshingApiClient::_withAuthRetry(Op<R> op)
{
    const std::optional<TokenPairModel> pair = _readTokens ? _readTokens() : std::nullopt;
    if (!pair || pair->accessToken.isEmpty())
        throw StateException(kAuthRequired);

    // An expired token is refreshed before the call; a fresh one only when
    // the service rejects it.
    if (!isExpired(pair->accessToken)) {
        try {
            co_return co_await op(pair->accessToken);
        } catch (...) {
            if (!isRefreshable(std::current_exception()))
                throw;
        }
    }
    const TokenPairModel fresh = co_await _refreshDeduplicated(*pair);
    co_return co_await op(fresh.accessToken);
}

template <class R>
QCoro::Task<R> RefreshingApiClient::_withRetry(Op<R> op)
{
    const QString token = _readActiveToken();
    if (token.isEmpty())
        throw StateException(kAuthRequired);

    if (!isExpired(token)) {
        try {
            co_return co_await op(token);
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (!_isWsContextError(failure) && !isRefreshable(failure))
                throw;
        }
    }
    co_return co_await _retryWithRefreshedToken<R>(std::move(op));
}

template <class R>
QCoro::Task<R> RefreshingApiClient::_retryWithRefreshedToken(Op<R> op)
{
    const TokenPairModel fresh = co_await _freshActivePair();
    co_return co_await op(fresh.accessToken);
}

template <class R>
QCoro::Task<R> RefreshingApiClient::_withWsRetry(Op<R> op)
{
    const std::optional<TokenPairModel> ws = _readWsPair();
    if (!ws)
        throw StateException(kWorkspaceRequired);

    if (!isExpired(ws->accessToken)) {
        try {
            co_return co_await op(ws->accessToken);
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (!_isWsContextError(failure) && !isRefreshable(failure))
                throw;
        }
    }
    const TokenPairModel fresh = co_await _reconnectWsDeduplicated();
    co_return co_await op(fresh.accessToken);
}
