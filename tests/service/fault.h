#pragma once

#include "reply_hold.h"

#include <grpcpp/support/status.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testservice {

// What the test service does to a call instead of (or before) answering it.
//  - delay: wait this long first, then answer (or fail with status);
//  - status: fail with this status (its details go out in the
//    "grpc-status-details-bin" trailer) instead of running the handler;
//  - drop: never answer; the call ends when the client's deadline passes or
//    the client cancels it;
//  - hold: answer (or fail with status) only once the test releases the
//    hold, instead of after a delay;
//  - trailers: extra trailing metadata sent with the answer or failure.
struct Fault {
    std::chrono::milliseconds delay{0};
    std::optional<grpc::Status> status;
    bool drop = false;
    std::shared_ptr<ReplyHold> hold;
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
    static Fault held(std::shared_ptr<ReplyHold> h)
    {
        Fault f;
        f.hold = std::move(h);
        return f;
    }
};

} // namespace testservice
