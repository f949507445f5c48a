/*
 * Declares the calls that fetch access role lists, kept as one operation list that the class
 * expands; neither takes a token.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/account/acl_role_model.h"

#include <QList>

#include <QCoroTask>
#include <QString>

// The operations of InfoService.
#define MORLAN_INFO_API_OPERATIONS(OP) \
    OP(QCoro::Task<QList<AclRoleModel>> getAclInfo()) \
    OP(QCoro::Task<QList<AclRoleModel>> getAclWsInfo())

class InfoApiClient {
public:
    virtual ~InfoApiClient() = default;

    MORLAN_INFO_API_OPERATIONS(MORLAN_API_PURE)
};
