/*
 * Offers product operations to callers on top of one shared repository. It keeps no product data
 * of its own, so a change made through one method is not applied to products a caller already
 * holds. The list leaves out the sort fields that the repository accepts.
 */
#pragma once

#include "domain/products/products_repository.h"

#include <memory>

// The products of the connected workspace: pages with a search, selections,
// creation, CSV import, editing, units, activation, deletion and analogs.
class ProductsUseCases {
public:
    // Takes a pointer that must not be null, since the methods use it without a check.
    explicit ProductsUseCases(std::shared_ptr<ProductsRepository> repository);

    // onlyActive has three states: nullopt when left out, true or false. Its place at the end
    // allows the default and differs from the repository's order.
    QCoro::Task<PaginatedProducts> listProducts(int limit, int page, std::optional<QString> search,
                                                std::optional<bool> onlyActive = std::nullopt);
    QCoro::Task<Product> getProduct(QString id);
    QCoro::Task<QList<Product>> getProductBatch(QStringList ids);
    QCoro::Task<QStringList> listProductIDs();
    // Only the manufacturer may be absent; the other texts are plain QString values, so a missing
    // one can only be passed as an empty string.
    QCoro::Task<QString> createProduct(QString article, QString description, QString fullName,
                                       std::optional<QString> innManufacturer, QString model, QString name,
                                       UnitData units);
    QCoro::Task<CreateProductCSVResult> createProductCSV(QByteArray data);
    QCoro::Task<QString> updateProduct(QString article, QString description, QString fullName, QString id,
                                       QString model, QString name);
    QCoro::Task<QString> updateProductUnits(QString id, UnitData units);
    QCoro::Task<QString> activateProduct(QString id);
    QCoro::Task<QString> deactivateProduct(QString id);
    QCoro::Task<QString> deleteProduct(QString id);
    QCoro::Task<ActivateProductBatchResult> activateProductBatch(QStringList ids);
    QCoro::Task<DeactivateProductBatchResult> deactivateProductBatch(QStringList ids);
    QCoro::Task<DeleteProductBatchResult> deleteProductBatch(QStringList ids);
    QCoro::Task<QList<ProductAnalog>> listAnalogs(QString productId);
    QCoro::Task<ProductAnalog> createAnalog(QString analogProductId, bool isBidirectional, std::optional<QString> note,
                                            QString productId, QString ratio);
    QCoro::Task<void> deleteAnalog(QString id);

private:
    // Holds a share in the repository, so it lives at least as long as this object.
    std::shared_ptr<ProductsRepository> _repository;
};
