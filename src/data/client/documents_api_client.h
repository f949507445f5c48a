#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of DocumentsService.
#define MORLAN_DOCUMENTS_API_OPERATIONS(OP)

class DocumentsApiClient {
public:
    virtual ~DocumentsApiClient() = default;

    MORLAN_DOCUMENTS_API_OPERATIONS(MORLAN_API_PURE)
};
