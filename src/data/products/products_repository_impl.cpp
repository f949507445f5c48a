#include "data/products/products_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/products/products_mappers.h"
#include "data/tokens/ws_token_manager.h"

ProductsRepositoryImpl::ProductsRepositoryImpl(std::shared_ptr<ApiClient> client,
                                               std::shared_ptr<WsTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
{
}

// Looked up for every call instead of being stored, so a request uses what the manager yields at
// that moment. The manager is dereferenced, so the constructor needs a non-null one.
QString ProductsRepositoryImpl::_token() const { return RepositoryTokens::workspace(*_tokens); }

QCoro::Task<PaginatedProducts> ProductsRepositoryImpl::listProducts(int limit, std::optional<bool> onlyActive,
                                                                    int page, std::optional<QString> search,
                                                                    std::optional<QString> sortBy,
                                                                    std::optional<QString> sortOrder) {
    // Unset filters are forwarded as none; no default is filled in at this level.
    co_return toDomain(co_await _client->listProducts(_token(), limit, onlyActive, page, search, sortBy, sortOrder));
}

QCoro::Task<Product> ProductsRepositoryImpl::getProduct(QString id) {
    co_return toDomain(co_await _client->getProduct(_token(), id));
}

QCoro::Task<QList<Product>> ProductsRepositoryImpl::getProductBatch(QStringList ids) {
    // The result follows the reply, not the ids asked for: with three ids and two models returned,
    // the caller gets two products and should match them by id, not by position.
    const QList<ProductModel> models = co_await _client->getProductBatch(_token(), ids);
    QList<Product> out;
    for (const ProductModel &m : models)
        out.append(toDomain(m));
    co_return out;
}

QCoro::Task<QStringList> ProductsRepositoryImpl::listProductIDs() {
    co_return co_await _client->listProductIDs(_token());
}

QCoro::Task<QString> ProductsRepositoryImpl::createProduct(QString article, QString description, QString fullName,
                                                           std::optional<QString> innManufacturer, QString model,
                                                           QString name, UnitData units) {
    co_return co_await _client->createProduct(_token(), article, description, fullName, innManufacturer, model, name,
                                              unitDataToModel(units));
}

QCoro::Task<CreateProductCSVResult> ProductsRepositoryImpl::createProductCSV(QByteArray data) {
    // The result carries both the count and the error texts, so rows that failed are reported to
    // the caller as data.
    co_return toDomain(co_await _client->createProductCSV(_token(), data));
}

QCoro::Task<QString> ProductsRepositoryImpl::updateProduct(QString article, QString description, QString fullName,
                                                           QString id, QString model, QString name) {
    // All six texts share one type and the id is the fourth, so an id passed first would silently
    // land in the article.
    co_return co_await _client->updateProduct(_token(), article, description, fullName, id, model, name);
}

QCoro::Task<QString> ProductsRepositoryImpl::updateProductUnits(QString id, UnitData units) {
    co_return co_await _client->updateProductUnits(_token(), id, unitDataToModel(units));
}

QCoro::Task<QString> ProductsRepositoryImpl::activateProduct(QString id) {
    co_return co_await _client->activateProduct(_token(), id);
}

QCoro::Task<QString> ProductsRepositoryImpl::deactivateProduct(QString id) {
    co_return co_await _client->deactivateProduct(_token(), id);
}

QCoro::Task<QString> ProductsRepositoryImpl::deleteProduct(QString id) {
    co_return co_await _client->deleteProduct(_token(), id);
}

QCoro::Task<ActivateProductBatchResult> ProductsRepositoryImpl::activateProductBatch(QStringList ids) {
    co_return toDomain(co_await _client->activateProductBatch(_token(), ids));
}

QCoro::Task<DeactivateProductBatchResult> ProductsRepositoryImpl::deactivateProductBatch(QStringList ids) {
    co_return toDomain(co_await _client->deactivateProductBatch(_token(), ids));
}

QCoro::Task<DeleteProductBatchResult> ProductsRepositoryImpl::deleteProductBatch(QStringList ids) {
    co_return toDomain(co_await _client->deleteProductBatch(_token(), ids));
}

QCoro::Task<QList<ProductAnalog>> ProductsRepositoryImpl::listAnalogs(QString productId) {
    const QList<ProductAnalogModel> models = co_await _client->listAnalogs(_token(), productId);
    QList<ProductAnalog> out;
    for (const ProductAnalogModel &m : models)
        out.append(toDomain(m));
    co_return out;
}

QCoro::Task<ProductAnalog> ProductsRepositoryImpl::createAnalog(QString analogProductId, bool isBidirectional,
                                                                std::optional<QString> note, QString productId,
                                                                QString ratio) {
    co_return toDomain(co_await _client->createAnalog(_token(), analogProductId, isBidirectional, note, productId,
                                                      ratio));
}

QCoro::Task<void> ProductsRepositoryImpl::deleteAnalog(QString id) {
    // Awaited although it yields no value, so that the task ends only after the call has finished
    // and an exception still reaches the caller.
    co_await _client->deleteAnalog(_token(), id);
}
