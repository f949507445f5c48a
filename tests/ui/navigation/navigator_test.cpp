/*
 * Pushes, replaces and pops routes on a Navigator and checks the stack, the current page, the
 * announced changes and how long each controller lives. The routes made by page() register a
 * ScreenController under the route's name, and its closing is noted in the shared list closed, so
 * the order of closings can be read back. Deferred deletions are sent by hand where a test or the
 * teardown needs them done.
 */
#include "app/controller_registry.h"
#include "ui/navigation/navigator.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Shared by the whole file, since the controllers know nothing of the fixture. SetUp empties it,
// so closings from an earlier test do not count.
QStringList closed;
// The parent the last page was built in.
QPointer<QWidget> builtInside;

// A screen controller that records its closing.
class ScreenController : public MyController {
public:
    explicit ScreenController(QString route)
        : _route(std::move(route))
    {
    }
    void onClose() override
    {
        MyController::onClose();
        closed << _route;
    }

private:
    QString _route;
};

// Each page puts its own controller under its route name as tag, as screens do.
NamedRoute page(const QString& name, QList<RouteGuard> guards = {})
{
    // The builder keeps its own copy of the name because it runs after page() has returned. The
    // name is also the registry tag, which lets several controllers of the same type live side by
    // side.
    return NamedRoute{name,
        [name](const QVariant& args, QWidget* parent) -> QWidget* {
            ControllerRegistry::instance().put(new ScreenController(name), name);
            builtInside = parent;
            return new QLabel(name + QLatin1Char(' ') + args.toString(), parent);
        },
        std::move(guards)};
}

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        closed.clear();
        // Reads signedIn at each call, so a test can sign out after SetUp by changing the flag. An
        // empty result lets the navigation pass; a name sends it to that route.
        RouteGuard auth = [this](const QString&) -> std::optional<QString> {
            return signedIn ? std::nullopt : std::optional<QString>(QStringLiteral("/auth/login"));
        };
        navigator = std::make_unique<Navigator>(QList<NamedRoute>{
            page(QStringLiteral("/auth/login")),
            page(QStringLiteral("/"), {auth}),
            page(QStringLiteral("/app/issues/mine"), {auth}),
            page(QStringLiteral("/app/notifications"), {auth}),
            page(QStringLiteral("/loop"), {[](const QString&) { return std::optional<QString>(QStringLiteral("/loop")); }}),
        });
    }
    void TearDown() override
    {
        // Destroying the navigator closes the routes still on its stack. Widgets left for deferred
        // deletion are then deleted here, before the next test starts.
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool registered(const QString& route) const
    {
        return ControllerRegistry::instance().isRegistered<ScreenController>(route);
    }

    bool signedIn = true;
    std::unique_ptr<Navigator> navigator;
};

} // namespace

TEST_F(NavigatorTest, RouteControllersLiveExactlyAsLongAsTheirRoute)
{
    // Set up before the first push, so the comparison at the end covers the whole path.
    QSignalSpy changes(navigator.get(), &NavigationService::routeChanged);
    ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/")));
    ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/app/issues/mine"), QStringLiteral("42")));
    EXPECT_EQ(navigator->routeStack(), (QStringList{"/", "/app/issues/mine"}));
    EXPECT_EQ(navigator->currentArguments().toString(), QStringLiteral("42"));
    EXPECT_TRUE(registered("/")) << "kept while its route stays below";
    EXPECT_EQ(navigator->host()->currentWidget(), navigator->currentPage());
    EXPECT_EQ(builtInside, navigator->host()) << "a page is built inside the page stack";

    // A QPointer turns null when its widget is deleted, which shows that the replaced page is
    // really gone and not just out of sight.
    QPointer<QWidget> replacedPage = navigator->currentPage();
    ASSERT_TRUE(navigator->replaceNamed(QStringLiteral("/app/notifications")));
    EXPECT_EQ(closed, QStringList{"/app/issues/mine"});
    EXPECT_FALSE(registered("/app/issues/mine"));
    EXPECT_TRUE(registered("/app/notifications"));
    // A deferred deletion waits for an event loop, and none runs here, so it is sent directly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(replacedPage.isNull());

    ASSERT_TRUE(navigator->pop());
    EXPECT_EQ(closed.last(), QStringLiteral("/app/notifications"));
    EXPECT_EQ(navigator->currentRoute(), QStringLiteral("/"));
    EXPECT_FALSE(navigator->pop()) << "the bottom route stays";

    // Replacing everything (log-out) leaves nothing to go back to.
    navigator->pushNamed(QStringLiteral("/app/issues/mine"));
    closed.clear();
    ASSERT_TRUE(navigator->replaceAllNamed(QStringLiteral("/auth/login")));
    // Routes are closed from the top of the stack down, so the one at the bottom comes last.
    EXPECT_EQ(closed, (QStringList{"/app/issues/mine", "/"}));
    EXPECT_EQ(navigator->routeStack(), QStringList{"/auth/login"});
    EXPECT_FALSE(navigator->canPop());

    QStringList seen;
    for (const auto& args : changes) {
        seen << args.at(0).toString();
    }
    // The refused pop adds no entry, and replacing everything adds just one, for the new route.
    EXPECT_EQ(seen, (QStringList{"/", "/app/issues/mine", "/app/notifications", "/", "/app/issues/mine", "/auth/login"}));
}

TEST_F(NavigatorTest, GuardsRedirectAndRefusalsLeaveTheStack)
{
    signedIn = false;
    // A redirect counts as success: the call gives true although another route than the one asked
    // for is shown.
    ASSERT_TRUE(navigator->pushNamed(QStringLiteral("/")));
    EXPECT_EQ(navigator->currentRoute(), QStringLiteral("/auth/login"));

    EXPECT_FALSE(navigator->pushNamed(QStringLiteral("/nowhere")));
    // The guard of /loop names its own route again, so following it would not end; the navigation
    // has to be refused.
    EXPECT_FALSE(navigator->replaceAllNamed(QStringLiteral("/loop")));
    EXPECT_EQ(navigator->routeStack(), QStringList{"/auth/login"});
    EXPECT_TRUE(closed.isEmpty()) << "a refused navigation closes nothing";
}

TEST_F(NavigatorTest, NavigationAskedWhileBuildingRunsNextTurn)
{
    // Declared before it is filled, because the builder holds a reference to it and uses it only
    // when the route is pushed.
    std::unique_ptr<Navigator> nav;
    nav = std::make_unique<Navigator>(QList<NamedRoute>{
        NamedRoute{QStringLiteral("/"), [&nav](const QVariant&, QWidget*) {
                       // False means not carried out now: the request is kept, the push finishes
                       // first with / as the current route, and the replacement follows when
                       // events are processed.
                       EXPECT_FALSE(nav->replaceNamed(QStringLiteral("/auth/login")));
                       return new QWidget;
                   }, {}},
        page(QStringLiteral("/auth/login")),
    });
    nav->pushNamed(QStringLiteral("/"));
    EXPECT_EQ(nav->currentRoute(), QStringLiteral("/"));
    QCoreApplication::processEvents();
    EXPECT_EQ(nav->routeStack(), QStringList{"/auth/login"});
    nav.reset();
    EXPECT_TRUE(closed.contains("/auth/login"));
}
