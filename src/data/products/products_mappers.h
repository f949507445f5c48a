#pragma once

// Product transfer objects to their entities.

#include "data/orgs/orgs_mappers.h"
#include "data/products/activate_product_batch_result_dto.h"
#include "data/products/create_product_csv_result_dto.h"
#include "data/products/deactivate_product_batch_result_dto.h"
#include "data/products/delete_product_batch_result_dto.h"
#include "data/products/product_analog_model.h"
#include "data/products/product_model.h"
#include "data/products/products_list_paginated_dto.h"
#include "data/units/units_mappers.h"
#include "domain/products/activate_product_batch_result.h"
#include "domain/products/create_product_csv_result.h"
#include "domain/products/deactivate_product_batch_result.h"
#include "domain/products/delete_product_batch_result.h"
#include "domain/products/paginated_products.h"
#include "domain/products/product_analog.h"

inline Product toDomain(const ProductModel &m) {
    Product p;
    p.id = m.id;
    p.name = m.name;
    p.fullName = m.fullName;
    p.model = m.model;
    p.article = m.article;
    p.description = m.description;
    // The optional must be tested before it is dereferenced; with none, the entity's field keeps
    // its default.
    if (m.units)
        p.units = toDomain(*m.units);
    if (m.manufacturer)
        p.manufacturer = toDomain(*m.manufacturer);
    p.isActive = m.isActive;
    p.createdAt = m.createdAt;
    p.updatedAt = m.updatedAt;
    return p;
}

inline ProductAnalog toDomain(const ProductAnalogModel &m) {
    // The values are matched to the entity's fields by position, so their order must follow its
    // declaration; two neighbouring strings swapped would still compile. The model's createdAt is
    // not passed on.
    return ProductAnalog{m.id,        m.productId,    m.analogProductId,   m.ratio,
                         m.isBidirectional, m.note,   m.productName,       m.productModel,
                         m.analogProductName, m.analogProductModel, m.inverted};
}

inline PaginatedProducts toDomain(const ProductsListPaginatedDto &dto) {
    PaginatedProducts p;
    // Appending one by one keeps the order of the page.
    for (const ProductModel &m : dto.products)
        p.items.append(toDomain(m));
    p.page = dto.page;
    p.limit = dto.limit;
    p.total = dto.total;
    p.totalPages = dto.totalPages;
    return p;
}

// The four batch results are also filled by position, the count first and then the error texts.
inline DeleteProductBatchResult toDomain(const DeleteProductBatchResultDto &d) { return {d.deleted, d.errors}; }
inline ActivateProductBatchResult toDomain(const ActivateProductBatchResultDto &d) { return {d.activated, d.errors}; }
inline DeactivateProductBatchResult toDomain(const DeactivateProductBatchResultDto &d) {
    return {d.deactivated, d.errors};
}
inline CreateProductCSVResult toDomain(const CreateProductCSVResultDto &d) { return {d.created, d.errors}; }
