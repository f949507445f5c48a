#pragma once

#include "data/client/api_client.h"
#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"
#include "data/account/token_pair_model.h"
#include "data/client/refreshing_api_client_policy_table.h"
#include "domain/account/call_scope.h"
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
#include <type_traits>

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
//
// A call stays in the scope it was made in (CallScope: the sign-in, and the
// workspace session when it carries the workspace pair): its refresh renews
// that sign-in's pair, its reconnect connects that workspace, and once
// either has ended it is not sent again but fails with
// CallScopeEndedException. A pair renewed or a workspace session opened for
// a scope that ended meanwhile is never stored; such a workspace session is
// ended at the service at once.
class RefreshingApiClient : public ApiClient {
public:
    using ReadTokens = std::function<std::optional<TokenPairModel>()>;
    using SaveTokens = std::function<QCoro::Task<void>(TokenPairModel)>;
    using ClearTokens = std::function<QCoro::Task<void>()>;
    using OnSessionExpired = std::function<QCoro::Task<void>(bool silent)>;

    // The workspace pair is left out by a client that knows no workspace.
    // Without `readScope` every call counts as made in one scope that never
    // ends and names no workspace, so a workspace is never reconnected.
    RefreshingApiClient(std::shared_ptr<ApiClient> inner, ReadTokens readTokens, SaveTokens saveTokens,
                        ClearTokens clearTokens, OnSessionExpired onSessionExpired, ReadTokens readWsTokens = {},
                        SaveTokens saveWsTokens = {}, CallScopeReader readScope = {});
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
    // An operation that carries a token: runs it under its policy.
    template <class R, class C, class... P, class... A>
    QCoro::Task<R> call(QString operation, QCoro::Task<R> (C::*fn)(QString, P...), A... args);
    // An operation without authorization: passed on unchanged.
    template <class R, class C, class... P, class... A>
    QCoro::Task<R> forward(QString operation, QCoro::Task<R> (C::*fn)(P...), A... args);

private:
    // An operation's call with the token it is to carry; a reply is kept by
    // the caller (see call()). The policies are the same for every reply
    // type, so they work on this and are compiled once.
    using TokenCall = std::function<QCoro::Task<void>(QString token)>;

    QCoro::Task<void> _callUnderPolicy(QString operation, TokenCall op);
    QCoro::Task<void> _withAuthRetry(TokenCall op, CallScope scope);
    QCoro::Task<void> _withRetry(TokenCall op, CallScope scope);
    QCoro::Task<void> _withWsRetry(TokenCall op, CallScope scope);
    // Sends the repetition with the fresh pair, unless the scope the call was
    // made in has ended while the pair was being renewed.
    QCoro::Task<void> _repeat(TokenCall op, QCoro::Task<TokenPairModel> fresh, CallScope scope, bool workspace);

    CallScope _readScope() const;
    // Throws CallScopeEndedException when the sign-in of `scope` has ended,
    // or (for a call that carries the workspace pair) its workspace session.
    void _checkScope(const CallScope &scope, bool workspace) const;
    std::optional<TokenPairModel> _readWsPair() const;
    QCoro::Task<TokenPairModel> _refreshDeduplicated(TokenPairModel pair, CallScope scope);
    QCoro::Task<TokenPairModel> _refresh(TokenPairModel pair, CallScope scope);
    QCoro::Task<void> _expireSession(QString reason);
    // Connects the workspace of `scope` again, unless a pair other than
    // `sent` (the one the refused call carried) is held by now.
    QCoro::Task<TokenPairModel> _reconnectWsDeduplicated(TokenPairModel sent, CallScope scope);
    QCoro::Task<TokenPairModel> _reconnectWs(CallScope scope);
    // Runs `work` as the shared operation behind `promise`, kept in `slot`
    // while it runs.
    static QCoro::Task<TokenPairModel> _runShared(QCoro::Task<TokenPairModel> work,
                                                  std::shared_ptr<QPromise<TokenPairModel>> promise,
                                                  std::optional<QFuture<TokenPairModel>> *slot, quint64 generation,
                                                  const quint64 *currentGeneration);
    static QCoro::Task<TokenPairModel> awaitShared(QFuture<TokenPairModel> running);
    static QCoro::Task<TokenPairModel> ready(TokenPairModel pair);
    static QCoro::Task<TokenPairModel> failed(std::exception_ptr e);
    static bool isExpired(const QString &accessToken);
    static std::logic_error unknownOperation(const QString &operation);

    std::shared_ptr<ApiClient> _inner;
    ReadTokens _readTokens;
    SaveTokens _saveTokens;
    ClearTokens _clearTokens;
    OnSessionExpired _onSessionExpired;
    ReadTokens _readWsTokens;
    SaveTokens _saveWsTokens;
    CallScopeReader _readScopeFn;

    // The refresh and the reconnect in flight, each with the scope it runs
    // for: a call of another scope never shares it.
    std::optional<QFuture<TokenPairModel>> _refreshInFlight;
    CallScope _refreshScope;
    quint64 _refreshGeneration = 0;
    std::optional<QFuture<TokenPairModel>> _wsReconnectInFlight;
    CallScope _wsReconnectScope;
    quint64 _wsReconnectGeneration = 0;
};

namespace refreshing_detail {

// Awaits `task` and keeps its value in `*out`.
template <class R>
QCoro::Task<void> keepResult(QCoro::Task<R> task, std::shared_ptr<std::optional<R>> out)
{
    out->emplace(co_await std::move(task));
}

// Awaits `run` and gives what it left in `*result`.
template <class R>
QCoro::Task<R> takeResult(QCoro::Task<void> run, std::shared_ptr<std::optional<R>> result)
{
    co_await std::move(run);
    co_return std::move(**result);
}

} // namespace refreshing_detail

template <class R, class C, class... P, class... A>
QCoro::Task<R> RefreshingApiClient::call(QString operation, QCoro::Task<R> (C::*fn)(QString, P...), A... args)
{
    ApiClient *inner = _inner.get();
    if constexpr (std::is_void_v<R>) {
        return _callUnderPolicy(std::move(operation),
                                [inner, fn, args...](QString token) { return (inner->*fn)(std::move(token), args...); });
    } else {
        // The last call the policy made leaves its reply here.
        auto result = std::make_shared<std::optional<R>>();
        return refreshing_detail::takeResult<R>(
            _callUnderPolicy(std::move(operation),
                             [inner, fn, args..., result](QString token) {
                                 return refreshing_detail::keepResult<R>((inner->*fn)(std::move(token), args...),
                                                                         result);
                             }),
            result);
    }
}

template <class R, class C, class... P, class... A>
QCoro::Task<R> RefreshingApiClient::forward(QString operation, QCoro::Task<R> (C::*fn)(P...), A... args)
{
    if (RefreshingApiClientPolicyTable::policyOf(operation) != RetryPolicy::Forward)
        throw unknownOperation(operation);
    co_return co_await (_inner.get()->*fn)(args...);
}
