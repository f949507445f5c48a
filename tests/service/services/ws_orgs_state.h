#pragma once

#include "ws_orgs.pb.h"

#include <map>
#include <string>

namespace testservice {

// The organisations of every workspace, keyed by workspace id and INN.
struct WsOrgsState {
    std::map<std::string, morlan::WsOrg> byKey;
    int lastNumber = 0;

    static std::string key(const std::string& workspaceId, const std::string& inn) { return workspaceId + "/" + inn; }

    morlan::WsOrg* find(const std::string& workspaceId, const std::string& inn)
    {
        auto it = byKey.find(key(workspaceId, inn));
        return it == byKey.end() ? nullptr : &it->second;
    }
};

} // namespace testservice
