/*
 * Sends product operations over gRPC: reading, creating, editing, activating and deleting
 * products, and managing the analogs linked to them. Each method builds a request, awaits _callRpc
 * with a callable that supplies the token's call options, and converts the reply. Activation and
 * deactivation share one RPC for a single product and one for a batch, told apart by a flag that
 * two local helpers set. The CSV import alone also inspects its converted result before returning,
 * because a refused session can be reported inside an otherwise completed reply.
 */
#include "data/client/grpc_api_client_impl.h"

#include "ws_products.grpc.pb.h"

#include "data/dto_lists.h"

// WsProductsService: the products of the connected workspace.

QCoro::Task<ProductsListPaginatedDto> GrpcApiClient::listProducts(QString token, int limit,
                                                                  std::optional<bool> onlyActive, int page,
                                                                  std::optional<QString> search,
                                                                  std::optional<QString> sortBy,
                                                                  std::optional<QString> sortOrder) {
    // No workspace is named in the request; the token passed to _authOptions is the only context
    // sent with the filters. Page and limit are required and go out unchanged.
    morlan::ListProductsRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    // A missing flag is sent as false, the same as an explicit false, so the restriction to active
    // products applies only when the caller passes true.
    request.set_onlyactive(onlyActive.value_or(false));
    const auto reply = co_await _callRpc<morlan::ListProductsResponse>(
        QStringLiteral("WsProductsService.List"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(products, List));
    co_return ProductsListPaginatedDto::fromProto(reply);
}

QCoro::Task<ProductModel> GrpcApiClient::getProduct(QString token, QString id) {
    morlan::GetProductRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::ProductResponse>(
        QStringLiteral("WsProductsService.Get"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(products, Get));
    // An unset product in the reply reads as protobuf's default instance, so it would give a model
    // built from an empty message instead of an error here.
    co_return ProductModel::fromProto(reply.product());
}

// Fetches several products in one RPC. Nothing here compares the returned products with the
// requested ids, so callers should match them by id and not by position or count.
QCoro::Task<QList<ProductModel>> GrpcApiClient::getProductBatch(QString token, QStringList ids) {
    morlan::GetProductBatchRequest request;
    grpc_convert::addIds(request, ids);
    const auto reply = co_await _callRpc<morlan::GetProductBatchResponse>(
        QStringLiteral("WsProductsService.GetBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, GetBatch));
    co_return DtoLists::fromProtoList<ProductModel>(reply.products());
}

// Returns ids without product data and without paging; getProductBatch can then load the products
// for a chosen part of them.
QCoro::Task<QStringList> GrpcApiClient::listProductIDs(QString token) {
    const auto reply = co_await _callRpc<morlan::UUIDArrayResponse>(
        QStringLiteral("WsProductsService.ListIDs"), morlan::ListProductIDsRequest(),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, ListIDs));
    co_return DtoLists::stringList(reply.ids());
}

// Returns the id of the new product, unlike the update and delete methods, which return a message
// text. The four text parameters before and after innManufacturer follow alphabetical order, so
// the name comes after the model and the article comes first.
QCoro::Task<QString> GrpcApiClient::createProduct(QString token, QString article, QString description,
                                                  QString fullName, std::optional<QString> innManufacturer,
                                                  QString model, QString name, UnitDataModel units) {
    morlan::CreateProductRequest request;
    request.set_name(name.toStdString());
    request.set_fullname(fullName.toStdString());
    request.set_model(model.toStdString());
    request.set_article(article.toStdString());
    request.set_description(description.toStdString());
    *request.mutable_units() = units.toProto();
    request.set_innmanufacturer(grpc_convert::text(innManufacturer));
    const auto reply = co_await _callRpc<morlan::CreateProductResponse>(
        QStringLiteral("WsProductsService.Create"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(products, Create));
    co_return QString::fromStdString(reply.id());
}

QCoro::Task<CreateProductCSVResultDto> GrpcApiClient::createProductCSV(QString token, QByteArray data) {
    morlan::CreateProductCSVRequest request;
    // The length is passed explicitly, so the bytes are copied in full even if the data contains a
    // zero byte; the overload without a length would stop there. The cast is needed because
    // QByteArray reports a signed size. The content is not parsed or re-encoded on this side.
    request.set_data(data.constData(), size_t(data.size()));
    const auto reply = co_await _callRpc<morlan::ProductBatchResponse>(
        QStringLiteral("WsProductsService.CreateCSV"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, CreateCSV));
    // An import that did nothing because the session is not valid fails as
    // unauthenticated, so that the refreshing client repeats it once.
    const CreateProductCSVResultDto result = CreateProductCSVResultDto::fromProto(reply);
    // The RPC has already completed at this point, so this kind of failure can be seen only in the
    // converted result. The check must stay before co_return, otherwise the caller would receive
    // the failed import as an ordinary result.
    _throwIfBatchAuthFailure(result.created, result.errors);
    co_return result;
}

// All five texts are required and sent each time, so a caller changing only the name must also
// pass the current values of the others. Units and the manufacturer's INN, which createProduct
// accepts, are not part of this request; units are changed through updateProductUnits.
QCoro::Task<QString> GrpcApiClient::updateProduct(QString token, QString article, QString description,
                                                  QString fullName, QString id, QString model, QString name) {
    morlan::UpdateProductRequest request;
    request.set_id(id.toStdString());
    request.set_name(name.toStdString());
    request.set_fullname(fullName.toStdString());
    request.set_model(model.toStdString());
    request.set_article(article.toStdString());
    request.set_description(description.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsProductsService.Update"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(products, Update));
    co_return QString::fromStdString(reply.message());
}

// Sends the whole units value for one product, in the same converted form that createProduct uses.
QCoro::Task<QString> GrpcApiClient::updateProductUnits(QString token, QString id, UnitDataModel units) {
    morlan::UpdateProductUnitsRequest request;
    request.set_id(id.toStdString());
    *request.mutable_units() = units.toProto();
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsProductsService.UpdateUnits"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, UpdateUnits));
    co_return QString::fromStdString(reply.message());
}

namespace {

// Builds the request for both directions of the switch, so activateProduct and deactivateProduct
// differ only in the flag. The references are used only while the request is being built, before
// the coroutine suspends, and the returned message holds its own copy of the id.
morlan::SetActiveProductRequest setActive(const QString &id, bool active) {
    morlan::SetActiveProductRequest request;
    request.set_id(id.toStdString());
    request.set_active(active);
    return request;
}

// Batch form of setActive: one flag applies to the entire list, so a mix of activations and
// deactivations needs two calls.
morlan::SetActiveBatchProductRequest setActiveBatch(const QStringList &ids, bool active) {
    morlan::SetActiveBatchProductRequest request;
    grpc_convert::addIds(request, ids);
    request.set_active(active);
    return request;
}

} // namespace

// Sets the state to active instead of toggling it, so the request is the same whatever state the
// product is in now.
QCoro::Task<QString> GrpcApiClient::activateProduct(QString token, QString id) {
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsProductsService.SetActive"), setActive(id, true),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, SetActive));
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<QString> GrpcApiClient::deactivateProduct(QString token, QString id) {
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsProductsService.SetActive"), setActive(id, false),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, SetActive));
    co_return QString::fromStdString(reply.message());
}

// Uses the same RPC and reply type as deactivateProductBatch but returns its own DTO type, so the
// two results cannot be confused by the caller.
QCoro::Task<ActivateProductBatchResultDto> GrpcApiClient::activateProductBatch(QString token, QStringList ids) {
    const auto reply = co_await _callRpc<morlan::ProductBatchResponse>(
        QStringLiteral("WsProductsService.SetActiveBatch"), setActiveBatch(ids, true),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, SetActiveBatch));
    co_return ActivateProductBatchResultDto::fromProto(reply);
}

QCoro::Task<DeactivateProductBatchResultDto> GrpcApiClient::deactivateProductBatch(QString token, QStringList ids) {
    const auto reply = co_await _callRpc<morlan::ProductBatchResponse>(
        QStringLiteral("WsProductsService.SetActiveBatch"), setActiveBatch(ids, false),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, SetActiveBatch));
    co_return DeactivateProductBatchResultDto::fromProto(reply);
}

QCoro::Task<QString> GrpcApiClient::deleteProduct(QString token, QString id) {
    morlan::DeleteProductRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsProductsService.Delete"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(products, Delete));
    co_return QString::fromStdString(reply.message());
}

// The request is the general id array type, not one made for deletion, and the reply is the batch
// type also used by activation and the CSV import.
QCoro::Task<DeleteProductBatchResultDto> GrpcApiClient::deleteProductBatch(QString token, QStringList ids) {
    morlan::UUIDArrayRequest request;
    grpc_convert::addIds(request, ids);
    const auto reply = co_await _callRpc<morlan::ProductBatchResponse>(
        QStringLiteral("WsProductsService.DeleteBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, DeleteBatch));
    co_return DeleteProductBatchResultDto::fromProto(reply);
}

// Takes the product's id and returns its analogs as one complete list from the reply, with no
// paging arguments.
QCoro::Task<QList<ProductAnalogModel>> GrpcApiClient::listAnalogs(QString token, QString productId) {
    morlan::ListProductAnalogsRequest request;
    request.set_productid(productId.toStdString());
    const auto reply = co_await _callRpc<morlan::ListProductAnalogsResponse>(
        QStringLiteral("WsProductsService.ListAnalogs"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, ListAnalogs));
    co_return DtoLists::fromProtoList<ProductAnalogModel>(reply.analogs());
}

// The analog's id is the first argument after the token and the product's own id comes near the
// end. Swapping them compiles but reverses the link, which matters when isBidirectional is false.
QCoro::Task<ProductAnalogModel> GrpcApiClient::createAnalog(QString token, QString analogProductId,
                                                            bool isBidirectional, std::optional<QString> note,
                                                            QString productId, QString ratio) {
    morlan::CreateProductAnalogRequest request;
    request.set_productid(productId.toStdString());
    request.set_analogproductid(analogProductId.toStdString());
    // The ratio stays text all the way; it is not converted to a number here, so no rounding
    // occurs and a malformed value is not caught on this side.
    request.set_ratio(ratio.toStdString());
    request.set_isbidirectional(isBidirectional);
    request.set_note(grpc_convert::text(note));
    const auto reply = co_await _callRpc<morlan::ProductAnalogResponse>(
        QStringLiteral("WsProductsService.CreateAnalog"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, CreateAnalog));
    co_return ProductAnalogModel::fromProto(reply.analog());
}

// Only one id is sent, and neither of the two product ids given to createAnalog is needed.
QCoro::Task<QString> GrpcApiClient::deleteAnalog(QString token, QString id) {
    morlan::DeleteProductAnalogRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsProductsService.DeleteAnalog"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(products, DeleteAnalog));
    co_return QString::fromStdString(reply.message());
}
