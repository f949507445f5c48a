/*
 * Passes the product and analog operations on to ApiClient through the shared call() helper, with
 * no logic of its own. Each method hands over its operation name, the ApiClient member to run and
 * the arguments, and returns the resulting task. The name is the key into the policy table, where
 * all of these operations are Retry, so name and member must agree. The first QString is unnamed
 * and unused in every method, so what a caller passes there has no effect.
 */
#include "data/client/refreshing_api_client.h"

// WsProductsService: the workspace token while a workspace pair is held,
// else the global one.

QCoro::Task<ProductsListPaginatedDto> RefreshingApiClient::listProducts(QString, int limit,
                                                                        std::optional<bool> onlyActive, int page,
                                                                        std::optional<QString> search,
                                                                        std::optional<QString> sortBy,
                                                                        std::optional<QString> sortOrder) {
    // Unset optionals are passed on unset; no default page, limit or sort order is filled in here.
    // The arguments follow the alphabetical order of their names, so page comes after limit and
    // onlyActive.
    return call(QStringLiteral("listProducts"), &ApiClient::listProducts, limit, onlyActive, page, search, sortBy,
                sortOrder);
}

QCoro::Task<ProductModel> RefreshingApiClient::getProduct(QString, QString id) {
    return call(QStringLiteral("getProduct"), &ApiClient::getProduct, id);
}

QCoro::Task<QList<ProductModel>> RefreshingApiClient::getProductBatch(QString, QStringList ids) {
    return call(QStringLiteral("getProductBatch"), &ApiClient::getProductBatch, ids);
}

QCoro::Task<QStringList> RefreshingApiClient::listProductIDs(QString) {
    return call(QStringLiteral("listProductIDs"), &ApiClient::listProductIDs);
}

QCoro::Task<QString> RefreshingApiClient::createProduct(QString, QString article, QString description, QString fullName,
                                                        std::optional<QString> innManufacturer, QString model,
                                                        QString name, UnitDataModel units) {
    return call(QStringLiteral("createProduct"), &ApiClient::createProduct, article, description, fullName,
                innManufacturer, model, name, units);
}

QCoro::Task<CreateProductCSVResultDto> RefreshingApiClient::createProductCSV(QString, QByteArray data) {
    return call(QStringLiteral("createProductCSV"), &ApiClient::createProductCSV, data);
}

// id stands fourth, between fullName and model, and all the parameters are QString, so a swapped
// pair would compile. Units are not part of this update; they go through updateProductUnits.
QCoro::Task<QString> RefreshingApiClient::updateProduct(QString, QString article, QString description, QString fullName,
                                                        QString id, QString model, QString name) {
    return call(QStringLiteral("updateProduct"), &ApiClient::updateProduct, article, description, fullName, id, model,
                name);
}

QCoro::Task<QString> RefreshingApiClient::updateProductUnits(QString, QString id, UnitDataModel units) {
    return call(QStringLiteral("updateProductUnits"), &ApiClient::updateProductUnits, id, units);
}

QCoro::Task<QString> RefreshingApiClient::activateProduct(QString, QString id) {
    return call(QStringLiteral("activateProduct"), &ApiClient::activateProduct, id);
}

// Takes and returns the same types as activateProduct, so mixing up the two member pointers could
// go unnoticed by the compiler. The batch versions differ in their result types.
QCoro::Task<QString> RefreshingApiClient::deactivateProduct(QString, QString id) {
    return call(QStringLiteral("deactivateProduct"), &ApiClient::deactivateProduct, id);
}

QCoro::Task<ActivateProductBatchResultDto> RefreshingApiClient::activateProductBatch(QString, QStringList ids) {
    return call(QStringLiteral("activateProductBatch"), &ApiClient::activateProductBatch, ids);
}

QCoro::Task<DeactivateProductBatchResultDto> RefreshingApiClient::deactivateProductBatch(QString, QStringList ids) {
    return call(QStringLiteral("deactivateProductBatch"), &ApiClient::deactivateProductBatch, ids);
}

QCoro::Task<QString> RefreshingApiClient::deleteProduct(QString, QString id) {
    return call(QStringLiteral("deleteProduct"), &ApiClient::deleteProduct, id);
}

QCoro::Task<DeleteProductBatchResultDto> RefreshingApiClient::deleteProductBatch(QString, QStringList ids) {
    return call(QStringLiteral("deleteProductBatch"), &ApiClient::deleteProductBatch, ids);
}

QCoro::Task<QList<ProductAnalogModel>> RefreshingApiClient::listAnalogs(QString, QString productId) {
    return call(QStringLiteral("listAnalogs"), &ApiClient::listAnalogs, productId);
}

// analogProductId comes first and productId only fourth, both as QString, so check the order at
// each call. ratio stays text and is not parsed or rounded here.
QCoro::Task<ProductAnalogModel> RefreshingApiClient::createAnalog(QString, QString analogProductId,
                                                                  bool isBidirectional, std::optional<QString> note,
                                                                  QString productId, QString ratio) {
    return call(QStringLiteral("createAnalog"), &ApiClient::createAnalog, analogProductId, isBidirectional, note,
                productId, ratio);
}

QCoro::Task<QString> RefreshingApiClient::deleteAnalog(QString, QString id) {
    return call(QStringLiteral("deleteAnalog"), &ApiClient::deleteAnalog, id);
}
