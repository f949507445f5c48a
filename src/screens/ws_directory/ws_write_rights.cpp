/*
 * Asks the workspace session whether the member holds one of the manager-or-above roles, unless a
 * hook set through overrideForTests answers in its place.
 */
#include "screens/ws_directory/ws_write_rights.h"

#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"

namespace WsWriteRights {

std::function<bool()>& overrideForTests()
{
    static std::function<bool()> hook;
    return hook;
}

bool mayWrite()
{
    if (overrideForTests()) {
        return overrideForTests()();
    }
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
}

ListRights rights()
{
    // Hands over the function itself, not an answer taken now.
    return ListRights::writeWhen(&mayWrite, TR_KEY("ws_dir_no_rights"));
}

} // namespace WsWriteRights
