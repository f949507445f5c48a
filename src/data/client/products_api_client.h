/*
 * Declares the calls for products, their units and their analogs as one macro list and builds an
 * interface class from it. Whoever expands the list supplies the macro that turns a signature into
 * a declaration, so a signature is edited in one place. Calls are QCoro tasks that carry the
 * access token as their first argument.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/products/activate_product_batch_result_dto.h"
#include "data/products/create_product_csv_result_dto.h"
#include "data/products/deactivate_product_batch_result_dto.h"
#include "data/products/delete_product_batch_result_dto.h"
#include "data/products/product_analog_model.h"
#include "data/products/product_model.h"
#include "data/products/products_list_paginated_dto.h"
#include "data/units/unit_data_model.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of WsProductsService.
#define MORLAN_PRODUCTS_API_OPERATIONS(OP) \
    OP(QCoro::Task<ProductsListPaginatedDto> listProducts(QString token, int limit, std::optional<bool> onlyActive, \
                                                          int page, std::optional<QString> search, \
                                                          std::optional<QString> sortBy, \
                                                          std::optional<QString> sortOrder)) \
    OP(QCoro::Task<ProductModel> getProduct(QString token, QString id)) \
    OP(QCoro::Task<QList<ProductModel>> getProductBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<QStringList> listProductIDs(QString token)) \
    OP(QCoro::Task<QString> createProduct(QString token, QString article, QString description, QString fullName, \
                                          std::optional<QString> innManufacturer, QString model, QString name, \
                                          UnitDataModel units)) \
    OP(QCoro::Task<CreateProductCSVResultDto> createProductCSV(QString token, QByteArray data)) \
    OP(QCoro::Task<QString> updateProduct(QString token, QString article, QString description, QString fullName, \
                                          QString id, QString model, QString name)) \
    OP(QCoro::Task<QString> updateProductUnits(QString token, QString id, UnitDataModel units)) \
    OP(QCoro::Task<QString> activateProduct(QString token, QString id)) \
    OP(QCoro::Task<QString> deactivateProduct(QString token, QString id)) \
    OP(QCoro::Task<ActivateProductBatchResultDto> activateProductBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<DeactivateProductBatchResultDto> deactivateProductBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<QString> deleteProduct(QString token, QString id)) \
    OP(QCoro::Task<DeleteProductBatchResultDto> deleteProductBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<QList<ProductAnalogModel>> listAnalogs(QString token, QString productId)) \
    OP(QCoro::Task<ProductAnalogModel> createAnalog(QString token, QString analogProductId, bool isBidirectional, \
                                                    std::optional<QString> note, QString productId, QString ratio)) \
    OP(QCoro::Task<QString> deleteAnalog(QString token, QString id))

// In listProducts, onlyActive stands between limit and page, and an int converts silently to
// std::optional<bool>. Passing 20, 2, true after the token therefore compiles but asks for page 1
// with onlyActive set, as 2 becomes true and true becomes 1. updateProduct takes id after
// fullName, not right after the token, and carries no units; those go through updateProductUnits.
class ProductsApiClient {
public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~ProductsApiClient() = default;

    // A new entry in the list reaches this class with no edit here. Each entry but the last must
    // end in a backslash, or the macro stops there.
    MORLAN_PRODUCTS_API_OPERATIONS(MORLAN_API_PURE)
};
