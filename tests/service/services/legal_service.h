#pragma once

#include "legal.grpc.pb.h"

namespace testservice {

class ServiceHost;

// LegalService: GetCurrentBundle answers the LegalState held in the shared state.
class LegalService final : public morlan::LegalService::CallbackService {
public:
    explicit LegalService(ServiceHost& host)
        : m_host(host)
    {
    }

    grpc::ServerUnaryReactor* GetCurrentBundle(grpc::CallbackServerContext* ctx,
                                               const morlan::GetCurrentBundleRequest* request,
                                               morlan::LegalBundleResponse* response) override;

private:
    ServiceHost& m_host;
};

} // namespace testservice
