#include "screens/ws_directory/ws_write_rights.h"

#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "screens/catalogue/catalogue_messages.h"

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

bool check()
{
    if (mayWrite()) {
        return true;
    }
    CatalogueMessages::errorKey(TR_KEY("ws_dir_no_rights"));
    return false;
}

} // namespace WsWriteRights
