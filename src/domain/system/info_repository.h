/*
 * Interface for reading two separate lists of AclRole, global and workspace, each asynchronously.
 */
#pragma once

#include "domain/account/acl_role.h"

#include <QCoroTask>
#include <QList>

// The service's role lists.
class InfoRepository {
public:
    virtual ~InfoRepository() = default;

    virtual QCoro::Task<QList<AclRole>> getAclInfo() = 0;
    virtual QCoro::Task<QList<AclRole>> getAclWsInfo() = 0;
};
