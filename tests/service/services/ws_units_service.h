/*
 * Declares the gRPC callback handlers for unit sets, which override the generated CallbackService
 * methods. A handler returns the reactor that gRPC uses to follow the call to its end, and the
 * answer goes into the response message passed in. The class declares no data of its own: the unit
 * sets live in the host's state, so handlers see one another's changes through it.
 */
#pragma once

#include "hosted_service.h"

#include "ws_units.grpc.pb.h"

namespace testservice {

// WsUnitsService: the unit sets of the caller's workspace (WsUnitsState).
class WsUnitsService final : public HostedService<morlan::WsUnitsService::CallbackService> {
public:
    explicit WsUnitsService(ServiceHost& host);

    grpc::ServerUnaryReactor* ListID(grpc::CallbackServerContext* ctx, const morlan::ListWsUnitIDRequest* request,
                                     morlan::ListWsUnitIDResponse* response) override;
    grpc::ServerUnaryReactor* List(grpc::CallbackServerContext* ctx, const morlan::ListWsUnitsRequest* request,
                                   morlan::ListWsUnitsResponse* response) override;
    // Returns the full records for the given ids and skips those the workspace does not have.
    grpc::ServerUnaryReactor* GetBatch(grpc::CallbackServerContext* ctx, const morlan::GetWsUnitBatchRequest* request,
                                       morlan::GetWsUnitBatchResponse* response) override;
    grpc::ServerUnaryReactor* Create(grpc::CallbackServerContext* ctx, const morlan::CreateWsUnitRequest* request,
                                     morlan::MessageResponse* response) override;
    // Takes the file's text inside the request and stores either the whole file or nothing.
    grpc::ServerUnaryReactor* CreateJSON(grpc::CallbackServerContext* ctx,
                                         const morlan::CreateWsUnitJSONRequest* request,
                                         morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* Update(grpc::CallbackServerContext* ctx, const morlan::UpdateWsUnitRequest* request,
                                     morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* Delete(grpc::CallbackServerContext* ctx, const morlan::DeleteWsUnitRequest* request,
                                     morlan::MessageResponse* response) override;
    // Unlike Delete, which fails on an unknown id, this one succeeds and lists such ids as errors
    // in the response.
    grpc::ServerUnaryReactor* DeleteBatch(grpc::CallbackServerContext* ctx,
                                          const morlan::DeleteWsUnitBatchRequest* request,
                                          morlan::DeleteWsUnitBatchResponse* response) override;
};

} // namespace testservice
