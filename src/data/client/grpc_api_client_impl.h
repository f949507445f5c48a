#pragma once

// Implementation details shared by the per-service files of GrpcApiClient.
//
// An operation builds its request, runs it through _callRpc and converts
// the reply:
//
//   QCoro::Task<UserModel> GrpcApiClient::getCurrentUser(QString token) {
//       const auto reply = co_await _callRpc<morlan::UserResponse>(
//           QStringLiteral("UserService.GetCurrentUser"), morlan::GetCurrentUserRequest(),
//           [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(user, GetCurrentUser));
//       co_return UserModel::fromProto(reply);
//   }
//
// The options lambda captures the token by reference (the operation's
// parameter outlives the call): GCC 12 destroys a lambda temporary of a
// co_await expression twice, which frees a captured QString too early.

#include "data/client/grpc_api_client.h"

#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"
#include "core/errors/log_api_exception.h"
#include "data/grpc/api_exception_from_grpc.h"
#include "core/logs/log_redaction.h"
#include "core/logs/network_debug_log_store.h"

#include "auth.grpc.pb.h"
#include "billing.grpc.pb.h"
#include "check.grpc.pb.h"
#include "documents.grpc.pb.h"
#include "info.grpc.pb.h"
#include "issues.grpc.pb.h"
#include "legal.grpc.pb.h"
#include "notifications.grpc.pb.h"
#include "orgs.grpc.pb.h"
#include "root.grpc.pb.h"
#include "units.grpc.pb.h"
#include "user.grpc.pb.h"
#include "vesper.grpc.pb.h"
#include "workspaces.grpc.pb.h"
#include "ws_orgs.grpc.pb.h"
#include "ws_products.grpc.pb.h"
#include "ws_reports.grpc.pb.h"
#include "ws_stocks.grpc.pb.h"
#include "ws_supply_plans.grpc.pb.h"
#include "ws_units.grpc.pb.h"

#include <grpcpp/channel.h>
#include <grpcpp/client_context.h>
#include <grpcpp/support/status.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

// The twenty stubs, all on one channel.
struct GrpcApiClient::Stubs {
    explicit Stubs(const std::shared_ptr<grpc::Channel> &channel);

    std::unique_ptr<morlan::AuthService::Stub> auth;
    std::unique_ptr<morlan::UserService::Stub> user;
    std::unique_ptr<morlan::InfoService::Stub> info;
    std::unique_ptr<morlan::RootService::Stub> root;
    std::unique_ptr<morlan::CheckService::Stub> check;
    std::unique_ptr<morlan::OrgsService::Stub> orgs;
    std::unique_ptr<morlan::UnitsService::Stub> units;
    std::unique_ptr<morlan::WsProductsService::Stub> products;
    std::unique_ptr<morlan::BillingService::Stub> billing;
    std::unique_ptr<morlan::WorkspaceService::Stub> workspace;
    std::unique_ptr<morlan::WsOrgsService::Stub> wsOrgs;
    std::unique_ptr<morlan::WsStocksService::Stub> wsStocks;
    std::unique_ptr<morlan::WsSupplyPlansService::Stub> wsSupplyPlans;
    std::unique_ptr<morlan::WsUnitsService::Stub> wsUnits;
    std::unique_ptr<morlan::WsReportsService::Stub> wsReports;
    std::unique_ptr<morlan::LegalService::Stub> legal;
    std::unique_ptr<morlan::VesperService::Stub> vesper;
    std::unique_ptr<morlan::DocumentsService::Stub> documents;
    std::unique_ptr<morlan::NotificationsService::Stub> notifications;
    std::unique_ptr<morlan::IssuesService::Stub> issues;
};

// One channel with its stubs. Calls in flight keep it alive when the client
// has moved on to a newer one.
struct GrpcApiClient::Connection {
    explicit Connection(std::shared_ptr<grpc::Channel> ch)
        : channel(std::move(ch)), stubs(channel), openedAt(std::chrono::steady_clock::now()) {}

    std::shared_ptr<grpc::Channel> channel;
    Stubs stubs;
    std::chrono::steady_clock::time_point openedAt;
};

namespace grpc_frame {

// What one call owns until its callback has fired: the context, the request
// and the reply, and the outcome handed back to the UI thread.
template <typename Request, typename Reply>
struct CallState {
    grpc::ClientContext context;
    Request request;
    Reply reply;
    grpc::Status status;
    std::coroutine_handle<> waiting;
    std::shared_ptr<GrpcApiClient::Connection> connection;
};

void applyOptions(grpc::ClientContext &context, const GrpcCallOptions &options);
GrpcCallError callErrorFrom(const grpc::Status &status, const grpc::ClientContext &context);
QString statusText(int code);

// Resumes the coroutine on the application object's thread. `hold` is
// released there too, after the resumption.
void resumeOnUiThread(std::coroutine_handle<> handle, std::shared_ptr<void> hold);

template <typename Request, typename Reply, typename Start>
struct CallAwaiter {
    std::shared_ptr<CallState<Request, Reply>> state;
    Start start;

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle) {
        state->waiting = handle;
        auto keep = state;
        // The callback runs on a gRPC thread; it only records the outcome
        // and hands it over. `keep` holds the call state until then and is
        // handed over with it: were the callback to drop the last reference,
        // the context and the channel would be destroyed on gRPC's own
        // completion thread, and the last channel going away there shuts
        // down the queue that thread is still serving.
        start(state->connection->stubs, &state->context, &state->request, &state->reply,
              [keep](grpc::Status status) mutable {
                  keep->status = std::move(status);
                  const std::coroutine_handle<> waiting = keep->waiting;
                  resumeOnUiThread(waiting, std::move(keep));
              });
    }

    void await_resume() const noexcept {}
};

} // namespace grpc_frame

// A stub method as the `start` of _callRpc:
//   MORLAN_GRPC_CALL(user, GetCurrentUser)
#define MORLAN_GRPC_CALL(stub, Method)                                                                     \
    [](GrpcApiClient::Stubs &stubs, grpc::ClientContext *context, const auto *request, auto *reply,        \
       std::function<void(grpc::Status)> done) {                                                           \
        stubs.stub->async()->Method(context, request, reply, std::move(done));                             \
    }

template <typename Reply, typename Request, typename Options, typename Start>
QCoro::Task<Reply> GrpcApiClient::_callRpc(QString method, Request request, Options options, Start start) {
    static_assert(std::is_trivially_destructible_v<Options> && std::is_trivially_destructible_v<Start>,
                  "capture by reference in the options lambda (see the note at the top of this file)");
    // Only locals are used after the call resumes: the client may be gone.
    NetworkDebugLogStore &log = *_log;
    const QString transport = QStringLiteral("gRPC");
    log.logRequest(method, method, _requestLogPayload(request), transport);

    auto state = std::make_shared<grpc_frame::CallState<Request, Reply>>();
    std::exception_ptr failure;
    try {
        // The options are made here, so that an empty token fails inside
        // the runner, after the request entry.
        grpc_frame::applyOptions(state->context, options());
        state->request = std::move(request);
        state->connection = _connection();
    } catch (const std::exception &e) {
        failure = std::current_exception();
        log.logError(QString::fromUtf8(e.what()), method, method, transport);
    } catch (...) {
        failure = std::current_exception();
        log.logError(QStringLiteral("unknown failure"), method, method, transport);
    }
    if (failure)
        std::rethrow_exception(failure);

    // A named awaiter: GCC 12 destroys a braced temporary in a co_await
    // expression while the coroutine is suspended.
    grpc_frame::CallAwaiter<Request, Reply, Start> call{state, std::move(start)};
    co_await call;

    if (!state->status.ok()) {
        const GrpcCallError error = grpc_frame::callErrorFrom(state->status, state->context);
        log.logResponse(method, method, rawGrpcErrorLogPayload(error), transport, true,
                        grpc_frame::statusText(error.code));
        ApiException e = apiExceptionFromGrpc(error);
        logApiException(e, method, QStringLiteral("AppError"), transport);
        throw e;
    }
    log.logResponse(method, method, _toLoggable(state->reply), transport);
    co_return std::move(state->reply);
}

// Conversions for request fields built from transfer objects: an absent
// value goes out as "".
namespace grpc_convert {

inline std::string text(const QString &s) { return s.toStdString(); }
inline std::string text(const std::optional<QString> &s) { return s ? s->toStdString() : std::string(); }

} // namespace grpc_convert

template <typename Attachment>
morlan::IssueFileUpload GrpcApiClient::_toIssueFileUpload(const Attachment &attachment) {
    morlan::IssueFileUpload upload;
    upload.set_filename(grpc_convert::text(attachment.filename));
    upload.set_data(attachment.bytes.constData(), size_t(attachment.bytes.size()));
    return upload;
}

template <typename BankAccount>
morlan::OrgBankAccount GrpcApiClient::_bankAccountToProto(const BankAccount &account) {
    morlan::OrgBankAccount out;
    out.set_kpp(grpc_convert::text(account.kpp));
    out.set_settlementaccount(grpc_convert::text(account.settlementAccount));
    out.set_bankname(grpc_convert::text(account.bankName));
    out.set_bik(grpc_convert::text(account.bik));
    out.set_correspondentaccount(grpc_convert::text(account.correspondentAccount));
    return out;
}

template <typename Branch>
morlan::OrgBranch GrpcApiClient::_branchToProto(const Branch &branch) {
    morlan::OrgBranch out;
    out.set_kpp(grpc_convert::text(branch.kpp));
    out.set_addressfull(grpc_convert::text(branch.addressFull));
    return out;
}
