/*
 * Swaps the process-wide workspace role list for a new one, then emits changed().
 */
#include "app/ws_acl_info_service.h"

WsAclInfoService &WsAclInfoService::instance()
{
    static WsAclInfoService service;
    return service;
}

void WsAclInfoService::setAclWsList(const QList<AclRole> &roles)
{
    QList<AclRole> copy;
    copy.reserve(roles.size());
    // Building each name from its characters gives it a buffer of its own, not shared with the
    // caller's list.
    for (const AclRole &r : roles)
        copy.append(AclRole{QString(r.name.constData(), r.name.size()), r.bit});
    _roles = std::move(copy);
    Q_EMIT changed();
}

#include "moc_ws_acl_info_service.cpp"
