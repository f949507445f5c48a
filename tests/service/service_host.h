#pragma once

#include "call_recorder.h"
#include "delay_scheduler.h"
#include "fault_script.h"
#include "recorded_call.h"
#include "service_state.h"

#include <grpcpp/server_context.h>
#include <grpcpp/support/server_callback.h>
#include <grpcpp/support/status.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace testservice {

// What every service object of the test service shares: the data, the call
// log, the scripted faults and the timer for delayed answers.
//
// Every RPC method of a service goes through serve(), which records the
// call, applies a scripted fault if one matches, and otherwise runs the
// handler and finishes the call with its status:
//
//   grpc::ServerUnaryReactor* Health(grpc::CallbackServerContext* ctx,
//                                    const morlan::HealthRequest* request,
//                                    morlan::HealthResponse* response) override
//   {
//       return m_host.serve(ctx, "/morlan.CheckService/Health", request, response,
//           [this](const morlan::HealthRequest&, morlan::HealthResponse& out, const RecordedCall& call) {
//               out = m_host.state().with<CheckState>([](CheckState& s) { return s.health; });
//               return grpc::Status::OK;
//           });
//   }
//
// A method that only answers a copy of one member of a state area can
// hand serve() answerFrom(&CheckState::health) as its handler.
//
// The handler may run on a gRPC thread or, for a delayed call, on the timer
// thread; it must not keep the request or response beyond its return. An
// exception it throws ends the call with INTERNAL and the exception's text.
// The path is checked against the schema: a path that is not an RPC of the
// request's type ends the call with INTERNAL, so a typo shows at once.
class ServiceHost {
public:
    using Body = std::function<grpc::Status(const RecordedCall&)>;

    ServiceState& state() { return m_state; }
    CallRecorder& recorder() { return m_recorder; }
    FaultScript& faults() { return m_faults; }
    DelayScheduler& scheduler() { return m_scheduler; }
    // The calls received and not answered yet (held, delayed, dropped, or
    // being answered now).
    int openCalls() const { return *m_openCalls; }

    template <typename Request, typename Response, typename Handler>
    grpc::ServerUnaryReactor* serve(grpc::CallbackServerContext* ctx, std::string method,
                                    const Request* request, Response* response, Handler handler)
    {
        return dispatch(ctx, std::move(method), *request, *response,
                        [request, response, h = std::move(handler)](const RecordedCall& call) mutable {
                            return h(*request, *response, call);
                        });
    }

    // A handler that answers a copy of `member` of the state area Part.
    template <typename Part, typename Value>
    auto answerFrom(Value Part::*member)
    {
        return [this, member](const auto&, Value& out, const RecordedCall&) {
            out = m_state.with<Part>([member](Part& part) { return part.*member; });
            return grpc::Status::OK;
        };
    }

private:
    grpc::ServerUnaryReactor* dispatch(grpc::CallbackServerContext* ctx, std::string method,
                                       const google::protobuf::Message& request,
                                       const google::protobuf::Message& response, Body body);

    ServiceState m_state;
    CallRecorder m_recorder;
    FaultScript m_faults;
    DelayScheduler m_scheduler;
    std::shared_ptr<std::atomic<int>> m_openCalls = std::make_shared<std::atomic<int>>(0);
};

} // namespace testservice
