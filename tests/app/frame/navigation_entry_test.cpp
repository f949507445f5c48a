/*
 * Checks which navigation entries each role sees, and in what order, for the service-wide list and
 * the list inside a workspace. Both are flat lists that mix links with headings, gaps and
 * dividers, so the helpers pull out one kind at a time and the tests compare plain string lists.
 * Spacing and the closing entries are checked by position. The last test covers where the brand
 * link leads.
 */
#include "app/frame/navigation_entry.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the list, so comparing the result checks order as well as content. Entries of
// other kinds, such as the one for leaving a workspace, are left out.
QStringList routesOf(const QList<NavigationEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries) {
        if (e.kind == NavigationEntry::Kind::Item) {
            out << e.route;
        }
    }
    return out;
}

QStringList headingsOf(const QList<NavigationEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries) {
        if (e.kind == NavigationEntry::Kind::Heading) {
            out << e.labelKey;
        }
    }
    return out;
}

// The order matters, because the lists are compared element by element. The root list adds the
// inbox after these.
const QStringList kAdminRoutes = {
    "/app/contact/member_list", "/app/contact/org_list", "/app/admin/unit_list",
    "/app/admin/workspace_list", "/app/admin/tariffs", "/app/admin/issues",
    "/app/admin/broadcasts", "/app/admin/broadcast-templates",
};

} // namespace

TEST(NavigationEntry, ServiceWideListByRole)
{
    struct Case {
        const char* name;
        bool privileged, user, root;
        QStringList routes;
        QStringList headings;
    };
    const QStringList userRoutes = {"/app/workspace/list", "/app/tools/vesper-converter"};
    // Being privileged does not bring the workspace list with it; that link depends on the user
    // flag alone. The tools link appears for either role.
    QStringList adminOnly = QStringList{"/app/tools/vesper-converter"} + kAdminRoutes;
    QStringList rootRoutes = adminOnly + QStringList{"/app/admin/inbox"};
    QStringList userAndRoot = QStringList{"/app/workspace/list"} + rootRoutes;
    const Case cases[] = {
        {"no role", false, false, false, {}, {}},
        {"user", false, true, false, userRoutes, {"workspace_section", "tools_section"}},
        {"admin", true, false, false, adminOnly, {"tools_section", "admin_section"}},
        {"root", true, false, true, rootRoutes, {"tools_section", "admin_section"}},
        {"user and root", true, true, true, userAndRoot, {"workspace_section", "tools_section", "admin_section"}},
        // The root bit alone does not make the inbox visible without a privileged bit.
        {"root bit but not privileged", false, false, true, {}, {}},
    };
    for (const auto& c : cases) {
        // The arguments are privileged, user, root and condensed, in that order; all are bools, so
        // a swap would still compile.
        const auto list = NavigationEntry::serviceWide(c.privileged, c.user, c.root, false);
        EXPECT_EQ(routesOf(list), c.routes) << c.name;
        EXPECT_EQ(headingsOf(list), c.headings) << c.name;
        // Every list ends with the two trailing gaps.
        ASSERT_GE(list.size(), 2) << c.name;
        EXPECT_EQ(list.at(list.size() - 2).gap, 12) << c.name;
        EXPECT_EQ(list.last().gap, 20) << c.name;
        // Condensed shows the same entries without headings.
        const auto condensed = NavigationEntry::serviceWide(c.privileged, c.user, c.root, true);
        EXPECT_EQ(routesOf(condensed), c.routes) << c.name;
        EXPECT_TRUE(headingsOf(condensed).isEmpty()) << c.name;
    }
}

TEST(NavigationEntry, PrivilegedWithoutUserHasNoGapBeforeTools)
{
    // With no workspace section before it, the tools heading must be the very first entry, without
    // a leading gap.
    const auto list = NavigationEntry::serviceWide(true, false, false, false);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().kind, NavigationEntry::Kind::Heading);
    EXPECT_EQ(list.first().labelKey, "tools_section");

    const auto withUser = NavigationEntry::serviceWide(true, true, false, false);
    // workspace heading, workspace entry, then the gap of 8 before the tools.
    ASSERT_GE(withUser.size(), 3);
    EXPECT_EQ(withUser.at(2).kind, NavigationEntry::Kind::Gap);
    EXPECT_EQ(withUser.at(2).gap, 8);
}

TEST(NavigationEntry, OnlyTheAdminIssueEntryHasACount)
{
    const auto list = NavigationEntry::serviceWide(true, true, true, false);
    for (const auto& e : list) {
        // The comparison runs over headings and gaps too, so those must also report no count.
        EXPECT_EQ(e.hasCount, e.route == "/app/admin/issues") << e.route.toStdString();
    }
}

TEST(NavigationEntry, WorkspaceListEndsWithLeaveEntry)
{
    const auto list = NavigationEntry::workspace(false);
    EXPECT_EQ(routesOf(list), (QStringList{"/app/ws/warehouses", "/app/ws/supply-plans", "/app/ws/reports",
                                           "/app/ws/journal", "/app/ws/users", "/app/ws/orgs", "/app/ws/units",
                                           "/app/ws/products"}));
    ASSERT_GE(list.size(), 3);
    EXPECT_EQ(list.at(list.size() - 3).kind, NavigationEntry::Kind::Divider);
    // The leave entry is second from the end, with one more entry after it. It has a kind of its
    // own, which is why it is missing from the routes above.
    EXPECT_EQ(list.at(list.size() - 2).kind, NavigationEntry::Kind::LeaveWorkspace);
    EXPECT_EQ(list.at(list.size() - 2).labelKey, "ws_nav_exit");
    EXPECT_TRUE(headingsOf(NavigationEntry::workspace(true)).isEmpty());
}

TEST(NavigationEntry, BrandRoute)
{
    struct Case {
        bool connected, user, privileged;
        const char* route;
    };
    // The first condition that holds decides: connected, then user, then privileged, and "/" when
    // none does. The first row sets all three flags and still leads to the warehouses.
    const Case cases[] = {
        {true, true, true, "/app/ws/warehouses"},
        {false, true, true, "/app/workspace/list"},
        {false, false, true, "/app/contact/member_list"},
        {false, false, false, "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NavigationEntry::brandRoute(c.connected, c.user, c.privileged), c.route);
    }
}
