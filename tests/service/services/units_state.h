#pragma once

#include "units.pb.h"
#include "ws_units.pb.h"

#include <map>
#include <string>

namespace testservice {

// The global unit sets, by id.
struct UnitsState {
    std::map<int, morlan::Unit> byId;
    int lastId = 0;
};

// The unit sets of every workspace, by id (ids are unique across workspaces).
struct WsUnitsState {
    std::map<int, morlan::WsUnit> byId;
    int lastId = 0;
};

} // namespace testservice
