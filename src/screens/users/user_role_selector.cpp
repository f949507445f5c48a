/*
 * Builds a role selector whose captions come from the permission localizer and whose ticked bits
 * are fed straight back to it when they change.
 */
#include "screens/users/user_role_selector.h"

#include "app/session/permissions/acl_permission_localizer.h"
#include "core/i18n/text_keys.h"
#include "ui/kit/acl_roles_selector_box.h"

#include <QPointer>

namespace {

// Gives nullopt for a blank caption or a lookup that throws, so a failed text never reaches the
// selector as an exception.
std::optional<QString> caption(int bit, bool description)
{
    try {
        const QString text = description ? AclPermissionLocalizer::resolveBitDescription(bit)
                                         : AclPermissionLocalizer::resolveBitName(bit);
        if (!text.trimmed().isEmpty())
            return text;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

AclRolesSelectorBox* makeUserRoleSelector(const QList<AclRole>& roles, const QSet<int>& checked)
{
    AclRolesSelectorBox::Params params;
    params.roles = roles;
    params.selectedBits = checked;
    params.emptyKey = TR_KEY("no_data");
    params.maxHeight = 196;
    params.resolveBitName = [](int bit) { return caption(bit, false); };
    params.resolveBitDescription = [](int bit) { return caption(bit, true); };
    // The box reports a new set and waits to be handed it back.
    auto holder = std::make_shared<QPointer<AclRolesSelectorBox>>();
    // The handler must exist before the box does, so it reads the box through a shared holder
    // filled after construction.
    params.onChanged = [holder](QSet<int> bits) {
        if (*holder)
            (*holder)->setSelectedBits(bits);
    };
    auto* box = new AclRolesSelectorBox(params);
    *holder = box;
    return box;
}
