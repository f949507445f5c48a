/*
 * Checks where navigation ends for each kind of user, and that the pages behind the routes can be
 * built. For the guard checks, a helper puts the process-wide session and workspace services into
 * the state of one kind of user, and the resolver then follows the guards from a route to its
 * final landing place. That result is compared with a table of kinds of user against groups of
 * routes. The page checks skip the guards and call the route builders directly, looking at the
 * frame and the parent of the widgets they return.
 */
#include "app/navigation/route_resolver.h"
#include "domain/account/user.h"
#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "shell/page_route_guards.h"
#include "shell/page_route_info.h"
#include "shell/page_routes.h"
#include "ui/frame/layout.h"
#include "ui/navigation/named_route.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Role bits with an empty role list: root 1, admin 2, user 3.
constexpr qint64 kRoot = 1LL << 1;
constexpr qint64 kAdmin = 1LL << 2;
constexpr qint64 kUser = 1LL << 3;

// A failed expectation prints the position in this list, so who=3 means Admin; a new kind put in
// the middle shifts those numbers.
enum class Who { SignedOut, NoRoles, User, Admin, Root, UserInWorkspace, AdminInWorkspace };

// Both services are cleared first, so nothing of the previous kind, such as a connected workspace,
// carries over to the next one.
void become(Who who)
{
    auto& auth = AuthService::instance();
    auto& ws = WorkspaceSessionService::instance();
    auth.clearSession();
    ws.clear();
    if (who == Who::SignedOut) {
        return;
    }
    User u;
    u.id = QStringLiteral("u1");
    u.name = QStringLiteral("Test");
    switch (who) {
    case Who::NoRoles: u.acl = 0; break;
    case Who::User: case Who::UserInWorkspace: u.acl = kUser; break;
    // The bits add up: 4 for admin and 8 for user give an acl of 12.
    case Who::Admin: case Who::AdminInWorkspace: u.acl = kAdmin | kUser; break;
    case Who::Root: u.acl = kRoot; break;
    default: break;
    }
    auth.applyUser(u);
    // The two workspace kinds have the same acl as User and Admin, so any difference between their
    // rows in the table comes from the workspace alone.
    if (who == Who::UserInWorkspace || who == Who::AdminInWorkspace) {
        ws.setWorkspaceId(QStringLiteral("w1"));
        ws.setConnected(QStringLiteral("Склад"));
    }
}

// Returns the route on which the guards finally settle, which is the route itself when they let it
// through. A failed resolution is recorded but does not stop the test.
QString landing(const QString& route)
{
    const auto result = RouteResolver::resolve(route, [](const QString& r) { return PageRouteGuards::forRoute(r); });
    EXPECT_TRUE(result.ok()) << route.toStdString();
    return result.route;
}

} // namespace

class PageRouteGuardsTest : public ::testing::Test {
protected:
    void SetUp() override { PageRouteGuards::rebuild(); }
    // The session outlives the fixture, so without this the last kind of user would still be
    // signed in for later tests.
    void TearDown() override { become(Who::SignedOut); }
};

// Where every one of the routes ends for each kind of user.
TEST_F(PageRouteGuardsTest, EveryRouteForEveryKindOfUser)
{
    const QString login = "/auth/login", e404 = "/error/404", wsList = "/app/workspace/list";
    const QStringList publicRoutes = {"/auth/login", "/auth/oauth/yandex", "/auth/oauth/vk",
                                      "/auth/forgot_password", "/auth/verify_email",
                                      "/auth/register_account", "/error/404"};
    const QStringList signedInOnly = {"/", "/app/workspace/list", "/app/tools/vesper-converter",
                                      "/app/notifications", "/app/issues/mine", "/app/issues/card"};
    const QStringList privileged = {"/app/contact/member_list", "/app/contact/org_list", "/app/admin/unit_list",
                                    "/app/admin/workspace_list", "/app/admin/tariffs", "/app/admin/issues",
                                    "/app/admin/broadcasts", "/app/admin/broadcast-templates"};
    const QStringList rootOnly = {"/app/admin/inbox"};
    const QStringList workspace = {"/app/ws/users", "/app/ws/orgs", "/app/ws/units", "/app/ws/products",
                                   "/app/ws/warehouses", "/app/ws/supply-plans", "/app/ws/reports",
                                   "/app/ws/journal", "/app/ws/admin/billing", "/app/ws/admin/invitations",
                                   "/app/ws/admin/config"};
    const QStringList wsPrivileged = {"/app/ws/admin/users"};
    // The groups hold 7 + 6 + 8 + 1 + 11 + 1 = 34 routes. A route added to the program's table but
    // to no group here fails the next assertion.
    ASSERT_EQ(publicRoutes.size() + signedInOnly.size() + privileged.size() + rootOnly.size() + workspace.size()
                  + wsPrivileged.size(),
              34);
    ASSERT_EQ(PageRouteInfo::table().size(), 34);

    struct Expect {
        QString pub, signedIn, priv, root, ws, wsPriv;
    };
    // The rows also fix the order of the checks. A signed-out user gets the login page even for a
    // root page, not the 404, and without a workspace even root is sent to the workspace list
    // before any role counts.
    const std::map<Who, Expect> table = {
        // who                 public signed-in priv  root  ws      ws-admin
        {Who::SignedOut, {"", login, login, login, login, login}},
        {Who::NoRoles, {"", "", e404, e404, wsList, wsList}},
        {Who::User, {"", "", e404, e404, wsList, wsList}},
        {Who::Admin, {"", "", "", e404, wsList, wsList}},
        {Who::Root, {"", "", "", "", wsList, wsList}},
        {Who::UserInWorkspace, {"", "", e404, e404, "", e404}},
        {Who::AdminInWorkspace, {"", "", "", e404, "", ""}},
    };
    auto check = [&](Who who, const QStringList& routes, const QString& expected) {
        for (const auto& r : routes) {
            // A blank cell stands for the route itself, meaning that it opens without a redirect.
            const QString want = expected.isEmpty() ? r : expected;
            EXPECT_EQ(landing(r), want) << "who=" << int(who) << " route=" << r.toStdString();
        }
    };
    for (const auto& [who, e] : table) {
        become(who);
        check(who, publicRoutes, e.pub);
        check(who, signedInOnly, e.signedIn);
        check(who, privileged, e.priv);
        check(who, rootOnly, e.root);
        check(who, workspace, e.ws);
        check(who, wsPrivileged, e.wsPriv);
    }
}

TEST_F(PageRouteGuardsTest, UnknownRouteHasNoGuardsAndErrorPagesShowTheErrorScreen)
{
    EXPECT_EQ(PageRouteGuards::forRoute("/nowhere"), nullptr);
    // The three workspace pages here pass their guards for a connected user, yet the screen they
    // show is the error one.
    for (const char* r : {"/error/404", "/app/ws/admin/billing", "/app/ws/admin/invitations", "/app/ws/admin/config"}) {
        ASSERT_NE(PageRouteInfo::find(r), nullptr) << r;
        EXPECT_EQ(PageRouteInfo::find(r)->screen, PageScreen::Error404) << r;
    }
    EXPECT_EQ(PageRouteInfo::find("/app/ws/admin/users")->screen, PageScreen::MemberList);
}

// Pages whose screens are not part of the program yet: a signed-in page keeps
// the page frame (so the navigation stays usable), a sign-in page does not.
TEST(PageRoutes, PagesNotBuiltYetKeepTheFrameWhenSignedIn)
{
    const std::map<QString, bool> framed{
        {QStringLiteral("/app/admin/tariffs"), true},
        {QStringLiteral("/app/ws/products"), true},
        {QStringLiteral("/auth/login"), false},
        {QStringLiteral("/auth/register_account"), false},
    };
    // Routes outside the map are skipped, so a renamed route would go unchecked without this
    // count.
    int seen = 0;
    for (const NamedRoute& route : getPageRoute()) {
        const auto it = framed.find(route.name);
        if (it == framed.end()) {
            continue;
        }
        ++seen;
        std::unique_ptr<QWidget> page(route.builder({}, nullptr));
        EXPECT_EQ(page->findChild<Layout*>() != nullptr, it->second) << route.name.toStdString();
    }
    EXPECT_EQ(seen, int(framed.size()));
}

// Every page is made inside the parent it is given (the navigator's page
// stack), not apart from it and moved in afterwards. The pages whose use
// cases only a signed-in program registers cannot be made here.
TEST(PageRoutes, EveryPageIsBuiltInsideTheGivenParent)
{
    const QStringList needSignedInProgram{QStringLiteral("/app/tools/vesper-converter"),
        QStringLiteral("/app/ws/warehouses"), QStringLiteral("/app/ws/supply-plans"),
        QStringLiteral("/app/ws/reports")};
    QWidget stack;
    int built = 0;
    for (const NamedRoute& route : getPageRoute()) {
        // Declared inside the loop, so each page is deleted, and leaves its parent, before the
        // next is built and before the stack goes.
        std::unique_ptr<QWidget> page;
        try {
            page.reset(route.builder({}, &stack));
        } catch (const std::exception& e) {
            EXPECT_TRUE(needSignedInProgram.contains(route.name)) << route.name.toStdString() << ": " << e.what();
            continue;
        }
        ASSERT_NE(page, nullptr) << route.name.toStdString();
        EXPECT_EQ(page->parentWidget(), &stack) << route.name.toStdString();
        ++built;
    }
    // A listed page that does get built is caught here, since it makes the count one too high; an
    // unlisted page that throws is caught above.
    EXPECT_EQ(built, int(getPageRoute().size()) - int(needSignedInProgram.size()));
    // No event loop runs here, so deletions the pages have put off are carried out by hand while
    // the stack still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
