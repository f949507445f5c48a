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
// Each per-service file includes its own service's generated header
// ("user.grpc.pb.h"); this header only names the services, so that a file
// does not compile the other nineteen. A service's stub is made on the first
// call through it.
//
// The options lambda captures the token by reference (the operation's
// parameter outlives the call): GCC 12 destroys a lambda temporary of a
// co_await expression twice, which frees a captured QString too early.

#include "data/client/grpc_api_client.h"

#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"

#include <grpcpp/channel.h>
#include <grpcpp/client_context.h>
#include <grpcpp/support/status.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace morlan {
class AuthService;
class BillingService;
class CheckService;
class DocumentsService;
class InfoService;
class IssuesService;
class LegalService;
class NotificationsService;
class OrgsService;
class RootService;
class UnitsService;
class UserService;
class VesperService;
class WorkspaceService;
class WsOrgsService;
class WsProductsService;
class WsReportsService;
class WsStocksService;
class WsSupplyPlansService;
class WsUnitsService;
} // namespace morlan

namespace grpc_frame {

// One service's stub on the connection's channel, made on first use.
// `slot->Method(...)` needs the service's generated header, which only the
// service's own file includes; the return type is deduced there.
template <typename Service>
class StubSlot {
public:
    explicit StubSlot(std::shared_ptr<grpc::Channel> channel) : _channel(std::move(channel)) {}
    StubSlot(const StubSlot &) = delete;
    StubSlot &operator=(const StubSlot &) = delete;

    auto operator->() {
        using Stub = typename Service::Stub;
        std::call_once(_once, [this] { _stub = std::shared_ptr<void>(Service::NewStub(_channel)); });
        return static_cast<Stub *>(_stub.get());
    }

private:
    std::shared_ptr<grpc::Channel> _channel;
    std::once_flag _once;
    std::shared_ptr<void> _stub; // a Service::Stub
};

} // namespace grpc_frame

// The stubs of all services, on one channel.
struct GrpcApiClient::Stubs {
    explicit Stubs(const std::shared_ptr<grpc::Channel> &channel);

    grpc_frame::StubSlot<morlan::AuthService> auth;
    grpc_frame::StubSlot<morlan::UserService> user;
    grpc_frame::StubSlot<morlan::InfoService> info;
    grpc_frame::StubSlot<morlan::RootService> root;
    grpc_frame::StubSlot<morlan::CheckService> check;
    grpc_frame::StubSlot<morlan::OrgsService> orgs;
    grpc_frame::StubSlot<morlan::UnitsService> units;
    grpc_frame::StubSlot<morlan::WsProductsService> products;
    grpc_frame::StubSlot<morlan::BillingService> billing;
    grpc_frame::StubSlot<morlan::WorkspaceService> workspace;
    grpc_frame::StubSlot<morlan::WsOrgsService> wsOrgs;
    grpc_frame::StubSlot<morlan::WsStocksService> wsStocks;
    grpc_frame::StubSlot<morlan::WsSupplyPlansService> wsSupplyPlans;
    grpc_frame::StubSlot<morlan::WsUnitsService> wsUnits;
    grpc_frame::StubSlot<morlan::WsReportsService> wsReports;
    grpc_frame::StubSlot<morlan::LegalService> legal;
    grpc_frame::StubSlot<morlan::VesperService> vesper;
    grpc_frame::StubSlot<morlan::DocumentsService> documents;
    grpc_frame::StubSlot<morlan::NotificationsService> notifications;
    grpc_frame::StubSlot<morlan::IssuesService> issues;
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
// and the reply, and the outcome handed back to the UI thread. The part of a
// call that does not depend on its message types works on this base.
struct CallState {
    CallState() = default;
    CallState(const CallState &) = delete;
    CallState &operator=(const CallState &) = delete;
    virtual ~CallState() = default;

    // Starts the call through its stub; `done` runs on a gRPC thread.
    virtual void start(GrpcApiClient::Stubs &stubs, std::function<void(grpc::Status)> done) = 0;
    virtual const google::protobuf::Message &requestMessage() const = 0;
    virtual const google::protobuf::Message &replyMessage() const = 0;

    grpc::ClientContext context;
    grpc::Status status;
    std::coroutine_handle<> waiting;
    std::shared_ptr<GrpcApiClient::Connection> connection;
};

template <typename Request, typename Reply>
struct TypedCallState final : CallState {
    // A stub's asynchronous method for these messages (MORLAN_GRPC_CALL).
    using Start = void (*)(GrpcApiClient::Stubs &, grpc::ClientContext *, const Request *, Reply *,
                           std::function<void(grpc::Status)>);

    TypedCallState(Request r, Start s) : request(std::move(r)), startCall(s) {}

    void start(GrpcApiClient::Stubs &stubs, std::function<void(grpc::Status)> done) override {
        startCall(stubs, &context, &request, &reply, std::move(done));
    }
    const google::protobuf::Message &requestMessage() const override { return request; }
    const google::protobuf::Message &replyMessage() const override { return reply; }

    Request request;
    Reply reply;
    Start startCall;
};

void applyOptions(grpc::ClientContext &context, const GrpcCallOptions &options);
GrpcCallError callErrorFrom(const grpc::Status &status, const grpc::ClientContext &context);
QString statusText(int code);

// Resumes the coroutine on the application object's thread. `hold` is
// released there too, after the resumption.
void resumeOnUiThread(std::coroutine_handle<> handle, std::shared_ptr<void> hold);

struct CallAwaiter {
    std::shared_ptr<CallState> state;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};

} // namespace grpc_frame

// A stub method as the `start` of _callRpc:
//   MORLAN_GRPC_CALL(user, GetCurrentUser)
// It captures nothing, so it stands for a plain function of the call's
// message types.
#define MORLAN_GRPC_CALL(stub, Method)                                                                     \
    [](GrpcApiClient::Stubs &stubs, grpc::ClientContext *context, const auto *request, auto *reply,        \
       std::function<void(grpc::Status)> done) {                                                           \
        stubs.stub->async()->Method(context, request, reply, std::move(done));                             \
    }

// The typed part of a call; the rest is _runRpc, compiled once.
template <typename Reply, typename Request, typename Options, typename Start>
QCoro::Task<Reply> GrpcApiClient::_callRpc(QString method, Request request, Options options, Start start) {
    static_assert(std::is_trivially_destructible_v<Options> && std::is_trivially_destructible_v<Start>,
                  "capture by reference in the options lambda (see the note at the top of this file)");
    using State = grpc_frame::TypedCallState<Request, Reply>;
    auto state = std::make_shared<State>(std::move(request), static_cast<typename State::Start>(start));
    // The run is made in a statement of its own and awaited by name, so no
    // temporary of its arguments lives across the suspension (GCC 12, above).
    QCoro::Task<> run = _runRpc(std::move(method), state, options);
    co_await run;
    co_return std::move(state->reply);
}

// Conversions for request fields built from transfer objects: an absent
// value goes out as "".
namespace grpc_convert {

inline std::string text(const QString &s) { return s.toStdString(); }
inline std::string text(const std::optional<QString> &s) { return s ? s->toStdString() : std::string(); }

// Texts appended to a repeated string field of a request.
template <typename Repeated>
void addAll(Repeated *target, const QStringList &items) {
    for (const QString &item : items)
        target->Add(item.toStdString());
}

// Identifiers appended to a request's "ids" field.
template <typename Request>
void addIds(Request &request, const QStringList &ids) {
    for (const QString &id : ids)
        request.add_ids(id.toStdString());
}

} // namespace grpc_convert
