#pragma once

#include "hosted_service.h"

#include "ws_supply_plans.grpc.pb.h"

namespace testservice {

// WsSupplyPlansService: plan positions per target stock (one provider
// stock supplies a planned quantity of a product), created one by one or
// from a CSV file, and their substitutions, which can be cancelled.
class WsSupplyPlansService final : public HostedService<morlan::WsSupplyPlansService::CallbackService> {
public:
    explicit WsSupplyPlansService(ServiceHost& host);

#define MORLAN_TS_DECLARE(Method, Request, Reply)                                                               \
    grpc::ServerUnaryReactor* Method(grpc::CallbackServerContext* ctx, const morlan::Request* request,          \
                                     morlan::Reply* response) override;
    MORLAN_TS_DECLARE(ListPaginated, ListSupplyPlansPaginatedRequest, ListSupplyPlansPaginatedResponse)
    MORLAN_TS_DECLARE(Create, CreateSupplyPlanRequest, MessageResponse)
    MORLAN_TS_DECLARE(CreateCSV, CreateSupplyPlanCSVRequest, SupplyPlanBatchResponse)
    MORLAN_TS_DECLARE(Update, UpdateSupplyPlanRequest, MessageResponse)
    MORLAN_TS_DECLARE(DeleteBatch, UUIDArrayRequest, SupplyPlanBatchResponse)
    MORLAN_TS_DECLARE(CreateSubstitution, CreateSubstitutionRequest, SubstitutionResponse)
    MORLAN_TS_DECLARE(ListSubstitutions, ListSubstitutionsPaginatedRequest, ListSubstitutionsPaginatedResponse)
    MORLAN_TS_DECLARE(CancelSubstitution, CancelSubstitutionRequest, SubstitutionResponse)
#undef MORLAN_TS_DECLARE
};

} // namespace testservice
