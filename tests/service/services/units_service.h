/*
 * Declares the server side of the unit-set calls in gRPC's callback style, where a method returns
 * a reactor for the call and not a status. The object keeps no sets of its own: they live in the
 * host's state, which is how one call sees what another has changed.
 */
#pragma once

#include "hosted_service.h"

#include "units.grpc.pb.h"

namespace testservice {

// UnitsService: the global unit sets (UnitsState), for any signed-in caller.
class UnitsService final : public HostedService<morlan::UnitsService::CallbackService> {
public:
    explicit UnitsService(ServiceHost& host);

    grpc::ServerUnaryReactor* ListID(grpc::CallbackServerContext* ctx, const morlan::ListUnitIDRequest* request,
                                     morlan::ListUnitIDResponse* response) override;
    grpc::ServerUnaryReactor* List(grpc::CallbackServerContext* ctx, const morlan::ListUnitsRequest* request,
                                   morlan::UnitsListResponse* response) override;
    // Unknown ids are left out of the answer without an error.
    grpc::ServerUnaryReactor* GetBatch(grpc::CallbackServerContext* ctx, const morlan::GetUnitBatchRequest* request,
                                       morlan::GetUnitBatchResponse* response) override;
    grpc::ServerUnaryReactor* Create(grpc::CallbackServerContext* ctx, const morlan::CreateUnitRequest* request,
                                     morlan::UnitResponse* response) override;
    // Takes the text of a file, not a path, and creates all of its sets or none.
    grpc::ServerUnaryReactor* CreateJSON(grpc::CallbackServerContext* ctx,
                                         const morlan::CreateUnitJSONRequest* request,
                                         morlan::MessageResponse* response) override;
    // Overwrites name and units together; what the request leaves out is not kept.
    grpc::ServerUnaryReactor* Update(grpc::CallbackServerContext* ctx, const morlan::UpdateUnitRequest* request,
                                     morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* Delete(grpc::CallbackServerContext* ctx, const morlan::DeleteUnitRequest* request,
                                     morlan::MessageResponse* response) override;
    // Missing ids are listed in the response while the status stays OK.
    grpc::ServerUnaryReactor* DeleteBatch(grpc::CallbackServerContext* ctx,
                                          const morlan::DeleteUnitBatchRequest* request,
                                          morlan::DeleteUnitBatchResponse* response) override;
};

} // namespace testservice
