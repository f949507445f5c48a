// The issue list controller against the test service: the status filter
// kept in the preferences, local filtering, bulk actions on the rows the
// user sees, and a bulk resolve the service answers in part.

#include "support_fixture.h"

#include "../../data/log_capture.h"

#include "core/storage/local_storage.h"
#include "data/notifications/notifications_repository_impl.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/support/issue_list_controller.h"
#include "support/wait.h"
#include "screens/support/issue_list_screen.h"

#include <QPointer>
#include <QScopeGuard>

#include <vector>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

constexpr const char *kListAll = "/morlan.IssuesService/ListIssues";
constexpr const char *kListMine = "/morlan.IssuesService/ListMyIssues";
constexpr const char *kResolveBatch = "/morlan.IssuesService/ResolveIssuesBatch";

class IssueListTest : public SupportListFixture {
protected:
    std::unique_ptr<IssueListController> adminList(bool root = true)
    {
        auto list = std::make_unique<IssueListController>(true, servicesAs(userId, true, root));
        list->onInit();
        settle(*list);
        return list;
    }

    void settle(IssueListController &list)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.loadRunning() && !list.isLoadingMore() && !list.busy(); }, kWaitMs));
    }

    // What the user's own list reaches, with the notifications that mark
    // its rows.
    IssueCardServices ownListServices()
    {
        IssueCardServices services = servicesAs(userId, false, false);
        auto notifications = std::make_shared<NotificationsUseCases>(
            std::make_shared<NotificationsRepositoryImpl>(authorized, tokens, [] { return QStringLiteral("en"); }));
        services.notifications = [notifications] { return notifications; };
        return services;
    }

    std::string lastStatus()
    {
        const auto *req = service.recorder().last(kListAll)->requestAs<morlan::ListIssuesRequest>();
        return req->has_status() ? req->status() : std::string();
    }
};

} // namespace

TEST_F(IssueListTest, StatusFilterIsRestoredFromThePreferencesAndStoredOnToggle)
{
    const UserIssue a = createAsBob(QStringLiteral("Open one"));
    const UserIssue b = createAsBob(QStringLiteral("Resolved one"));
    runSync(issues->resolve({}, b.id, std::nullopt));
    runSync(LocalStorage::setListFilterSet(IssueListController::filterName(true), {QStringLiteral("resolved")}));

    auto list = adminList();
    EXPECT_EQ(list->statuses, QSet<QString>{QStringLiteral("resolved")});
    // One status: the service filters.
    EXPECT_EQ(lastStatus(), "resolved");
    ASSERT_EQ(list->filteredItems().size(), 1);
    EXPECT_EQ(list->filteredItems().front().id, b.id);

    // Two statuses: every status is asked for and the rows are filtered here.
    runSync(list->toggleStatus(QStringLiteral("withdrawn")));
    settle(*list);
    EXPECT_EQ(lastStatus(), "");
    EXPECT_EQ(list->items().size(), 2);
    ASSERT_EQ(list->filteredItems().size(), 1);
    EXPECT_EQ(list->filteredItems().front().id, b.id);
    EXPECT_EQ(LocalStorage::getListFilterSet(IssueListController::filterName(true),
                                             {QStringLiteral("open"), QStringLiteral("in_progress"),
                                              QStringLiteral("resolved"), QStringLiteral("withdrawn")},
                                             {}),
              (QSet<QString>{QStringLiteral("resolved"), QStringLiteral("withdrawn")}));
    // The own list keeps its own filter, at the default.
    auto mine = std::make_unique<IssueListController>(false, servicesAs(userId, true, true));
    mine->onInit();
    settle(*mine);
    EXPECT_EQ(mine->statuses, (QSet<QString>{QStringLiteral("open"), QStringLiteral("in_progress")}));
    mine->onClose();

    // No status: no request, an empty list.
    const auto asked = service.recorder().count(kListAll);
    runSync(list->toggleStatus(QStringLiteral("withdrawn")));
    runSync(list->toggleStatus(QStringLiteral("resolved")));
    settle(*list);
    EXPECT_EQ(service.recorder().count(kListAll), asked + 1); // only the withdrawn-less reload asked
    EXPECT_TRUE(list->items().isEmpty());
    EXPECT_EQ(list->total, 0);
    (void)a;
    list->onClose();
}

TEST_F(IssueListTest, BulkResolveOfThreeWithOneFailing)
{
    const UserIssue a = createAsBob(QStringLiteral("First"));
    const UserIssue b = createAsBob(QStringLiteral("Second"));
    const UserIssue c = createAsBob(QStringLiteral("Third"));
    auto list = adminList();
    ASSERT_EQ(list->items().size(), 3);
    list->selectAllFiltered();
    EXPECT_EQ(list->selectedCount(), 3);
    EXPECT_TRUE(list->canBulkResolve());
    // The service no longer knows the second one.
    service.state().with<testservice::IssuesState>(
        [&](testservice::IssuesState &s) { s.byId.erase(b.id.toStdString()); });
    const int epoch = list->selectionEpoch;

    EXPECT_FALSE(runSync(list->resolveSelected({}, QStringLiteral("Done"))));
    const auto *sent = service.recorder().last(kResolveBatch)->requestAs<morlan::ResolveIssuesBatchRequest>();
    EXPECT_EQ(sent->ids_size(), 3);
    EXPECT_EQ(sent->note(), "Done");
    // The two it knew are resolved; the selection is gone and the list reloaded.
    EXPECT_TRUE(runSync(issues->getIssue(a.id)).isResolved());
    EXPECT_TRUE(runSync(issues->getIssue(c.id)).isResolved());
    EXPECT_EQ(list->selectedCount(), 0);
    EXPECT_EQ(list->selectionEpoch, epoch + 1);
    EXPECT_TRUE(list->filteredItems().isEmpty());
    EXPECT_FALSE(list->busy());
    list->onClose();
}

TEST_F(IssueListTest, BulkActionsTakeOnlyTheSelectedRowsTheUserSees)
{
    const UserIssue a = createAsBob(QStringLiteral("Scanner is offline"));
    const UserIssue b = createAsBob(QStringLiteral("Printer jams"));
    const UserIssue c = createAsBob(QStringLiteral("Scanner beeps"));
    auto list = adminList();
    list->selectAllFiltered();
    list->setSearchQuery(QStringLiteral("  SCANNER "));
    ASSERT_EQ(list->filteredItems().size(), 2);
    EXPECT_EQ(list->selectedActive().size(), 2);

    EXPECT_TRUE(runSync(list->commentSelected(QStringLiteral("We are on it"), {})));
    const auto *sent = service.recorder()
                           .last("/morlan.IssuesService/CreateIssueCommentsBatch")
                           ->requestAs<morlan::CreateIssueCommentsBatchRequest>();
    ASSERT_EQ(sent->ids_size(), 2);
    EXPECT_TRUE(runSync(issues->getIssue(b.id)).comments.isEmpty());
    // A blank comment without files sends nothing.
    const auto before = service.recorder().count("/morlan.IssuesService/CreateIssueCommentsBatch");
    EXPECT_FALSE(runSync(list->commentSelected(QStringLiteral("   "), {})));
    EXPECT_EQ(service.recorder().count("/morlan.IssuesService/CreateIssueCommentsBatch"), before);

    // Select-all with a search ticks only what the search shows.
    list->deselectAllFiltered();
    list->setSelected(b.id, true);
    list->selectAllFiltered();
    EXPECT_EQ(list->selectedCount(), 3);
    EXPECT_TRUE(runSync(list->deleteSelected()));
    EXPECT_TRUE(runSync(issues->getIssue(b.id)).isOpen());
    (void)a;
    (void)c;
    list->onClose();
}

// Leaving "My requests" while one of its calls is out (its first page, or
// the notifications that mark its rows): the reply lands after the page and
// its controller are gone and touches neither.
TEST_F(IssueListTest, LeavingTheListWhileACallIsOutTouchesNothingOfIt)
{
    createAsBob();
    IssueCardServices services = ownListServices();
    IssueCardServices::current() = [services] { return services; };
    const auto restore =
        qScopeGuard([] { IssueCardServices::current() = [] { return IssueCardServices::application(); }; });
    const std::pair<const char *, QString> held[] = {
        {kListMine, QStringLiteral("IssuesService.ListMyIssues")},
        {"/morlan.NotificationsService/ListNotifications", QStringLiteral("NotificationsService.ListNotifications")},
    };
    for (const auto &[path, method] : held) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto gate = service.faults().holdNext(path);
        auto page = std::make_unique<IssueListScreen>(false);
        page->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
        QPointer<IssueListController> controller(page->controller());
        const int replies = log.replies(method);
        page.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller; }, kWaitMs));
        gate->open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.replies(method) == replies + 1; }, kWaitMs));
    }
}

// The registry closes a list at once and deletes it only when the event loop
// runs again: an answer that comes in between starts no further call (the
// request counts of the badge), which would outlive what the list was given.
TEST_F(IssueListTest, AListClosedWhileACallIsOutAsksNothingMore)
{
    createAsBob();
    IssueCardServices services = ownListServices();
    LogCapture log;
    auto gate = service.faults().holdNext("/morlan.NotificationsService/ListNotifications");
    IssueListController list(false, services);
    list.onInit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    list.onClose();
    const auto asked = [&] {
        int n = 0;
        for (const QString &e : log.ofKind(QStringLiteral("REQ")))
            n += e.contains(QStringLiteral("IssuesService.ListMyIssues")) ? 1 : 0;
        return n;
    };
    const int before = asked();
    gate->open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return log.replies(QStringLiteral("NotificationsService.ListNotifications")) == 1; }, kWaitMs));
    EXPECT_EQ(asked(), before);
}

// A selected row that the status filter or the search comes to hide leaves
// the selection: the count never names a row that no action takes.
TEST_F(IssueListTest, ARowTheFilterHidesLeavesTheSelection)
{
    const UserIssue open = createAsBob(QStringLiteral("Scanner is offline"));
    const UserIssue done = createAsBob(QStringLiteral("Printer jams"));
    runSync(issues->resolve({}, done.id, std::nullopt));
    runSync(LocalStorage::setListFilterSet(
        IssueListController::filterName(true),
        {QStringLiteral("open"), QStringLiteral("in_progress"), QStringLiteral("resolved")}));
    auto list = adminList();
    ASSERT_EQ(list->filteredItems().size(), 2);

    list->setSelected(done.id, true);
    EXPECT_TRUE(list->canBulkReopen());
    runSync(list->toggleStatus(QStringLiteral("resolved")));
    settle(*list);
    ASSERT_EQ(list->filteredItems().size(), 1);
    EXPECT_EQ(list->selectedCount(), 0);
    EXPECT_FALSE(list->canBulkReopen());
    EXPECT_FALSE(list->canBulkDelete());

    // Ticked again, the filter shows it unselected.
    runSync(list->toggleStatus(QStringLiteral("resolved")));
    settle(*list);
    EXPECT_FALSE(list->isSelected(done.id));

    list->setSelected(open.id, true);
    list->setSelected(done.id, true);
    list->setSearchQuery(QStringLiteral("printer"));
    EXPECT_EQ(list->selectedIds(), QStringList{done.id});
    list->setSearchQuery(QString());
    EXPECT_EQ(list->selectedIds(), QStringList{done.id});
    list->onClose();
}

TEST_F(IssueListTest, AdminListForAnUnprivilegedUserAsksNothing)
{
    auto list = std::make_unique<IssueListController>(true, servicesAs(userId, false, false));
    list->onInit();
    settle(*list);
    EXPECT_EQ(service.recorder().count(kListAll), 0u);
    EXPECT_TRUE(list->items().isEmpty());
    EXPECT_FALSE(list->canBulkResolve());
    list->onClose();
}

TEST_F(IssueListTest, SilentReloadsDuringALoadCollapseIntoOne)
{
    createAsBob();
    auto list = adminList();
    const auto before = service.recorder().count(kListAll);
    // The first load's answer is held until the others have been asked for.
    const auto gate = service.faults().holdNext(kListAll);
    std::vector<QCoro::Task<void>> loads;
    for (int i = 0; i < 4; ++i)
        loads.push_back(list->loadFirst(true));
    gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.recorder().count(kListAll) >= before + 2; }, kWaitMs));
    settle(*list);
    // Every load asked for has ended: none is left to ask a third time.
    for (QCoro::Task<void> &load : loads)
        runSync(std::move(load));
    EXPECT_EQ(service.recorder().count(kListAll), before + 2);
    list->onClose();
}

TEST_F(IssueListTest, AnIssueDeletedElsewhereLeavesAtOnce)
{
    const UserIssue a = createAsBob();
    createAsBob();
    auto list = adminList();
    ASSERT_EQ(list->total, 2);
    runSync(issues->deleteIssue(a.id));
    IssuesListSync::instance().notifyRemoved(a.id);
    EXPECT_EQ(list->items().size(), 1);
    EXPECT_EQ(list->total, 1);
    settle(*list);
    EXPECT_EQ(list->items().size(), 1);
    EXPECT_FALSE(IssuesListSync::instance().removedIds().contains(a.id));
    list->onClose();
}

// What the table is handed at its next rebuild: the next page of the same
// query as rows appended after the ones listed (from where the first page
// not yet taken began); anything else as a whole change.
TEST_F(IssueListTest, TheTableIsHandedTheNextPageAloneAndEveryOtherChangeWhole)
{
    seedBobIssues(50); // pages of 20, 20 and 10
    auto list = adminList();
    ASSERT_EQ(list->items().size(), 20);
    struct Handoff {
        bool whole = false;
        std::optional<qsizetype> appendedFrom;
    };
    // Takes the hand-off as the table does.
    const auto take = [&] {
        const Handoff h{list->rowsChanged, list->rowsAppendedFrom};
        list->rowsChanged = false;
        list->rowsAppendedFrom.reset();
        return h;
    };
    take();

    runSync(list->loadMore());
    Handoff h = take();
    EXPECT_FALSE(h.whole);
    EXPECT_EQ(h.appendedFrom, 20);
    runSync(list->loadMore());
    ASSERT_EQ(list->items().size(), 50);
    h = take();
    EXPECT_FALSE(h.whole);
    EXPECT_EQ(h.appendedFrom, 40);
    // No page past the last one.
    runSync(list->loadMore());
    h = take();
    EXPECT_FALSE(h.whole);
    EXPECT_FALSE(h.appendedFrom);

    // Two pages not yet taken: both are appended, from where the first began.
    runSync(list->loadFirst());
    settle(*list);
    take();
    runSync(list->loadMore());
    runSync(list->loadMore());
    EXPECT_EQ(take().appendedFrom, 20);

    const std::vector<std::pair<const char *, std::function<void()>>> others{
        {"tick", [&] { list->setSelected(list->items().at(3).id, true); }},
        {"select all", [&] { list->selectAllFiltered(); }},
        {"search", [&] { list->setSearchQuery(QStringLiteral("bolts")); }},
        {"filter", [&] { runSync(list->toggleStatus(QStringLiteral("resolved"))); }},
        {"reload", [&] { runSync(list->loadFirst(true)); }},
        {"theme", [&] { list->onThemeChanged(); }},
    };
    for (const auto &[name, change] : others) {
        SCOPED_TRACE(name);
        change();
        settle(*list);
        EXPECT_TRUE(take().whole);
    }

    list->onClose();
}

// The next page asked for while a reload runs would follow the reloaded
// first page with the old list's third page, leaving out the second: it is
// not asked for, and paging goes on in order once the reload is done.
TEST_F(IssueListTest, NoNextPageIsAskedForWhileAReloadRuns)
{
    seedBobIssues(50);
    signInAs(bobId);
    auto list = std::make_unique<IssueListController>(false, servicesAs(bobId, false, false));
    list->onInit();
    settle(*list);
    runSync(list->loadMore());
    settle(*list);
    ASSERT_EQ(list->items().size(), 40);
    const QStringList firstForty = idsOf(list->items());

    list->rowsChanged = false;
    const std::size_t calls = service.recorder().count(kListMine);
    // The reload's answer is held while a page is asked for.
    const auto gate = service.faults().holdNext(kListMine);
    QCoro::Task<void> reload = list->loadFirst(true);
    ASSERT_TRUE(service.recorder().waitForCount(calls + 1, kListMine));
    ASSERT_TRUE(list->loadRunning());
    runSync(list->loadMore());
    EXPECT_EQ(service.recorder().count(kListMine), calls + 1);
    gate->open();
    runSync(std::move(reload));
    settle(*list);
    EXPECT_TRUE(list->rowsChanged);
    ASSERT_EQ(list->items().size(), 20);

    list->rowsChanged = false;
    list->rowsAppendedFrom.reset();
    runSync(list->loadMore());
    settle(*list);
    EXPECT_FALSE(list->rowsChanged);
    EXPECT_EQ(list->rowsAppendedFrom, 20);
    EXPECT_EQ(idsOf(list->items()), firstForty);
    list->onClose();
}
