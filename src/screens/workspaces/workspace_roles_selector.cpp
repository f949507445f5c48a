#include "screens/workspaces/workspace_roles_selector.h"

#include "app/session/permissions/ws_permission_localizer.h"
#include "core/i18n/text_keys.h"

AclRolesSelectorBox* makeWorkspaceRolesSelector(const QList<AclRole>& roles, QSet<int> chosen,
                                               std::function<void(QSet<int>)> onChanged)
{
    AclRolesSelectorBox::Params params;
    params.roles = roles;
    params.selectedBits = std::move(chosen);
    params.onChanged = std::move(onChanged);
    params.emptyText = TR_KEY("no_data");
    params.maxHeight = 220;
    params.resolveBitName = [roles](int bit) -> std::optional<QString> {
        for (const AclRole& r : roles) {
            if (r.bit == bit) {
                return WsPermissionLocalizer::resolveRoleName(r);
            }
        }
        return WsPermissionLocalizer::resolveBitName(bit);
    };
    params.resolveBitDescription = [roles](int bit) -> std::optional<QString> {
        for (const AclRole& r : roles) {
            if (r.bit == bit) {
                const QString d = WsPermissionLocalizer::resolveRoleDescription(r);
                return d.isEmpty() ? std::nullopt : std::optional<QString>(d);
            }
        }
        return std::nullopt;
    };
    return new AclRolesSelectorBox(std::move(params));
}

