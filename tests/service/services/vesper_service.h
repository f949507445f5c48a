#pragma once

#include "hosted_service.h"

#include "vesper.grpc.pb.h"

#include <string>

namespace testservice {

class ServiceState;

// VesperService: converts an export file of the outside system Vesper into
// an XLSX workbook (VesperWorkbook) and keeps every conversion of a user,
// with its source and result, in a history (VesperState).
class VesperService final : public HostedService<morlan::VesperService::CallbackService> {
public:
    explicit VesperService(ServiceHost& host);

    grpc::ServerUnaryReactor* Convert(grpc::CallbackServerContext* ctx, const morlan::VesperConvertRequest* request,
        morlan::VesperConvertResponse* response) override;
    grpc::ServerUnaryReactor* ListConversions(grpc::CallbackServerContext* ctx, const morlan::ListVesperConversionsRequest* request,
        morlan::VesperConversionsListResponse* response) override;
    grpc::ServerUnaryReactor* DownloadSource(grpc::CallbackServerContext* ctx, const morlan::DownloadVesperFileRequest* request,
        morlan::VesperFileResponse* response) override;
    grpc::ServerUnaryReactor* DownloadResult(grpc::CallbackServerContext* ctx, const morlan::DownloadVesperFileRequest* request,
        morlan::VesperFileResponse* response) override;
    grpc::ServerUnaryReactor* UpdateName(grpc::CallbackServerContext* ctx, const morlan::UpdateVesperConversionNameRequest* request,
        morlan::VesperConversionResponse* response) override;
    grpc::ServerUnaryReactor* DeleteConversion(grpc::CallbackServerContext* ctx, const morlan::DeleteVesperConversionRequest* request,
        morlan::MessageResponse* response) override;
};

} // namespace testservice
