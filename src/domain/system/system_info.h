#pragma once

#include "domain/account/acl_role.h"

#include <QList>

// What the service reports about itself that the client keeps: its role list.
// Holds its own copy; nothing changes it after construction.
class SystemInfo {
public:
    SystemInfo() = default;
    explicit SystemInfo(QList<AclRole> aclList) : _aclList(std::move(aclList)) {}

    const QList<AclRole> &aclList() const { return _aclList; }

    bool operator==(const SystemInfo &) const = default;

private:
    QList<AclRole> _aclList;
};
