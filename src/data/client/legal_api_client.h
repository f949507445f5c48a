/*
 * Declares the single call that fetches the current legal bundle; it takes no token, so no session
 * is needed to ask.
 */
#pragma once

#include "data/client/api_operations.h"
#include "domain/system/legal_bundle.h"

#include <QCoroTask>
#include <QString>

// The operations of LegalService.
#define MORLAN_LEGAL_API_OPERATIONS(OP) \
    OP(QCoro::Task<LegalBundle> getCurrentLegalBundle())

class LegalApiClient {
public:
    virtual ~LegalApiClient() = default;

    MORLAN_LEGAL_API_OPERATIONS(MORLAN_API_PURE)
};
