// The lists that load their own pages and filter them here (support
// requests, notifications, broadcasts, broadcast templates, the
// administrative inbox) through the checks every list screen passes: a first
// load that fails says so with a retry rather than reading as an empty list,
// a refresh that fails keeps the rows with the retry, and ticks a refresh
// could not check with the service are said so under the list, with a
// retry.
#include "lists_fixture.h"

#include "list_refresh_check.h"

#include "../data/log_capture.h"
#include "support/shot_by_hand.h"

#include "app/controller_registry.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_load_failed.h"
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
    // A refresh keeps a tick on a row past its first page (the support
    // requests keep only the ticks of the rows their reload brought back).
    bool keepsTicksPastTheFirstPage = true;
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

// A row ticked, then pushed past the first page by newer ones, then the
// list refreshed while the service cannot say whether it still has the row:
// the list counts no tick, and under it the table says that its ticks could
// not be checked; its retry checks them.
TEST_P(ListFailedLoadTest, TicksARefreshCouldNotCheckAreSaidWithARetry)
{
    if (!GetParam().keepsTicksPastTheFirstPage) {
        GTEST_SKIP() << "a refresh keeps no tick past the first page";
    }
    GetParam().add(*this, QStringLiteral("Alpha"));
    QWidget* shown = openScreen();
    auto* box = shown->findChild<ListTableBox*>();
    auto* refresh = shown->findChild<QAbstractButton*>(QString::fromLatin1(GetParam().refreshName));
    ASSERT_TRUE(box && refresh);
    ListTableController* list = box->listController();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const GenericTableInfiniteScroll* paging = box->table()->infiniteScroll();
            return box->grid() && box->grid()->rows().size() == 1 && paging->lastPageCame() && !paging->running()
                   && (!GetParam().settled || GetParam().settled(shown)) && callsOut() == 0 && refresh->isEnabled();
        },
        morlan::test::kWaitMs));
    const QString alpha = box->grid()->rows().first().key().toString();
    list->selectAllFiltered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->bulkCount() == 1; }, morlan::test::kWaitMs));
    ASSERT_TRUE(list->isRowSelected(alpha));
    for (int i = 1; i <= 20; ++i) {
        GetParam().add(*this, QStringLiteral("Newer %1").arg(i));
    }
    ASSERT_FALSE(box->ticksUnchecked()->isVisible());
    // Nothing the grid put off asks for a page amid the refresh.
    waitUntilMeasured(*box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->table()->infiniteScroll()->running() && callsOut() == 0; },
                                morlan::test::kWaitMs));

    // The refresh's first page comes; the check of the tick past it fails.
    service.faults().delayNext(GetParam().listMethod, std::chrono::milliseconds(0));
    service.faults().failNext(GetParam().listMethod, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    refresh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->ticksUnchecked()->isVisible(); }, morlan::test::kWaitMs));
    EXPECT_EQ(service.faults().pending(), 0);
    EXPECT_EQ(list->bulkCount(), 0);
    EXPECT_EQ(box->ticksUnchecked()->text()->text(), TR_KEY("table_ticks_unchecked"));
    morlan::test::saveShotByHand(shown, QStringLiteral("ticks_unchecked_%1.png").arg(QLatin1String(GetParam().name)));

    box->ticksUnchecked()->retryButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->ticksUnchecked()->isVisible() && !list->isSelectionBeingChecked(); },
                                morlan::test::kWaitMs));
    EXPECT_FALSE(list->isSelectionCheckFailed());
    EXPECT_TRUE(list->isRowSelected(alpha));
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
                      2, false},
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

