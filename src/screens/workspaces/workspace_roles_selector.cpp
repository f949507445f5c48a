#include "screens/workspaces/workspace_roles_selector.h"

#include "app/session/permissions/ws_permission_localizer.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"

#include <QPointer>

namespace {

std::optional<AclRole> roleOf(const WorkspaceRoles& roles, int bit)
{
    for (const AclRole& r : roles.roles()) {
        if (r.bit == bit) {
            return r;
        }
    }
    return std::nullopt;
}

// The retry of a role list that could not be read: the list read again is
// shown, or the failed state once more.
QCoro::Task<void> readRolesAgain(QPointer<AclRolesSelectorBox> box, WorkspaceRoles roles)
{
    if (!box) {
        co_return;
    }
    box->setLoading();
    const bool read = co_await WorkspaceRoles::readAgain(roles);
    if (!box) {
        co_return;
    }
    if (read) {
        box->setRoles(roles.roles());
    } else {
        box->setLoadFailed();
    }
}

} // namespace

AclRolesSelectorBox* makeWorkspaceRolesSelector(WorkspaceRoles roles, QSet<int> chosen,
                                               std::function<void(QSet<int>)> onChanged)
{
    AclRolesSelectorBox::Params params;
    params.roles = roles.roles();
    params.loadFailed = roles.failed();
    params.selectedBits = std::move(chosen);
    params.onChanged = std::move(onChanged);
    params.emptyKey = TR_KEY("no_data");
    params.maxHeight = 220;
    // The captions read the roles as they are when a row is made: the list
    // may have been read again since the box was made.
    params.resolveBitName = [roles](int bit) -> std::optional<QString> {
        if (const std::optional<AclRole> r = roleOf(roles, bit)) {
            return WsPermissionLocalizer::resolveRoleName(*r);
        }
        return WsPermissionLocalizer::resolveBitName(bit);
    };
    params.resolveBitDescription = [roles](int bit) -> std::optional<QString> {
        if (const std::optional<AclRole> r = roleOf(roles, bit)) {
            const QString d = WsPermissionLocalizer::resolveRoleDescription(*r);
            return d.isEmpty() ? std::nullopt : std::optional<QString>(d);
        }
        return std::nullopt;
    };
    auto holder = std::make_shared<QPointer<AclRolesSelectorBox>>();
    params.onRetry = [holder, roles] {
        if (*holder) {
            detachTask(readRolesAgain(*holder, roles));
        }
    };
    auto* box = new AclRolesSelectorBox(std::move(params));
    *holder = box;
    return box;
}
