/*
 * Looks role names up in the current workspace role list, ignoring case and outer spaces. Nothing
 * is cached, so a replaced list counts from the next call.
 */
#include "app/ws_acl_role_bits.h"

#include "app/ws_acl_info_service.h"

std::optional<int> WsAclRoleBits::_resolveBitByName(const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    for (const AclRole &r : WsAclInfoService::instance().aclWsList()) {
        if (r.name.trimmed().toLower() == wanted)
            return r.bit;
    }
    return std::nullopt;
}

int WsAclRoleBits::owner()
{
    return _resolveBitByName(QStringLiteral("owner")).value_or(3);
}

int WsAclRoleBits::assistant()
{
    return _resolveBitByName(QStringLiteral("assistant")).value_or(2);
}

int WsAclRoleBits::manager()
{
    return _resolveBitByName(QStringLiteral("manager")).value_or(1);
}

QList<int> WsAclRoleBits::managerOrAbove()
{
    // Each role falls back separately: a list holding only "owner" with bit 5 gives 5, 2, 1.
    return {owner(), assistant(), manager()};
}
