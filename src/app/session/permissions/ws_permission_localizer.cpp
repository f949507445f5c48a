/*
 * Gives names and descriptions for workspace role bits from a caption file held in one
 * process-wide state, falling back to role names and finally to the bit's number. Every resolver
 * ends in that number, so views can use the results directly, even before ensureLoaded has run.
 */
#include "app/session/permissions/ws_permission_localizer.h"

#include "app/session/permissions/perm_captions.h"
#include "app/ws_acl_info_service.h"

#include <QJsonObject>

namespace {

struct WsCaptionState {
    QJsonObject definitions;
    bool loaded = false;
};

WsCaptionState &wsCaptionState()
{
    static WsCaptionState s;
    return s;
}

std::optional<PermCaption> wsCaption(int bit)
{
    return PermCaptions::lookup(wsCaptionState().definitions, bit, PermCaptions::currentLanguage());
}

// Only the first role with the bit counts; a blank name there gives none.
std::optional<QString> wsServerRoleName(int bit)
{
    for (const AclRole &r : WsAclInfoService::instance().aclWsList()) {
        if (r.bit == bit) {
            const QString name = r.name.trimmed();
            return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        }
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<void> WsPermissionLocalizer::ensureLoaded()
{
    if (wsCaptionState().loaded)
        co_return;
    wsCaptionState().definitions = PermCaptions::load(assetPath);
    // Set whatever load returned: an empty object is kept as the final answer, and lookups then
    // find no caption.
    wsCaptionState().loaded = true;
}

QString WsPermissionLocalizer::resolveBitName(int bit)
{
    if (const auto c = wsCaption(bit); c && !c->name.isEmpty())
        return c->name;
    // With no caption and no named role, bit 16 gives "16".
    return wsServerRoleName(bit).value_or(QString::number(bit));
}

QString WsPermissionLocalizer::resolveRoleName(const AclRole &role)
{
    if (const auto c = wsCaption(role.bit); c && !c->name.isEmpty())
        return c->name;
    const QString own = role.name.trimmed();
    return own.isEmpty() ? QString::number(role.bit) : own;
}

QString WsPermissionLocalizer::resolveRoleDescription(const AclRole &role)
{
    if (const auto c = wsCaption(role.bit); c && !c->description.isEmpty())
        return c->description;
    // A role without a caption description shows its own name here, not an empty text.
    const QString own = role.name.trimmed();
    return own.isEmpty() ? QString::number(role.bit) : own;
}

void WsPermissionLocalizer::resetForTesting()
{
    wsCaptionState() = WsCaptionState{};
}
