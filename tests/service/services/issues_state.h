#pragma once

#include "issues.pb.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testservice {

// One support issue as the test service keeps it: the message it answers
// with, and the bytes of its log archive and of its files.
struct StoredIssue {
    morlan::Issue issue;
    std::string logData;
    std::map<std::string, std::string> fileData;  // by file id
    std::set<std::string> resolutionFileIds;      // files sent with the resolution
    std::int64_t reporterSeenMs = 0;              // last poll of the reporter
    std::int64_t supportSeenMs = 0;               // last poll of the support side
};

// The support issues of every user; tests read and change them through
// ServiceState::with<IssuesState>.
struct IssuesState {
    std::map<std::string, StoredIssue> byId;
    std::vector<std::string> order; // ids, oldest first

    StoredIssue* find(const std::string& id)
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &it->second;
    }
};

} // namespace testservice
