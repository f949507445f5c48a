/*
 * The three named accessors walk aclList() afresh through _resolveBitByName(), where the first
 * role that matches after trimming and lowering both sides wins; value_or() puts the accessor's
 * own constant in place of a missing role.
 */
#include "app/acl_role_bits.h"

#include "app/system_info_service.h"

std::optional<int> AclRoleBits::_resolveBitByName(const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    for (const AclRole &r : SystemInfoService::instance().aclList()) {
        if (r.name.trimmed().toLower() == wanted)
            return r.bit;
    }
    return std::nullopt;
}

int AclRoleBits::user()
{
    return _resolveBitByName(QStringLiteral("user")).value_or(3);
}

int AclRoleBits::root()
{
    return _resolveBitByName(QStringLiteral("root")).value_or(1);
}

int AclRoleBits::admin()
{
    return _resolveBitByName(QStringLiteral("admin")).value_or(2);
}

QList<int> AclRoleBits::privileged()
{
    return {root(), admin()};
}
