#include "helpers/services/issues/admin_issues_badge_service.h"

#include "helpers/services/auth/auth_service.h"
#include "utils/acl/acl_role_bits.h"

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
