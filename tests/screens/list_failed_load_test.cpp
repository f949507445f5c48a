// The lists that load their own pages and filter them here (support
// requests, notifications, broadcasts, broadcast templates, the
// administrative inbox) through the checks every list screen passes: a first
// load that fails says so with a retry rather than reading as an empty list,
// and a refresh that fails keeps the rows with the retry.
#include "lists_fixture.h"

#include "list_refresh_check.h"

#include "../data/log_capture.h"

#include "app/controller_registry.h"
#include "screens/notifications/admin_broadcast_list_screen.h"
#include "screens/notifications/admin_broadcast_template_list_screen.h"
#include "screens/notifications/admin_inbox_list_screen.h"
#include "screens/notifications/notifications_list_screen.h"
#include "screens/support/issue_list_screen.h"

#include <functional>
#include <memory>

namespace {

class ListFailedLoadTest;

struct LocalListCase
{
    const char* name;
    const char* listMethod;
    // The header's refresh button.
    const char* refreshName;
    // Adds a row on the service.
    std::function<void(ListFailedLoadTest&, const QString&)> add;
    std::function<QWidget*(ListFailedLoadTest&, QWidget*)> open;
    // The screen's list has ended every call of its own start (none: when
    // its first page has come).
    std::function<bool(QWidget*)> settled{};
    // Calls of the same method the list makes after its first page.
    int alsoAsks = 0;
};

void PrintTo(const LocalListCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListFailedLoadTest : public ListsFixture, public ::testing::WithParamInterface<LocalListCase>
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        host.resize(1200, 800);
        host.show();
    }

    void TearDown() override
    {
        delete screen;
        // The controllers the screen left to the registry go before the
        // services they were given.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        IssueCardServices::current() = {};
        ListsFixture::TearDown();
    }

    QWidget* openScreen()
    {
        screen = GetParam().open(*this, &host);
        screen->resize(1200, 800);
        screen->show();
        return screen;
    }

    // Opens the list with one row on the service (its first page held
    // until the grid has asked for it, when `held`) and counts the calls
    // of its list method until the row is shown.
    int callsToOpen(bool held)
    {
        GetParam().add(*this, QStringLiteral("Alpha"));
        LogCapture log;
        const auto gate = held ? service.faults().holdNext(GetParam().listMethod) : nullptr;
        QWidget* shown = openScreen();
        auto* box = shown->findChild<ListTableBox*>();
        if (gate) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return gate->held() == 1 && box->grid() && box->table()->infiniteScroll()->lastPageCame(); },
                morlan::test::kWaitMs));
            gate->open();
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const GenericTableInfiniteScroll* paging = box->table()->infiniteScroll();
                return box->grid() && box->grid()->rows().size() == 1 && paging->lastPageCame() && !paging->running()
                       && (!GetParam().settled || GetParam().settled(shown));
            },
            morlan::test::kWaitMs));
        // "/morlan.IssuesService/ListMyIssues" is logged as "IssuesService.ListMyIssues".
        const QString method = QString::fromLatin1(GetParam().listMethod).mid(8).replace(QLatin1Char('/'), QLatin1Char('.'));
        int calls = 0;
        for (const QString& entry : log.ofKind(QStringLiteral("REQ")))
            calls += entry.contains(method) ? 1 : 0;
        return calls;
    }

    QWidget host;
    QPointer<QWidget> screen;
};

} // namespace

TEST_P(ListFailedLoadTest, AFailedFirstLoadSaysSoAndItsRetryLoadsTheList)
{
    GetParam().add(*this, QStringLiteral("Alpha"));
    GetParam().add(*this, QStringLiteral("Beta"));
    expectAFailedFirstLoadSaysSoAndRetries(service, [this] { return openScreen(); }, GetParam().listMethod, 2);
}

// The list loads its first page as it opens, and the grid shows what that
// load brings, whether it has come before the grid asks or comes after.
TEST_P(ListFailedLoadTest, AnOpenedListAsksForItsFirstPageOnce)
{
    EXPECT_EQ(callsToOpen(false), 1 + GetParam().alsoAsks);
}

TEST_P(ListFailedLoadTest, AnOpenedListWhoseFirstPageIsSlowAsksForItOnce)
{
    EXPECT_EQ(callsToOpen(true), 1 + GetParam().alsoAsks);
}

TEST_P(ListFailedLoadTest, AFailedRefreshKeepsTheRowsAndItsRetryLoadsTheList)
{
    GetParam().add(*this, QStringLiteral("Alpha"));
    GetParam().add(*this, QStringLiteral("Beta"));
    QWidget* shown = openScreen();
    // The grid's own first page has come (the list also loads one as it
    // starts), and every call of the list's start has been answered: the
    // refresh is the newest load, and the next call of its method is the
    // refresh's.
    auto* box = shown->findChild<ListTableBox*>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const GenericTableInfiniteScroll* paging = box->table()->infiniteScroll();
            return box->grid() && paging->lastPageCame() && !paging->running()
                   && (!GetParam().settled || GetParam().settled(shown)) && callsOut() == 0;
        },
        morlan::test::kWaitMs));
    expectRefreshKeepsTheRowsWhenTheServiceIsDown(service, shown, GetParam().refreshName,
                                                  GetParam().listMethod, 2,
                                                  [this] { GetParam().add(*this, QStringLiteral("Gamma")); });
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListFailedLoadTest,
    ::testing::Values(
        LocalListCase{"MyRequests", "/morlan.IssuesService/ListMyIssues", "refresh",
                      [](ListFailedLoadTest& t, const QString& name) { t.addIssues(t.userId, {name}); },
                      [](ListFailedLoadTest& t, QWidget* host) -> QWidget* {
                          IssueCardServices s = t.issueServices(false);
                          IssueCardServices::current() = [s] { return s; };
                          return new IssueListScreen(false, host);
                      },
                      // The count of open requests asks the same method
                      // after the first page.
                      [](QWidget* screen) {
                          return !static_cast<IssueListScreen*>(screen)->controller()->loadRunning();
                      },
                      2},
        LocalListCase{"Notifications", "/morlan.NotificationsService/ListNotifications", "notificationsRefresh",
                      [](ListFailedLoadTest& t, const QString& name) { t.deliver(name.toStdString()); },
                      [](ListFailedLoadTest& t, QWidget* host) -> QWidget* {
                          return new NotificationsListScreen(t.cases, host);
                      }},
        LocalListCase{"Broadcasts", "/morlan.NotificationsService/ListBroadcasts", "refresh",
                      [](ListFailedLoadTest& t, const QString& name) { t.scheduled(name); },
                      [](ListFailedLoadTest& t, QWidget* host) -> QWidget* {
                          return new AdminBroadcastListScreen(t.cases, [] { return true; }, host);
                      }},
        LocalListCase{"BroadcastTemplates", "/morlan.NotificationsService/ListBroadcastTemplates", "refresh",
                      [](ListFailedLoadTest& t, const QString& name) { t.addTemplate(name); },
                      [](ListFailedLoadTest& t, QWidget* host) -> QWidget* {
                          return new AdminBroadcastTemplateListScreen(t.cases, [] { return true; }, host);
                      }},
        LocalListCase{"AdministrativeInbox", "/morlan.NotificationsService/AdminListNotifications", "refresh",
                      [](ListFailedLoadTest& t, const QString& name) { t.deliver(name.toStdString()); },
                      [](ListFailedLoadTest& t, QWidget* host) -> QWidget* {
                          return new AdminInboxListScreen(t.cases, host);
                      }}),
    [](const ::testing::TestParamInfo<LocalListCase>& info) { return std::string(info.param.name); });

