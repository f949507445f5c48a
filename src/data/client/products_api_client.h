#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of WsProductsService.
#define MORLAN_PRODUCTS_API_OPERATIONS(OP)

class ProductsApiClient {
public:
    virtual ~ProductsApiClient() = default;

    MORLAN_PRODUCTS_API_OPERATIONS(MORLAN_API_PURE)
};
