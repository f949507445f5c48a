/*
 * Runs RouteResolver::resolve against a table of guards that read a fake session. A test sets the
 * session first and then calls go(), which hands the resolver a lookup by route name. A guard
 * answers nullopt to let the route through, or a path to redirect to, and that path is looked up
 * and guarded in its turn. The second test adds routes that redirect to each other, to themselves
 * or to a name the table lacks, and checks how the resolve gives up.
 */
#include "app/navigation/route_resolver.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// A session as the guards see it.
struct Session {
    bool signedIn = false;
    bool root = false;
    bool admin = false;
    bool connected = false;
};

// Guards with the behaviour the application's route table gives them.
struct Table {
    Session session;
    QHash<QString, QList<RouteGuard>> routes;

    // The guards capture this, so they read the session as it is when go() runs, not as it was at
    // construction. A copied Table would keep guards that read the first object's session.
    Table()
    {
        RouteGuard auth = [this](const QString&) -> std::optional<QString> {
            if (!session.signedIn) {
                return QStringLiteral("/auth/login");
            }
            return std::nullopt;
        };
        RouteGuard privileged = [this](const QString&) -> std::optional<QString> {
            if (!session.signedIn) {
                return QStringLiteral("/auth/login");
            }
            if (!session.root && !session.admin) {
                return QStringLiteral("/error/404");
            }
            return std::nullopt;
        };
        RouteGuard rootOnly = [this](const QString&) -> std::optional<QString> {
            if (!session.signedIn) {
                return QStringLiteral("/auth/login");
            }
            if (!session.root) {
                return QStringLiteral("/error/404");
            }
            return std::nullopt;
        };
        RouteGuard workspace = [this](const QString&) -> std::optional<QString> {
            if (!session.signedIn) {
                return QStringLiteral("/auth/login");
            }
            if (!session.connected) {
                return QStringLiteral("/app/workspace/list");
            }
            return std::nullopt;
        };
        routes = {
            {QStringLiteral("/auth/login"), {}},
            {QStringLiteral("/error/404"), {}},
            {QStringLiteral("/"), {auth}},
            {QStringLiteral("/app/workspace/list"), {auth}},
            {QStringLiteral("/app/admin/issues"), {auth, privileged}},
            {QStringLiteral("/app/admin/inbox"), {auth, rootOnly}},
            {QStringLiteral("/app/ws/products"), {workspace}},
            // The first refusing guard decides, even when a later one
            // would send elsewhere.
            {QStringLiteral("/app/ws/admin/users"), {workspace, privileged}},
        };
    }

    // The lookup hands out a pointer into routes, so the table must not change while a resolve
    // runs. Null means that the route is unknown.
    RouteResolver::Result go(const QString& route)
    {
        return RouteResolver::resolve(route, [this](const QString& name) -> const QList<RouteGuard>* {
            auto it = routes.constFind(name);
            return it == routes.constEnd() ? nullptr : &it.value();
        });
    }
};

struct GuardCase {
    const char* label;
    Session session;
    const char* route;
    const char* shown;
};

} // namespace

TEST(RouteResolver, GuardTableRedirects)
{
    const Session out;
    // The values follow the field order signedIn, root, admin, connected; reordering Session would
    // silently change what these sessions stand for.
    const Session user{true, false, false, false};
    const Session admin{true, false, true, false};
    const Session root{true, true, false, false};
    const Session member{true, false, false, true};
    // Each row gives a session, the route asked for and the route shown. For example, a signed-in
    // user without a connection asks for /app/ws/admin/users: workspace refuses and sends to
    // /app/workspace/list, where auth passes, so the /error/404 of privileged is not reached. The
    // connected member passes workspace and is then refused by privileged.
    const GuardCase cases[] = {
        {"signed out, home", out, "/", "/auth/login"},
        {"signed out, public page", out, "/error/404", "/error/404"},
        {"signed in, home", user, "/", "/"},
        {"missing bits", user, "/app/admin/issues", "/error/404"},
        {"admin bit passes privileged", admin, "/app/admin/issues", "/app/admin/issues"},
        {"admin bit fails root-only", admin, "/app/admin/inbox", "/error/404"},
        {"root bit passes root-only", root, "/app/admin/inbox", "/app/admin/inbox"},
        {"not connected", user, "/app/ws/products", "/app/workspace/list"},
        {"signed out, workspace page", out, "/app/ws/products", "/auth/login"},
        {"connected member", member, "/app/ws/products", "/app/ws/products"},
        {"first refusing guard wins", user, "/app/ws/admin/users", "/app/workspace/list"},
        {"second guard asked after the first passes", member, "/app/ws/admin/users", "/error/404"},
    };
    for (const GuardCase& c : cases) {
        Table t;
        t.session = c.session;
        const auto r = t.go(QString::fromUtf8(c.route));
        // A redirect that ends on a known page still counts as ok, so a guard's refusal shows only
        // in the final route.
        EXPECT_TRUE(r.ok()) << c.label;
        EXPECT_EQ(r.route, QString::fromUtf8(c.shown)) << c.label;
    }
}

TEST(RouteResolver, RedirectLoopsAndUnknownRoutesAreRefused)
{
    Table t;
    t.routes.insert(QStringLiteral("/a"), {[](const QString&) { return std::optional<QString>(QStringLiteral("/b")); }});
    t.routes.insert(QStringLiteral("/b"), {[](const QString&) { return std::optional<QString>(QStringLiteral("/a")); }});
    t.routes.insert(QStringLiteral("/self"), {[](const QString&) { return std::optional<QString>(QStringLiteral("/self")); }});
    t.routes.insert(QStringLiteral("/gone"), {[](const QString&) { return std::optional<QString>(QStringLiteral("/nowhere")); }});

    const auto loop = t.go(QStringLiteral("/a"));
    EXPECT_EQ(loop.outcome, RouteResolver::Result::Outcome::RedirectLoop);
    // The chain starts with the requested route and ends with the first one met again: /a leads to
    // /b, /b back to /a, and the resolve stops there.
    EXPECT_EQ(loop.chain, (QStringList{"/a", "/b", "/a"}));

    EXPECT_EQ(t.go(QStringLiteral("/self")).outcome, RouteResolver::Result::Outcome::RedirectLoop);

    const auto unknown = t.go(QStringLiteral("/gone"));
    EXPECT_EQ(unknown.outcome, RouteResolver::Result::Outcome::UnknownRoute);
    // The route is the name that could not be found, here the redirect's target and not the /gone
    // that was asked for.
    EXPECT_EQ(unknown.route, QStringLiteral("/nowhere"));
    EXPECT_EQ(t.go(QStringLiteral("/missing")).outcome, RouteResolver::Result::Outcome::UnknownRoute);
}
