/*
 * Takes a unary call from arrival to its single answer. dispatch() records the call, checks its
 * path against the schema and asks the fault script for a rule, then answers at once, through a
 * gate or after a delay, or leaves the call to cancellation. Those routes all end in
 * PendingCall::finishWith(), where the first to take the mutex answers. The reactor and the stored
 * answers share the pending call, so a late answer finds it alive even after the reactor has
 * deleted itself.
 */
#include "service_host.h"

#include "reply_gate.h"

#include <google/protobuf/descriptor.h>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

namespace testservice {
namespace {

class CallReactor;

// The part of a call that outlives the reactor's own callbacks: whoever
// finishes the call first (the handler, a delayed task, a cancellation)
// does so under the mutex; every later attempt is a no-op, and nobody
// touches the request or response after the call is finished.
struct PendingCall {
    std::mutex mutex;
    bool finished = false;
    CallReactor* reactor = nullptr;
    grpc::CallbackServerContext* ctx = nullptr;
    RecordedCall call;
    ServiceHost::Body body;
    std::multimap<std::string, std::string> trailers;
    // The host's count of calls not answered yet; shared, since a held or
    // delayed answer can come after the host is gone.
    std::shared_ptr<std::atomic<int>> open;

    void finishWith(const std::function<grpc::Status()>& produce);
};

class CallReactor final : public grpc::ServerUnaryReactor {
public:
    explicit CallReactor(std::shared_ptr<PendingCall> pending)
        : m_pending(std::move(pending))
    {
        // A raw pointer avoids an ownership cycle, and it is used only while the call is
        // unfinished, when the reactor still exists.
        m_pending->reactor = this;
    }

    void OnCancel() override
    {
        m_pending->finishWith([] { return grpc::Status(grpc::StatusCode::CANCELLED, "cancelled"); });
    }

    // gRPC calls this last, after Finish() and any OnCancel(), so the reactor can delete itself
    // here.
    void OnDone() override { delete this; }

private:
    std::shared_ptr<PendingCall> m_pending;
};

void PendingCall::finishWith(const std::function<grpc::Status()>& produce)
{
    std::lock_guard lock(mutex);
    if (finished)
        return;
    grpc::Status status;
    try {
        // Runs under the mutex, so a cancellation that arrives meanwhile waits until the handler
        // is done with the request and response.
        status = produce();
    } catch (const std::exception& e) {
        status = grpc::Status(grpc::StatusCode::INTERNAL, std::string("test service handler failed: ") + e.what());
    } catch (...) {
        status = grpc::Status(grpc::StatusCode::INTERNAL, "test service handler failed");
    }
    // Trailers go out with the status, so they must be added before Finish().
    for (const auto& [k, v] : trailers)
        ctx->AddTrailingMetadata(k, v);
    finished = true;
    --*open;
    reactor->Finish(status);
}

// Returns an empty string when the path and both message types fit, else the problem as text.
std::string checkMethod(const std::string& method, const google::protobuf::Message& request,
                        const google::protobuf::Message& response)
{
    // "/morlan.CheckService/Health" -> "morlan.CheckService.Health"
    if (method.size() < 4 || method.front() != '/')
        return "malformed method path " + method;
    std::string full = method.substr(1);
    auto slash = full.find('/');
    if (slash == std::string::npos)
        return "malformed method path " + method;
    full[slash] = '.';
    const auto* m = google::protobuf::DescriptorPool::generated_pool()->FindMethodByName(full);
    if (!m)
        return "no RPC " + method + " in the schema";
    if (m->input_type() != request.GetDescriptor() || m->output_type() != response.GetDescriptor())
        return "RPC " + method + " does not take " + request.GetDescriptor()->full_name() + " and answer "
               + response.GetDescriptor()->full_name();
    return {};
}

} // namespace

grpc::ServerUnaryReactor* ServiceHost::dispatch(grpc::CallbackServerContext* ctx, std::string method,
                                                const google::protobuf::Message& request,
                                                const google::protobuf::Message& response, Body body)
{
    auto pending = std::make_shared<PendingCall>();
    pending->open = m_openCalls;
    // Raised before any check, because each route to an answer lowers it in finishWith().
    ++*m_openCalls;
    pending->ctx = ctx;
    pending->body = std::move(body);

    RecordedCall& call = pending->call;
    call.method = std::move(method);
    call.receivedAt = std::chrono::system_clock::now();
    for (const auto& [key, value] : ctx->client_metadata())
        call.metadata.emplace(std::string(key.data(), key.size()), std::string(value.data(), value.size()));
    const auto deadline = ctx->deadline();
    // The maximum time point means that the client set no deadline.
    if (deadline != std::chrono::system_clock::time_point::max())
        call.deadline = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - call.receivedAt);
    // New() makes an empty message of the same concrete type, which lets requestAs() find that
    // type later.
    std::shared_ptr<google::protobuf::Message> copy(request.New());
    copy->CopyFrom(request);
    call.request = std::move(copy);
    m_recorder.add(call);

    auto* reactor = new CallReactor(pending);

    if (std::string problem = checkMethod(call.method, request, response); !problem.empty()) {
        pending->finishWith([&] { return grpc::Status(grpc::StatusCode::INTERNAL, "test service: " + problem); });
        return reactor;
    }

    // Taken after the path check, so a mistyped path uses up no scripted fault.
    std::optional<Fault> fault = m_faults.take(call.method);
    if (!fault) {
        pending->finishWith([&] { return pending->body(pending->call); });
        return reactor;
    }
    pending->trailers = fault->trailers;
    if (fault->drop)
        return reactor; // answered only by OnCancel

    // Copies the status and shares the pending call, since the local fault is gone when a held or
    // delayed answer runs.
    auto answer = [pending, status = fault->status] {
        pending->finishWith([&] { return status ? *status : pending->body(pending->call); });
    };
    // A gate wins over a delay: a fault with both waits for the gate alone.
    if (fault->gate)
        fault->gate->pass(std::move(answer));
    else if (fault->delay.count() > 0)
        m_scheduler.after(fault->delay, std::move(answer));
    else
        answer();
    return reactor;
}

} // namespace testservice
