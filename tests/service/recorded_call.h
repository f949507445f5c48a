#pragma once

#include <google/protobuf/message.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testservice {

// One call as the test service received it, before any scripted fault.
struct RecordedCall {
    std::uint64_t sequence = 0;                         // 1, 2, ... in arrival order
    std::string method;                                 // "/morlan.CheckService/Health"
    std::multimap<std::string, std::string> metadata;   // every client metadata entry, keys lower case
    std::optional<std::chrono::milliseconds> deadline;  // time left when the call arrived; none: no deadline
    std::shared_ptr<const google::protobuf::Message> request; // a copy of the request message
    std::chrono::system_clock::time_point receivedAt;

    // The first value of a metadata key, or none.
    std::optional<std::string> header(const std::string& key) const
    {
        auto it = metadata.find(key);
        if (it == metadata.end())
            return std::nullopt;
        return it->second;
    }

    // The request as its concrete message type (nullptr when it is another type).
    template <typename T>
    const T* requestAs() const
    {
        return dynamic_cast<const T*>(request.get());
    }
};

} // namespace testservice
