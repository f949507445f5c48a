/*
 * Declares the asynchronous contract for products and their analog links. Its operations return
 * QCoro tasks, and ProductsUseCases calls them through this type, so an implementation can change
 * without touching the callers. Single changes yield a text, while the batch changes and the CSV
 * import yield a count with error texts.
 */
#pragma once

#include "domain/products/activate_product_batch_result.h"
#include "domain/products/create_product_csv_result.h"
#include "domain/products/deactivate_product_batch_result.h"
#include "domain/products/delete_product_batch_result.h"
#include "domain/products/paginated_products.h"
#include "domain/products/product_analog.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The products of the connected workspace and the analog links between them.
class ProductsRepository {
public:
    virtual ~ProductsRepository() = default;

    // An int converts silently to optional<bool>, so the order matters: listProducts(20, 2, 1,
    // search) compiles and means onlyActive true on page 1.
    virtual QCoro::Task<PaginatedProducts> listProducts(int limit, std::optional<bool> onlyActive, int page,
                                                        std::optional<QString> search,
                                                        std::optional<QString> sortBy = std::nullopt,
                                                        std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<Product> getProduct(QString id) = 0;
    // The result is a bare list without error texts, so a caller that must know which products
    // came back has to compare their ids.
    virtual QCoro::Task<QList<Product>> getProductBatch(QStringList ids) = 0;
    virtual QCoro::Task<QStringList> listProductIDs() = 0;
    virtual QCoro::Task<QString> createProduct(QString article, QString description, QString fullName,
                                               std::optional<QString> innManufacturer, QString model, QString name,
                                               UnitData units) = 0;
    virtual QCoro::Task<CreateProductCSVResult> createProductCSV(QByteArray data) = 0;
    // Units and manufacturer are not among the arguments; units are changed through
    // updateProductUnits. The id sits fourth among six QString arguments, so a misplaced one
    // compiles.
    virtual QCoro::Task<QString> updateProduct(QString article, QString description, QString fullName, QString id,
                                               QString model, QString name) = 0;
    virtual QCoro::Task<QString> updateProductUnits(QString id, UnitData units) = 0;
    virtual QCoro::Task<QString> activateProduct(QString id) = 0;
    virtual QCoro::Task<QString> deactivateProduct(QString id) = 0;
    virtual QCoro::Task<QString> deleteProduct(QString id) = 0;
    virtual QCoro::Task<ActivateProductBatchResult> activateProductBatch(QStringList ids) = 0;
    virtual QCoro::Task<DeactivateProductBatchResult> deactivateProductBatch(QStringList ids) = 0;
    virtual QCoro::Task<DeleteProductBatchResult> deleteProductBatch(QStringList ids) = 0;
    virtual QCoro::Task<QList<ProductAnalog>> listAnalogs(QString productId) = 0;
    // The analog's id comes first and the product's id fourth. Both are QString, so swapping them
    // compiles and turns the link around.
    virtual QCoro::Task<ProductAnalog> createAnalog(QString analogProductId, bool isBidirectional,
                                                    std::optional<QString> note, QString productId,
                                                    QString ratio) = 0;
    virtual QCoro::Task<void> deleteAnalog(QString id) = 0;
};
