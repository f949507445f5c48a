/*
 * Turns a global role bit into a name or description, trying the caption file first and the
 * service's role names second, and throwing when both come up empty. The parsed file sits in one
 * process-wide state that ensureLoaded fills and the resolvers read through caption(). The
 * language is asked for on each lookup, so a language change needs no reload.
 */
#include "app/session/permissions/acl_permission_localizer.h"

#include "app/session/permissions/perm_captions.h"
#include "app/system_info_service.h"
#include "core/errors/format_exception.h"
#include "domain/state_exception.h"

#include <QJsonObject>

namespace {

struct State {
    QJsonObject definitions;
    bool loaded = false;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
State &state()
{
    static State s;
    return s;
}

[[noreturn]] void fail(const QString &message)
{
    throw FormatException(message.toStdString());
}

// Stops at the first problem and names the bit and language at fault. For example, an entry "4"
// that has a complete "en" but no "ru" fails with: ACL bit 4 must contain "ru" object.
void validate(const QJsonObject &defs)
{
    // PermCaptions::load gives an empty object for a missing or unparsable file as well, so those
    // cases also end here.
    if (defs.isEmpty())
        fail(QStringLiteral("acl_perm.json is empty"));
    for (auto it = defs.constBegin(); it != defs.constEnd(); ++it) {
        const QString key = it.key();
        bool numeric = false;
        key.trimmed().toLongLong(&numeric);
        if (!numeric)
            fail(QStringLiteral("ACL key must be numeric bit value: ") + key);
        if (!it.value().isObject())
            fail(QStringLiteral("ACL bit ") + key + QStringLiteral(" must be an object"));
        const QJsonObject entry = it.value().toObject();
        // Both languages are required in full, although the lookup itself could fall back to
        // English.
        for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ru")}) {
            const QJsonValue l = entry.value(lang);
            if (!l.isObject())
                fail(QStringLiteral("ACL bit ") + key + QStringLiteral(" must contain \"") + lang
                     + QStringLiteral("\" object"));
            const QJsonObject o = l.toObject();
            const QJsonValue name = o.value(QStringLiteral("name"));
            if (!name.isString() || name.toString().trimmed().isEmpty())
                fail(QStringLiteral("ACL bit ") + key + QStringLiteral(" locale \"") + lang
                     + QStringLiteral("\" must contain non-empty \"name\""));
            const QJsonValue description = o.value(QStringLiteral("description"));
            if (!description.isString() || description.toString().trimmed().isEmpty())
                fail(QStringLiteral("ACL bit ") + key + QStringLiteral(" locale \"") + lang
                     + QStringLiteral("\" must contain non-empty \"description\""));
        }
    }
}

// The first role with the bit decides: if its name is blank the answer is none, and later entries
// are not tried.
std::optional<QString> serverRoleName(int bit)
{
    for (const AclRole &r : SystemInfoService::instance().aclList()) {
        if (r.bit == bit) {
            const QString name = r.name.trimmed();
            return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        }
    }
    return std::nullopt;
}

std::optional<PermCaption> caption(int bit)
{
    return PermCaptions::lookup(state().definitions, bit, PermCaptions::currentLanguage());
}

// Has a return type only so that resolvers can end in a return statement; it throws on every call.
QString missingName(int bit)
{
    throw StateException(QStringLiteral("ACL localization is missing for bit ") + QString::number(bit));
}

QString missingDescription(int bit)
{
    throw StateException(QStringLiteral("ACL description is missing for bit ") + QString::number(bit));
}

} // namespace

QCoro::Task<void> AclPermissionLocalizer::ensureLoaded()
{
    if (state().loaded)
        co_return;
    state().definitions = PermCaptions::load(assetPath);
    validate(state().definitions);
    // Set only once validate has returned, so a throw leaves it false and the next call reads the
    // file again.
    state().loaded = true;
}

bool AclPermissionLocalizer::isLoaded()
{
    return state().loaded;
}

QString AclPermissionLocalizer::resolveBitName(int bit)
{
    if (const auto c = caption(bit); c && !c->name.isEmpty())
        return c->name;
    if (const auto n = serverRoleName(bit))
        return *n;
    return missingName(bit);
}

// The fallback is the role's name, since the list entry is asked for no description; a bit with
// only a name therefore shows that name as its description.
QString AclPermissionLocalizer::resolveBitDescription(int bit)
{
    if (const auto c = caption(bit); c && !c->description.isEmpty())
        return c->description;
    if (const auto n = serverRoleName(bit))
        return *n;
    return missingDescription(bit);
}

// Falls back to the name carried by the given role and does not search the service's list, so it
// also works for a role that list does not hold.
QString AclPermissionLocalizer::resolveRoleName(const AclRole &role)
{
    if (const auto c = caption(role.bit); c && !c->name.isEmpty())
        return c->name;
    if (const QString own = role.name.trimmed(); !own.isEmpty())
        return own;
    return missingName(role.bit);
}

QString AclPermissionLocalizer::resolveRoleDescription(const AclRole &role)
{
    if (const auto c = caption(role.bit); c && !c->description.isEmpty())
        return c->description;
    if (const QString own = role.name.trimmed(); !own.isEmpty())
        return own;
    return missingDescription(role.bit);
}

QString AclPermissionLocalizer::displayBitName(int bit)
{
    try {
        return resolveBitName(bit);
    } catch (const StateException &) {
        // Reached when neither a caption nor a role name exists; bit 64 is then shown as "64".
        return QString::number(bit);
    }
}

void AclPermissionLocalizer::resetForTesting()
{
    state() = State{};
}
