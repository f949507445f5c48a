#pragma once

#include "domain/system/system_info.h"

#include <QObject>

// Holds the service's role list for the whole process. Starts empty; the
// session service fills it after sign-in and empties it at sign-out.
class SystemInfoService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasAclInfo READ hasAclInfo NOTIFY changed)

public:
    static SystemInfoService &instance();

    const SystemInfo &systemInfo() const { return _info; }
    const QList<AclRole> &aclList() const { return _info.aclList(); }
    // Replaces the current information with one holding a copy of the list.
    void setAclList(const QList<AclRole> &roles);
    bool hasAclInfo() const { return !_info.aclList().isEmpty(); }

Q_SIGNALS:
    void changed();

private:
    SystemInfoService() = default;
    SystemInfo _info;
};
