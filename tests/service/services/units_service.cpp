/*
 * Answers the unit-set calls of the test service from a map held in memory. Each RPC method gives
 * its path, request and response to the host together with a handler, and the handler goes through
 * withUnits, which brings in UnitsState for a signed-in caller. Handlers that store a set run
 * checkUnitSet on it first, so a refused call leaves the map and the id counter as they were.
 * Create and CreateJSON draw their ids from the same counter, which is not wound back when sets
 * are deleted.
 */
#include "units_service.h"
#include "service_registry.h"

#include "units_json_file.h"

#include "directory_errors.h"
#include "directory_paging.h"
#include "jwt_helper.h"
#include "service_host.h"
#include "units_state.h"

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/time_util.h>

namespace testservice {

namespace {

using google::protobuf::util::TimeUtil;

// Runs `body` on the UnitsState and makes its status the answer of the call. The user id that
// asSignedIn provides is dropped: unit sets are global, so whoever is signed in reads and changes
// the same map.
template <typename Body>
grpc::Status withUnits(ServiceHost& host, const RecordedCall& call, Body body)
{
    return asSignedIn(host.state(), call, [&](const std::string&) {
        // The state is passed by reference for the length of `body`; pointers and iterators into
        // it should not be kept after `body` returns.
        return host.state().with<UnitsState>([&](UnitsState& s) { return body(s); });
    });
}

} // namespace

UnitsService::UnitsService(ServiceHost& host)
    : HostedService(host)
{
}

// The caller owns the result. It is held through the gRPC base class, whose destructor is virtual,
// so dropping the pointer destroys the whole service.
std::unique_ptr<grpc::Service> makeUnitsService(ServiceHost& host)
{
    return std::make_unique<UnitsService>(host);
}

// Ids come out in ascending order because the map is sorted by key. After sets 1, 2 and 3 are
// created and 2 is deleted, the answer is 1, 3.
grpc::ServerUnaryReactor* UnitsService::ListID(grpc::CallbackServerContext* ctx,
                                               const morlan::ListUnitIDRequest* request,
                                               morlan::ListUnitIDResponse* response)
{
    return m_host.serve(ctx, "/morlan.UnitsService/ListID", request, response,
                        [this](const morlan::ListUnitIDRequest&, morlan::ListUnitIDResponse& out,
                               const RecordedCall& call) {
                            return withUnits(m_host, call, [&](UnitsState& s) {
                                for (const auto& [id, unit] : s.byId)
                                    out.add_ids(id);
                                return grpc::Status::OK;
                            });
                        });
}

// Filters first and cuts the page afterwards, so the page is taken from the matching sets and not
// from the whole map.
grpc::ServerUnaryReactor* UnitsService::List(grpc::CallbackServerContext* ctx, const morlan::ListUnitsRequest* request,
                                             morlan::UnitsListResponse* response)
{
    return m_host.serve(ctx, "/morlan.UnitsService/List", request, response,
                        [this](const morlan::ListUnitsRequest& in, morlan::UnitsListResponse& out,
                               const RecordedCall& call) {
                            return withUnits(m_host, call, [&](UnitsState& s) {
                                // Pointers are enough here: nothing is added to or erased from the
                                // map before the page is copied out, and sets outside the page are
                                // not copied at all.
                                std::vector<const morlan::Unit*> hits;
                                for (const auto& [id, unit] : s.byId) {
                                    // Only the name of the set takes part in the search; the names
                                    // of its base and additional units do not.
                                    if (matchesSearch(in.search(), {unit.name()}))
                                        hits.push_back(&unit);
                                }
                                const PageWindow w = pageInto(hits, in.page(), in.limit(), out.mutable_units());
                                // The answer carries the window pageInto settled on, not the page
                                // and limit as requested.
                                out.set_page(w.page);
                                out.set_limit(w.limit);
                                out.set_total(w.total);
                                out.set_totalpages(w.totalPages);
                                return grpc::Status::OK;
                            });
                        });
}

// Follows the order of the requested ids and skips unknown ones without an error, so a client has
// to match sets by id, not by position. Ids 3, 9, 3 with no set 9 give set 3 twice.
grpc::ServerUnaryReactor* UnitsService::GetBatch(grpc::CallbackServerContext* ctx,
                                                 const morlan::GetUnitBatchRequest* request,
                                                 morlan::GetUnitBatchResponse* response)
{
    return m_host.serve(ctx, "/morlan.UnitsService/GetBatch", request, response,
                        [this](const morlan::GetUnitBatchRequest& in, morlan::GetUnitBatchResponse& out,
                               const RecordedCall& call) {
                            return withUnits(m_host, call, [&](UnitsState& s) {
                                for (int id : in.ids()) {
                                    // Uses find because operator[] would add an empty set under an
                                    // unknown id.
                                    if (auto it = s.byId.find(id); it != s.byId.end())
                                        *out.add_units() = it->second;
                                }
                                return grpc::Status::OK;
                            });
                        });
}

// Stores a new set and returns it whole, with the id and times given here. Names need not be
// unique: two calls with the same name make two sets.
grpc::ServerUnaryReactor* UnitsService::Create(grpc::CallbackServerContext* ctx,
                                               const morlan::CreateUnitRequest* request,
                                               morlan::UnitResponse* response)
{
    return m_host.serve(ctx, "/morlan.UnitsService/Create", request, response,
                        [this](const morlan::CreateUnitRequest& in, morlan::UnitResponse& out,
                               const RecordedCall& call) {
                            return withUnits(m_host, call, [&](UnitsState& s) {
                                // Checked before the counter moves, so a refused set uses up no
                                // id.
                                if (grpc::Status bad = checkUnitSet(in.name(), in.units()); !bad.ok())
                                    return bad;
                                morlan::Unit unit;
                                // The counter is raised before use: from its initial 0 the first
                                // set gets id 1.
                                unit.set_id(++s.lastId);
                                unit.set_name(in.name());
                                *unit.mutable_units() = in.units();
                                *unit.mutable_createdat() = TimeUtil::GetCurrentTime();
                                *unit.mutable_updatedat() = unit.createdat();
                                // The stored set and the returned one are equal copies. Their
                                // updatedat was copied from createdat, so a new set carries two
                                // identical times, not two clock readings.
                                s.byId[unit.id()] = unit;
                                *out.mutable_unit() = unit;
                                return grpc::Status::OK;
                            });
                        });
}

// Creates every set of the uploaded text or none of them, in three steps: read, check all, store
// all. Two formats are tried in turn and both end up in `file`, so the later steps do not depend
// on the format. The answer gives the number of sets, not their ids.
grpc::ServerUnaryReactor* UnitsService::CreateJSON(grpc::CallbackServerContext* ctx,
                                                   const morlan::CreateUnitJSONRequest* request,
                                                   morlan::MessageResponse* response)
{
    return m_host.serve(
        ctx, "/morlan.UnitsService/CreateJSON", request, response,
        [this](const morlan::CreateUnitJSONRequest& in, morlan::MessageResponse& out, const RecordedCall& call) {
            return withUnits(m_host, call, [&](UnitsState& s) {
                // The file: {"units": [{"name": ..., "units": {"base": ..., "additional": [...], "precision": N}}]}
                // or the file the client writes (one set, or an array of sets).
                morlan::GetUnitBatchResponse file;
                // The client's own format fails here because its "units" is an object, or its top
                // level an array, where this message needs an object with a list. A text that
                // parses but yields no sets goes to the second reader too.
                if (!google::protobuf::util::JsonStringToMessage(in.data(), &file).ok() || file.units().empty()) {
                    // A failed parse may leave the message partly filled; clearing it makes sure
                    // only sets from the second reader are stored.
                    file.Clear();
                    std::vector<morlan::Unit> read;
                    std::string reason;
                    // The reader's reason is appended unchanged to both the English and the
                    // Russian text.
                    if (!readUnitsJsonFile(in.data(), &read, &reason))
                        return invalid("The file is not a unit-set file: " + reason,
                                       "Файл не является файлом наборов единиц: " + reason);
                    for (morlan::Unit& u : read)
                        *file.add_units() = std::move(u);
                }
                // This pass only checks. If the third of three sets has no name, the call fails
                // with nothing stored; checking and storing in one loop would leave the first two
                // behind.
                for (const morlan::Unit& u : file.units()) {
                    if (grpc::Status bad = checkUnitSet(u.name(), u.units()); !bad.ok())
                        return bad;
                }
                // Each set is built anew from its name and units, so an id or times given in the
                // file are ignored.
                for (const morlan::Unit& u : file.units()) {
                    morlan::Unit unit;
                    // Ids follow the file's order: with lastId at 7, three sets become 8, 9 and
                    // 10.
                    unit.set_id(++s.lastId);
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

// Replaces the name and the units as a whole, with no merging, so the caller must send the full
// set. The id and createdat stay. An unknown id is reported before any fault in the new content.
grpc::ServerUnaryReactor* UnitsService::Update(grpc::CallbackServerContext* ctx,
                                               const morlan::UpdateUnitRequest* request,
                                               morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.UnitsService/Update", request, response,
                        [this](const morlan::UpdateUnitRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withUnits(m_host, call, [&](UnitsState& s) {
                                auto it = s.byId.find(in.id());
                                if (it == s.byId.end())
                                    return unitNotFound();
                                if (grpc::Status bad = checkUnitSet(in.name(), in.units()); !bad.ok())
                                    return bad;
                                // `it` refers to the element inside the map, so these writes
                                // change the stored set directly and need no second lookup.
                                it->second.set_name(in.name());
                                *it->second.mutable_units() = in.units();
                                *it->second.mutable_updatedat() = TimeUtil::GetCurrentTime();
                                out.set_message("Unit set updated");
                                return grpc::Status::OK;
                            });
                        });
}

grpc::ServerUnaryReactor* UnitsService::Delete(grpc::CallbackServerContext* ctx,
                                               const morlan::DeleteUnitRequest* request,
                                               morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.UnitsService/Delete", request, response,
                        [this](const morlan::DeleteUnitRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withUnits(m_host, call, [&](UnitsState& s) {
                                // erase returns how many elements it removed, 0 or 1 for a map, so
                                // one lookup both tests and deletes. Deleting the same id again
                                // gives the not-found answer.
                                if (s.byId.erase(in.id()) == 0)
                                    return unitNotFound();
                                out.set_message("Unit set deleted");
                                return grpc::Status::OK;
                            });
                        });
}

// A missing id does not stop the batch or change the OK status; it becomes an entry in errors. The
// deleted count and the number of errors add up to the number of ids sent.
grpc::ServerUnaryReactor* UnitsService::DeleteBatch(grpc::CallbackServerContext* ctx,
                                                    const morlan::DeleteUnitBatchRequest* request,
                                                    morlan::DeleteUnitBatchResponse* response)
{
    return m_host.serve(ctx, "/morlan.UnitsService/DeleteBatch", request, response,
                        [this](const morlan::DeleteUnitBatchRequest& in, morlan::DeleteUnitBatchResponse& out,
                               const RecordedCall& call) {
                            return withUnits(m_host, call, [&](UnitsState& s) {
                                int deleted = 0;
                                for (int id : in.ids()) {
                                    // A repeated id is deleted once and then reported as missing:
                                    // ids 4, 4, 9 with only set 4 stored give deleted = 1 and
                                    // errors for 4 and 9.
                                    if (s.byId.erase(id) != 0)
                                        ++deleted;
                                    else
                                        out.add_errors("unit set " + std::to_string(id) + ": not found");
                                }
                                out.set_deleted(deleted);
                                return grpc::Status::OK;
                            });
                        });
}

} // namespace testservice
