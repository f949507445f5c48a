/*
 * Declares the gRPC callback service for a workspace's products: reading, creating, importing,
 * changing and deleting them, and linking analogs. Each handler overrides one unary call of the
 * generated CallbackService and returns the reactor through which gRPC finishes that call. gRPC
 * may run handlers on several threads at once, and the class declares no data of its own, so what
 * the calls share has to be reached through the host. The registry creates the object through
 * makeProductsService and passes it on as a plain grpc::Service.
 */
#pragma once

#include "hosted_service.h"

#include "ws_products.grpc.pb.h"

namespace testservice {

// WsProductsService: the products of the caller's workspace (ProductsState),
// their manufacturers taken from the organisation directory, analog links,
// and the CSV import, which parses the chunk it receives.
class ProductsService final : public HostedService<morlan::WsProductsService::CallbackService> {
public:
    // explicit stops a ServiceHost from being converted silently into a service where a service is
    // expected.
    explicit ProductsService(ServiceHost& host);

    grpc::ServerUnaryReactor* ListIDs(grpc::CallbackServerContext* ctx, const morlan::ListProductIDsRequest* request,
                                  morlan::UUIDArrayResponse* response) override;
    grpc::ServerUnaryReactor* List(grpc::CallbackServerContext* ctx, const morlan::ListProductsRequest* request,
                                  morlan::ListProductsResponse* response) override;
    grpc::ServerUnaryReactor* Get(grpc::CallbackServerContext* ctx, const morlan::GetProductRequest* request,
                                  morlan::ProductResponse* response) override;
    grpc::ServerUnaryReactor* GetBatch(grpc::CallbackServerContext* ctx, const morlan::GetProductBatchRequest* request,
                                  morlan::GetProductBatchResponse* response) override;
    grpc::ServerUnaryReactor* Create(grpc::CallbackServerContext* ctx, const morlan::CreateProductRequest* request,
                                  morlan::CreateProductResponse* response) override;
    // Answers with the message type of the batch calls, not with the CreateProductResponse of a
    // single Create.
    grpc::ServerUnaryReactor* CreateCSV(grpc::CallbackServerContext* ctx, const morlan::CreateProductCSVRequest* request,
                                  morlan::ProductBatchResponse* response) override;
    grpc::ServerUnaryReactor* Update(grpc::CallbackServerContext* ctx, const morlan::UpdateProductRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UpdateUnits(grpc::CallbackServerContext* ctx, const morlan::UpdateProductUnitsRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* SetActive(grpc::CallbackServerContext* ctx, const morlan::SetActiveProductRequest* request,
                                  morlan::MessageResponse* response) override;
    // The single SetActive answers with a plain message; this form has the batch reply, as
    // DeleteBatch does, so the two handlers cannot share a response type.
    grpc::ServerUnaryReactor* SetActiveBatch(grpc::CallbackServerContext* ctx, const morlan::SetActiveBatchProductRequest* request,
                                  morlan::ProductBatchResponse* response) override;
    grpc::ServerUnaryReactor* Delete(grpc::CallbackServerContext* ctx, const morlan::DeleteProductRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteBatch(grpc::CallbackServerContext* ctx, const morlan::UUIDArrayRequest* request,
                                  morlan::ProductBatchResponse* response) override;
    // A link is a record with its own id in ProductsState::analogs, apart from the products, which
    // is why links have their own create, list and delete calls.
    grpc::ServerUnaryReactor* CreateAnalog(grpc::CallbackServerContext* ctx, const morlan::CreateProductAnalogRequest* request,
                                  morlan::ProductAnalogResponse* response) override;
    grpc::ServerUnaryReactor* ListAnalogs(grpc::CallbackServerContext* ctx, const morlan::ListProductAnalogsRequest* request,
                                  morlan::ListProductAnalogsResponse* response) override;
    grpc::ServerUnaryReactor* DeleteAnalog(grpc::CallbackServerContext* ctx, const morlan::DeleteProductAnalogRequest* request,
                                  morlan::MessageResponse* response) override;
};

} // namespace testservice
