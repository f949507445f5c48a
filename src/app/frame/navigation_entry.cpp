/*
 * Builds the left navigation as flat lists of entries, top to bottom, from role flags alone. Three
 * small helpers fill the fields that matter for one kind of entry and leave the rest empty or
 * zero, and the two list builders append their results in display order. Nothing is stored between
 * calls, so a change of role or of the condensed state needs a new list. The brand's route is
 * chosen separately and has to be kept in step with the routes in the lists by hand.
 */
#include "app/frame/navigation_entry.h"
#include "core/i18n/text_keys.h"

namespace {

NavigationEntry heading(const QString& key)
{
    // The values follow the declaration order of the struct's fields, so reordering those fields
    // means changing each of these initialisers.
    return {NavigationEntry::Kind::Heading, key, {}, 0, false, 0};
}

NavigationEntry item(const QString& key, const QString& route, char32_t icon, bool hasCount = false)
{
    return {NavigationEntry::Kind::Item, key, route, icon, hasCount, 0};
}

NavigationEntry gapOf(int height)
{
    return {NavigationEntry::Kind::Gap, {}, {}, 0, false, height};
}

} // namespace

QList<NavigationEntry> NavigationEntry::serviceWide(bool privileged, bool user, bool root, bool condensed)
{
    QList<NavigationEntry> out;
    // Only headings depend on the condensed state; gaps stay. A plain user gets seven entries in
    // full form and five when condensed: item, gap 8, item, gap 12, gap 20.
    auto addHeading = [&](const QString& key) {
        if (!condensed) {
            out.append(heading(key));
        }
    };
    if (user) {
        addHeading(TR_KEY("workspace_section"));
        out.append(item(TR_KEY("workspace_list"), QStringLiteral("/app/workspace/list"), 0xE470));
    }
    if (user || privileged) {
        // The gap separates this section from the workspace one, so without that section the list
        // starts directly with the tools.
        if (user) {
            out.append(gapOf(8));
        }
        addHeading(TR_KEY("tools_section"));
        out.append(item(TR_KEY("tools_converter"), QStringLiteral("/app/tools/vesper-converter"), 0xE326));
    }
    if (privileged) {
        // No check is needed for this gap, because a privileged member has always received the
        // tools section above it.
        out.append(gapOf(8));
        addHeading(TR_KEY("admin_section"));
        out.append(item(TR_KEY("admin_users"), QStringLiteral("/app/contact/member_list"), 0xE1A4));
        out.append(item(TR_KEY("admin_orgs"), QStringLiteral("/app/contact/org_list"), 0xE290));
        out.append(item(TR_KEY("admin_units"), QStringLiteral("/app/admin/unit_list"), 0xE14B));
        out.append(item(TR_KEY("admin_workspaces"), QStringLiteral("/app/admin/workspace_list"), 0xE470));
        out.append(item(TR_KEY("admin_tariffs"), QStringLiteral("/app/admin/tariffs"), 0xE0AA));
        // The only entry here that asks for the issue count.
        out.append(item(TR_KEY("issue_admin_list"), QStringLiteral("/app/admin/issues"), 0xE5BD, true));
        out.append(item(TR_KEY("admin_broadcasts"), QStringLiteral("/app/admin/broadcasts"), 0xE235));
        out.append(item(TR_KEY("admin_broadcast_templates"), QStringLiteral("/app/admin/broadcast-templates"), 0xE4A1));
        // Nested in the privileged branch, so root without privileged adds nothing.
        if (root) {
            out.append(item(TR_KEY("admin_inbox"), QStringLiteral("/app/admin/inbox"), 0xE0F7));
        }
    }
    // Added for every role: with all role flags false the list is not empty but holds just these
    // two gaps.
    out.append(gapOf(12));
    out.append(gapOf(20));
    return out;
}

QList<NavigationEntry> NavigationEntry::workspace(bool condensed)
{
    QList<NavigationEntry> out;
    if (!condensed) {
        out.append(heading(TR_KEY("ws_nav_workspace_section")));
    }
    out.append(item(TR_KEY("ws_nav_warehouses"), QStringLiteral("/app/ws/warehouses"), 0xE3E6));
    out.append(item(TR_KEY("ws_nav_supply_plans"), QStringLiteral("/app/ws/supply-plans"), 0xE194));
    out.append(item(TR_KEY("ws_nav_reports"), QStringLiteral("/app/ws/reports"), 0xE2A2));
    out.append(item(TR_KEY("ws_nav_journal"), QStringLiteral("/app/ws/journal"), 0xE05F));
    out.append(item(TR_KEY("ws_nav_users"), QStringLiteral("/app/ws/users"), 0xE1A4));
    out.append(item(TR_KEY("ws_nav_orgs"), QStringLiteral("/app/ws/orgs"), 0xE290));
    out.append(item(TR_KEY("ws_nav_units"), QStringLiteral("/app/ws/units"), 0xE14B));
    out.append(item(TR_KEY("ws_nav_products"), QStringLiteral("/app/ws/products"), 0xE340));
    out.append({Kind::Divider, {}, {}, 0, false, 0});
    // Built directly because item() would give it the ordinary kind. Its route is empty, so it has
    // to be recognised by its kind.
    out.append({Kind::LeaveWorkspace, TR_KEY("ws_nav_exit"), {}, 0xE10E, false, 0});
    out.append(gapOf(20));
    return out;
}

QString NavigationEntry::brandRoute(bool connected, bool user, bool privileged)
{
    // The order matters when several flags hold: a connected member goes to the warehouses
    // whatever the roles, and someone both user and privileged goes to the workspace list.
    if (connected) {
        return QStringLiteral("/app/ws/warehouses");
    }
    if (user) {
        return QStringLiteral("/app/workspace/list");
    }
    if (privileged) {
        return QStringLiteral("/app/contact/member_list");
    }
    return QStringLiteral("/");
}
