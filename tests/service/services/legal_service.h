#pragma once

#include "hosted_service.h"

#include "legal.grpc.pb.h"

namespace testservice {

// LegalService: GetCurrentBundle answers the LegalState held in the shared state.
class LegalService final : public HostedService<morlan::LegalService::CallbackService> {
public:
    explicit LegalService(ServiceHost& host);

    grpc::ServerUnaryReactor* GetCurrentBundle(grpc::CallbackServerContext* ctx,
                                               const morlan::GetCurrentBundleRequest* request,
                                               morlan::LegalBundleResponse* response) override;
};

} // namespace testservice
