#pragma once

#include "domain/account/acl_role.h"

#include <QList>
#include <QObject>

// Holds the workspace role list for the whole process: empty at start,
// filled when a workspace is connected, emptied when its session ends.
class WsAclInfoService : public QObject {
    Q_OBJECT

public:
    static WsAclInfoService &instance();

    // Replaces the list with a copy of the given one.
    void setAclWsList(const QList<AclRole> &roles);
    const QList<AclRole> &aclWsList() const { return _roles; }

Q_SIGNALS:
    void changed();

private:
    WsAclInfoService() = default;
    QList<AclRole> _roles;
};
