#pragma once

#include "directory_errors.h"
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

// The answers both unit-set services give alike.
inline grpc::Status unitNotFound() { return notFound("Unit set not found", "Набор единиц не найден"); }

// A unit set needs a name and a named base unit.
inline grpc::Status checkUnitSet(const std::string& name, const morlan::UnitData& units)
{
    if (name.empty())
        return invalid("The name must not be empty", "Название не может быть пустым");
    if (units.base().name().empty())
        return invalid("The base unit must have a name", "У базовой единицы должно быть название");
    return grpc::Status::OK;
}

} // namespace testservice
