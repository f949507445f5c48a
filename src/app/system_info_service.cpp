/*
 * Replaces the process-wide role information as a whole, then emits changed(), even for an equal
 * list.
 */
#include "app/system_info_service.h"

SystemInfoService &SystemInfoService::instance()
{
    static SystemInfoService service;
    return service;
}

void SystemInfoService::setAclList(const QList<AclRole> &roles)
{
    _info = SystemInfo(roles);
    Q_EMIT changed();
}

#include "moc_system_info_service.cpp"
