/*
 * Declares the gRPC service for stored documents, with one override for each call. An override
 * takes the context, the request and the reply to fill, and returns the reactor through which gRPC
 * finishes the call. The class adds no data of its own: it works through the host reference of
 * HostedService, and the documents lie in the host's state.
 */
#pragma once

#include "hosted_service.h"

#include "documents.grpc.pb.h"

namespace testservice {

// DocumentsService: documents with their bytes, kept per workspace (the
// workspace of the call's token, or none), linked to any number of
// entities; rename, unlink and delete.
class DocumentsService final : public HostedService<morlan::DocumentsService::CallbackService> {
public:
    // Only a reference is kept, so the host must outlive the service.
    explicit DocumentsService(ServiceHost& host);

    grpc::ServerUnaryReactor* Upload(grpc::CallbackServerContext* ctx, const morlan::UploadDocumentRequest* request,
                                     morlan::DocumentResponse* response) override;
    grpc::ServerUnaryReactor* Get(grpc::CallbackServerContext* ctx, const morlan::GetDocumentRequest* request,
                                  morlan::DocumentResponse* response) override;
    grpc::ServerUnaryReactor* ListByEntity(grpc::CallbackServerContext* ctx,
                                           const morlan::ListDocumentsByEntityRequest* request,
                                           morlan::ListDocumentsResponse* response) override;
    grpc::ServerUnaryReactor* Download(grpc::CallbackServerContext* ctx, const morlan::GetDocumentRequest* request,
                                       morlan::DocumentContentResponse* response) override;
    // Drops one link; the document stays and can still be fetched by its id.
    grpc::ServerUnaryReactor* Unlink(grpc::CallbackServerContext* ctx, const morlan::DocumentLinkRequest* request,
                                     morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UpdateFilename(grpc::CallbackServerContext* ctx,
                                             const morlan::UpdateDocumentFilenameRequest* request,
                                             morlan::DocumentResponse* response) override;
    // Drops the document with its bytes and all its links.
    grpc::ServerUnaryReactor* Delete(grpc::CallbackServerContext* ctx, const morlan::DeleteDocumentRequest* request,
                                     morlan::MessageResponse* response) override;
};

} // namespace testservice
