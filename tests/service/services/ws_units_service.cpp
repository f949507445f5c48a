/*
 * Serves the unit-set calls of the test service from the in-memory WsUnitsState. Each handler
 * passes its path and a lambda to m_host.serve, and the lambda runs its work through withWsUnits,
 * which refuses callers who may not write, settles the workspace and hands over the state. Records
 * of different workspaces share one map keyed by id, so each handler compares workspaceid itself
 * before it shows or changes a record. New ids come from the shared counter lastId.
 */
#include "ws_units_service.h"
#include "service_registry.h"

#include "directory_errors.h"
#include "directory_paging.h"
#include "jwt_helper.h"
#include "service_host.h"
#include "units_state.h"
#include "workspace_scope.h"
#include "ws_write_check.h"

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/time_util.h>

namespace testservice {

namespace {

using google::protobuf::util::TimeUtil;

// Runs body(state, workspace id) for one call and returns its status. The writer check comes first
// and returns before the state is entered, because checkWorkspaceWriter takes the state lock on
// its own. Body gets the whole map, not a view of one workspace, so the filtering by ws is left to
// it.
template <typename Body>
grpc::Status withWsUnits(ServiceHost& host, const RecordedCall& call, Body body)
{
    // Keeps what follows the last slash: "/morlan.WsUnitsService/ListID" gives "ListID". Without a
    // slash, rfind gives npos, npos + 1 wraps to 0 and the whole string is kept.
    const std::string method = call.method.substr(call.method.rfind('/') + 1);
    // Names missing from this list count as writes and need a managing role, so a new read-only
    // method has to be added here or plain members will be refused.
    if (!isReadMethod(method, {"ListID", "List", "GetBatch"})) {
        if (grpc::Status refused = checkWorkspaceWriter(host.state(), call); !refused.ok())
            return refused;
    }
    // Both lambdas capture by reference, and the status body returns is passed back out through
    // them unchanged.
    return inWorkspace(host.state(), call, [&](const std::string& ws) {
        return host.state().with<WsUnitsState>([&](WsUnitsState& s) { return body(s, ws); });
    });
}

} // namespace

WsUnitsService::WsUnitsService(ServiceHost& host)
    : HostedService(host)
{
}

// Gives the service away as a plain grpc::Service, so whoever registers it needs neither this
// class's header nor its generated code.
std::unique_ptr<grpc::Service> makeWsUnitsService(ServiceHost& host)
{
    return std::make_unique<WsUnitsService>(host);
}

// Walks the whole map and returns the ids alone, without paging. A workspace that has no unit sets
// gets an empty list and OK, not an error.
grpc::ServerUnaryReactor* WsUnitsService::ListID(grpc::CallbackServerContext* ctx,
                                               const morlan::ListWsUnitIDRequest* request,
                                               morlan::ListWsUnitIDResponse* response)
{
    return m_host.serve(ctx, "/morlan.WsUnitsService/ListID", request, response,
                        [this](const morlan::ListWsUnitIDRequest&, morlan::ListWsUnitIDResponse& out,
                               const RecordedCall& call) {
                            return withWsUnits(m_host, call, [&](WsUnitsState& s, const std::string& ws) {
                                for (const auto& [id, unit] : s.byId) {
                                    if (unit.workspaceid() == ws)
                                        out.add_ids(id);
                                }
                                return grpc::Status::OK;
                            });
                        });
}

// Filters first and pages afterwards, so the total counts the matches in this workspace rather
// than the records on one page.
grpc::ServerUnaryReactor* WsUnitsService::List(grpc::CallbackServerContext* ctx, const morlan::ListWsUnitsRequest* request,
                                             morlan::ListWsUnitsResponse* response)
{
    return m_host.serve(ctx, "/morlan.WsUnitsService/List", request, response,
                        [this](const morlan::ListWsUnitsRequest& in, morlan::ListWsUnitsResponse& out,
                               const RecordedCall& call) {
                            return withWsUnits(m_host, call, [&](WsUnitsState& s, const std::string& ws) {
                                // Holds pointers into s.byId to avoid copying units that fall
                                // outside the page. They stay valid only because nothing in this
                                // lambda adds to or erases from the map.
                                std::vector<const morlan::WsUnit*> hits;
                                for (const auto& [id, unit] : s.byId) {
                                    // The workspace test stands first, so a foreign record is
                                    // dropped before its name is looked at. The search covers the
                                    // name only, not the units inside the set.
                                    if (unit.workspaceid() == ws && matchesSearch(in.search(), {unit.name()}))
                                        hits.push_back(&unit);
                                }
                                const PageWindow w = pageInto(hits, in.page(), in.limit(), out.mutable_units());
                                // The page and limit in the reply are the ones pageInto settled
                                // on, not a direct echo of the request.
                                out.set_page(w.page);
                                out.set_limit(w.limit);
                                out.set_total(w.total);
                                out.set_totalpages(w.totalPages);
                                return grpc::Status::OK;
                            });
                        });
}

// Looks the ids up one at a time, so the reply follows the order of the request and an id given
// twice is returned twice.
grpc::ServerUnaryReactor* WsUnitsService::GetBatch(grpc::CallbackServerContext* ctx,
                                                 const morlan::GetWsUnitBatchRequest* request,
                                                 morlan::GetWsUnitBatchResponse* response)
{
    return m_host.serve(ctx, "/morlan.WsUnitsService/GetBatch", request, response,
                        [this](const morlan::GetWsUnitBatchRequest& in, morlan::GetWsUnitBatchResponse& out,
                               const RecordedCall& call) {
                            return withWsUnits(m_host, call, [&](WsUnitsState& s, const std::string& ws) {
                                for (int id : in.ids()) {
                                    // An id that is unknown or belongs to another workspace is
                                    // left out silently and the call still succeeds; a client has
                                    // to compare ids to see what is missing. DeleteBatch, in
                                    // contrast, reports such ids.
                                    if (auto it = s.byId.find(id); it != s.byId.end() && it->second.workspaceid() == ws)
                                        *out.add_units() = it->second;
                                }
                                return grpc::Status::OK;
                            });
                        });
}

grpc::ServerUnaryReactor* WsUnitsService::Create(grpc::CallbackServerContext* ctx,
                                               const morlan::CreateWsUnitRequest* request,
                                               morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.WsUnitsService/Create", request, response,
                        [this](const morlan::CreateWsUnitRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withWsUnits(m_host, call, [&](WsUnitsState& s, const std::string& ws) {
                                // Runs before the counter moves, so a refused request uses up no
                                // id and stores nothing.
                                if (grpc::Status bad = checkUnitSet(in.name(), in.units()); !bad.ok())
                                    return bad;
                                morlan::WsUnit unit;
                                // lastId holds the last id handed out: at 7, the new unit gets 8
                                // and lastId becomes 8. The counter is shared between workspaces
                                // because byId is keyed by id alone, and the delete methods do not
                                // lower it, so a deleted id is not given out again.
                                unit.set_id(++s.lastId);
                                unit.set_workspaceid(ws);
                                // Only the name and the units come from the request. The update
                                // time is copied from the creation time instead of being read from
                                // the clock again, so the two are exactly equal until the first
                                // Update.
                                unit.set_name(in.name());
                                *unit.mutable_units() = in.units();
                                *unit.mutable_createdat() = TimeUtil::GetCurrentTime();
                                *unit.mutable_updatedat() = unit.createdat();
                                s.byId[unit.id()] = unit;
                                out.set_message("Unit set created");
                                return grpc::Status::OK;
                            });
                        });
}

// Creates several unit sets from one JSON text, all or nothing: the first loop checks them and the
// second stores them.
grpc::ServerUnaryReactor* WsUnitsService::CreateJSON(grpc::CallbackServerContext* ctx,
                                                   const morlan::CreateWsUnitJSONRequest* request,
                                                   morlan::MessageResponse* response)
{
    return m_host.serve(
        ctx, "/morlan.WsUnitsService/CreateJSON", request, response,
        [this](const morlan::CreateWsUnitJSONRequest& in, morlan::MessageResponse& out, const RecordedCall& call) {
            return withWsUnits(m_host, call, [&](WsUnitsState& s, const std::string& ws) {
                // The file: {"units": [{"name": ..., "units": {"base": ..., "additional": [...], "precision": N}}]}
                morlan::GetWsUnitBatchResponse file; // {"units": [{"name": ..., "units": {...}}]}
                // Parsing uses the default options, under which a field the message does not know
                // makes the whole file fail. A valid file with no units is refused with the same
                // error.
                if (!google::protobuf::util::JsonStringToMessage(in.data(), &file).ok() || file.units().empty())
                    return invalid("The file is not a unit-set file", "Файл не является файлом наборов единиц");
                // Has to finish before anything is stored. If the third of three sets is bad, the
                // call returns here with the map and lastId untouched; checking inside the second
                // loop would leave the first two behind.
                for (const morlan::WsUnit& u : file.units()) {
                    if (grpc::Status bad = checkUnitSet(u.name(), u.units()); !bad.ok())
                        return bad;
                }
                for (const morlan::WsUnit& u : file.units()) {
                    // Built afresh instead of copying u, because the file is parsed as full WsUnit
                    // messages and could carry its own id, workspace or times. Those are ignored.
                    morlan::WsUnit unit;
                    unit.set_id(++s.lastId);
                                unit.set_workspaceid(ws);
                    unit.set_name(u.name());
                    *unit.mutable_units() = u.units();
                    *unit.mutable_createdat() = TimeUtil::GetCurrentTime();
                    *unit.mutable_updatedat() = unit.createdat();
                    s.byId[unit.id()] = unit;
                }
                out.set_message("Created " + std::to_string(file.units_size()) + " unit sets");
                return grpc::Status::OK;
            });
        });
}

// Replaces the name and the units as a whole; there is no merging with the old values. The id,
// workspace and creation time stay as they were.
grpc::ServerUnaryReactor* WsUnitsService::Update(grpc::CallbackServerContext* ctx,
                                               const morlan::UpdateWsUnitRequest* request,
                                               morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.WsUnitsService/Update", request, response,
                        [this](const morlan::UpdateWsUnitRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withWsUnits(m_host, call, [&](WsUnitsState& s, const std::string& ws) {
                                auto it = s.byId.find(in.id());
                                // A unit set of another workspace gets the same answer as one that
                                // does not exist, so the reply does not reveal that the id is in
                                // use.
                                if (it == s.byId.end() || it->second.workspaceid() != ws)
                                    return unitNotFound();
                                // Comes after the lookup, so an unknown id is reported as not
                                // found even when the new name or units are bad too. It comes
                                // before the first setter, so a refusal leaves the record
                                // unchanged.
                                if (grpc::Status bad = checkUnitSet(in.name(), in.units()); !bad.ok())
                                    return bad;
                                it->second.set_name(in.name());
                                *it->second.mutable_units() = in.units();
                                *it->second.mutable_updatedat() = TimeUtil::GetCurrentTime();
                                out.set_message("Unit set updated");
                                return grpc::Status::OK;
                            });
                        });
}

grpc::ServerUnaryReactor* WsUnitsService::Delete(grpc::CallbackServerContext* ctx,
                                               const morlan::DeleteWsUnitRequest* request,
                                               morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.WsUnitsService/Delete", request, response,
                        [this](const morlan::DeleteWsUnitRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withWsUnits(m_host, call, [&](WsUnitsState& s, const std::string& ws) {
                                auto it = s.byId.find(in.id());
                                // The end() test must stay on the left, since the iterator may be
                                // dereferenced only when the id was found.
                                if (it == s.byId.end() || it->second.workspaceid() != ws)
                                    return unitNotFound();
                                s.byId.erase(it);
                                out.set_message("Unit set deleted");
                                return grpc::Status::OK;
                            });
                        });
}

// Deletes what it can and reports the rest: ids that fail do not undo or stop the others, and the
// status is OK even when nothing was deleted.
grpc::ServerUnaryReactor* WsUnitsService::DeleteBatch(grpc::CallbackServerContext* ctx,
                                                    const morlan::DeleteWsUnitBatchRequest* request,
                                                    morlan::DeleteWsUnitBatchResponse* response)
{
    return m_host.serve(ctx, "/morlan.WsUnitsService/DeleteBatch", request, response,
                        [this](const morlan::DeleteWsUnitBatchRequest& in, morlan::DeleteWsUnitBatchResponse& out,
                               const RecordedCall& call) {
                            return withWsUnits(m_host, call, [&](WsUnitsState& s, const std::string& ws) {
                                int deleted = 0;
                                // With ids 4, 9, 4, where only 4 belongs to the workspace, the
                                // first 4 is erased, 9 gives an error and the second 4 gives
                                // another because it is already gone. The reply then has deleted =
                                // 1 and two errors.
                                for (int id : in.ids()) {
                                    auto it = s.byId.find(id);
                                    if (it != s.byId.end() && it->second.workspaceid() == ws) {
                                        s.byId.erase(it);
                                        ++deleted;
                                    }
                                    else
                                        out.add_errors("unit set " + std::to_string(id) + ": not found");
                                }
                                out.set_deleted(deleted);
                                return grpc::Status::OK;
                            });
                        });
}

} // namespace testservice
