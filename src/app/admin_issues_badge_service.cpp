#include "app/admin_issues_badge_service.h"

#include "app/session/auth_service.h"
#include "app/acl_role_bits.h"

AdminIssuesBadgeService &AdminIssuesBadgeService::instance()
{
    static AdminIssuesBadgeService service;
    return service;
}

void AdminIssuesBadgeService::start()
{
    if (!AuthService::instance().hasPermissionsAnySync(AclRoleBits::privileged())) {
        stop();
        return;
    }
    _running = true;
}

void AdminIssuesBadgeService::stop()
{
    _running = false;
    count.set(0);
}
