/*
 * Declares the workspace-bound implementation of the product repository, covering products, their
 * units, activation, batch operations and analog links. Callers use the domain interface and await
 * the tasks, and the transfer objects used underneath do not appear in any signature. Arguments
 * are taken by value because a coroutine may outlast the variables it was called with.
 */
#pragma once

#include "domain/products/products_repository.h"

#include <memory>

class ApiClient;
class WsTokenManager;

// The connected workspace's products over "authorizedClient". A workspace
// pair must be held.
class ProductsRepositoryImpl : public ProductsRepository {
public:
    // Both pointers are shared, so the client and the token manager live at least as long as this
    // object.
    ProductsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<WsTokenManager> tokens);

    QCoro::Task<PaginatedProducts> listProducts(int limit, std::optional<bool> onlyActive, int page,
                                                std::optional<QString> search, std::optional<QString> sortBy,
                                                std::optional<QString> sortOrder) override;
    QCoro::Task<Product> getProduct(QString id) override;
    QCoro::Task<QList<Product>> getProductBatch(QStringList ids) override;
    QCoro::Task<QStringList> listProductIDs() override;
    QCoro::Task<QString> createProduct(QString article, QString description, QString fullName,
                                       std::optional<QString> innManufacturer, QString model, QString name,
                                       UnitData units) override;
    QCoro::Task<CreateProductCSVResult> createProductCSV(QByteArray data) override;
    // Neither the units nor the manufacturer nor the active flag can be passed here; units have
    // updateProductUnits, and the flag has the activate and deactivate calls.
    QCoro::Task<QString> updateProduct(QString article, QString description, QString fullName, QString id,
                                       QString model, QString name) override;
    QCoro::Task<QString> updateProductUnits(QString id, UnitData units) override;
    QCoro::Task<QString> activateProduct(QString id) override;
    QCoro::Task<QString> deactivateProduct(QString id) override;
    QCoro::Task<QString> deleteProduct(QString id) override;
    // Batch calls return a count with error texts, where the single-product versions return one
    // string.
    QCoro::Task<ActivateProductBatchResult> activateProductBatch(QStringList ids) override;
    QCoro::Task<DeactivateProductBatchResult> deactivateProductBatch(QStringList ids) override;
    QCoro::Task<DeleteProductBatchResult> deleteProductBatch(QStringList ids) override;
    QCoro::Task<QList<ProductAnalog>> listAnalogs(QString productId) override;
    QCoro::Task<ProductAnalog> createAnalog(QString analogProductId, bool isBidirectional,
                                            std::optional<QString> note, QString productId, QString ratio) override;
    QCoro::Task<void> deleteAnalog(QString id) override;

private:
    QString _token() const;

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<WsTokenManager> _tokens;
};
