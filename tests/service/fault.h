#pragma once

#include <grpcpp/support/status.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testservice {

class ReplyGate;

// What the test service does to a call instead of (or before) answering it.
//  - delay: wait this long first, then answer (or fail with status);
//  - status: fail with this status (its details go out in the
//    "grpc-status-details-bin" trailer) instead of running the handler;
//  - drop: never answer; the call ends when the client's deadline passes or
//    the client cancels it;
//  - gate: answer (or fail with status) only when the test opens the gate;
//  - trailers: extra trailing metadata sent with the answer or failure.
struct Fault {
    std::chrono::milliseconds delay{0};
    std::optional<grpc::Status> status;
    bool drop = false;
    std::shared_ptr<ReplyGate> gate;
    std::multimap<std::string, std::string> trailers;

    static Fault fail(grpc::Status s)
    {
        Fault f;
        f.status = std::move(s);
        return f;
    }
    static Fault delayed(std::chrono::milliseconds d)
    {
        Fault f;
        f.delay = d;
        return f;
    }
    static Fault dropped()
    {
        Fault f;
        f.drop = true;
        return f;
    }
};

} // namespace testservice
