// The tariff list's controller against the local test service: paging,
// the delayed search, the changes of one plan and of the selection.
#include "../../data/workspaces/workspace_billing_fixture.h"

#include "core/i18n/localization_extension.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/billing/tariff_list_controller.h"

#include "app_error.h"
#include "billing.pb.h"
#include "support/message_log.h"
#include "support/wait.h"

#include <QSet>
#include <QTest>
#include <QTimer>

using morlan::test::MessageLog;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// A page's rows and its last-page answer, for structured bindings.
std::pair<QList<BillingPlan>, bool> rowsAndLast(const ListPage<BillingPlan> &page) {
    // The items are copied into the pair, so the bindings in a test stay valid after the temporary
    // page returned by runSync is gone.
    return {page.items, page.isLast};
}

// Gives each test a signed-in user, a service with no plans and a sink that records the messages
// shown. Starting from no plans is what lets the tests expect exact totals.
class TariffListControllerTest : public WorkspaceBillingFixture {
protected:
    void SetUp() override {
        WorkspaceBillingFixture::SetUp();
        signIn();
        AppTooltipNotifier::instance().setSink(&sink);
        service.state().with<testservice::BillingState>([](testservice::BillingState &b) {
            // The plans and their order are held separately, so both are emptied.
            b.plans.clear();
            b.planOrder.clear();
        });
    }
    // The notifier is a singleton that was given the address of a member, so the sink is taken off
    // before the fixture is destroyed.
    void TearDown() override {
        AppTooltipNotifier::instance().clearSink(&sink);
        WorkspaceBillingFixture::TearDown();
    }
    // Returns the ids in the order of creation: ids[0] belongs to "Plan 1" and ids[n - 1] to "Plan
    // n".
    QStringList addPlans(int n) {
        QStringList ids;
        service.state().with<testservice::BillingState>([&](testservice::BillingState &b) {
            for (int i = 1; i <= n; ++i)
                ids << QString::fromStdString(b.addPlan("Plan " + std::to_string(i), "10.00", 30, 5));
        });
        return ids;
    }
    MessageLog sink;
};

} // namespace

TEST_F(TariffListControllerTest, PagesOfFortyFivePlansEachShownOnce) {
    addPlans(45);
    TariffListController controller(billing);
    // True starts again from the first page and false asks for the one after the last received.
    // With 20 rows to a page, 45 plans come as 20, 20 and 5.
    auto [first, last1] = rowsAndLast(runSync(controller.fetchPageForScroll(true)));
    EXPECT_EQ(first.size(), 20);
    EXPECT_FALSE(last1);
    auto [second, last2] = rowsAndLast(runSync(controller.fetchPageForScroll(false)));
    EXPECT_EQ(second.size(), 20);
    EXPECT_FALSE(last2);
    auto [third, last3] = rowsAndLast(runSync(controller.fetchPageForScroll(false)));
    EXPECT_EQ(third.size(), 5);
    EXPECT_TRUE(last3);
    EXPECT_EQ(controller.total, 45);
    // 45 / 20 rounded up: the short page of 5 counts as a page.
    EXPECT_EQ(controller.totalPages, 3);
    QSet<QString> ids;
    for (const auto &page : {first, second, third})
        for (const BillingPlan &p : page)
            ids.insert(p.id);
    // The sizes 20 + 20 + 5 would add up to 45 even if one plan came twice and another never did.
    // The set of ids rules that out.
    EXPECT_EQ(ids.size(), 45);
    EXPECT_EQ(controller.plans().size(), 45);

    // A reset starts over from the first page.
    auto [again, lastAgain] = rowsAndLast(runSync(controller.fetchPageForScroll(true)));
    EXPECT_EQ(again.size(), 20);
    // The reset replaces the rows gathered so far; appending would give 65.
    EXPECT_EQ(controller.plans().size(), 20);
    EXPECT_EQ(controller.page, 1);
}

// A page asked for before a refresh answers after the refresh's first page:
// it adds nothing and does not end the paging of the new rows.
TEST_F(TariffListControllerTest, APageOvertakenByARefreshKeepsThePagingOpen) {
    addPlans(45);
    TariffListController controller(billing);
    runSync(controller.fetchPageForScroll(true));
    // Holds back the next ListPlans call, so that a later call can be answered before it.
    const auto gate = service.faults().holdNext("/morlan.BillingService/ListPlans");
    auto stale = controller.fetchPageForScroll(false);
    // The refresh may start only once the older request is held at the service. Otherwise the gate
    // could catch the refresh instead, and the order under test would be reversed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    auto [fresh, freshLast] = rowsAndLast(runSync(controller.fetchPageForScroll(true)));
    EXPECT_EQ(fresh.size(), 20);
    EXPECT_FALSE(freshLast);
    // Opened only after the refresh has its answer, so the older page is certain to arrive second.
    gate->open();
    auto [old, oldLast] = rowsAndLast(runSync(std::move(stale)));
    EXPECT_TRUE(old.isEmpty());
    // An empty page would normally suggest the end of the list. Reporting it as the last here
    // would stop the scrolling with 25 of the 45 plans still to load.
    EXPECT_FALSE(oldLast);
    EXPECT_EQ(controller.plans().size(), 20);
    auto [next, nextLast] = rowsAndLast(runSync(controller.fetchPageForScroll(false)));
    EXPECT_EQ(next.size(), 20);
    EXPECT_FALSE(nextLast);
}

TEST_F(TariffListControllerTest, SearchIsSentOnceAfterTheLastKeystrokeAsTyped) {
    addPlans(3);
    TariffListController controller(billing);
    controller.onServerFilterChanged(QStringLiteral("P"));
    controller.onServerFilterChanged(QStringLiteral("Pl"));
    controller.onServerFilterChanged(QStringLiteral("Plan 2 "));
    // The three changes come one after another with no wait, so the delay has not run out and no
    // reload is asked for yet.
    EXPECT_FALSE(controller.reloadRequested);
    EXPECT_EQ(controller.typedSearch.delayMs(), 320);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.reloadRequested; }, kWaitMs));
    // The trailing space is kept: the text is not trimmed here or in the request checked below.
    EXPECT_EQ(controller.search(), QStringLiteral("Plan 2 "));

    // The controller only raises reloadRequested; the fetch is made by its caller, here the test.
    // Clearing the recorder first makes the count of 1 refer to this fetch alone.
    service.recorder().clear();
    runSync(controller.fetchPageForScroll(true));
    ASSERT_EQ(service.recorder().count("/morlan.BillingService/ListPlans"), 1u);
    const auto call = service.recorder().last("/morlan.BillingService/ListPlans");
    const auto *request = call->requestAs<morlan::ListPlansRequest>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->search(), "Plan 2 ");
    EXPECT_EQ(request->limit(), 20);
    EXPECT_EQ(request->page(), 1);

    // Closing drops a search still waiting.
    controller.reloadRequested = false;
    controller.onServerFilterChanged(QStringLiteral("x"));
    // Called straight after the change, well within the 320 ms delay, so the search is still
    // waiting when it is dropped.
    controller.onClose();
    EXPECT_FALSE(controller.typedSearch.isPending()); // the search can no longer run
    EXPECT_FALSE(controller.reloadRequested);
}

TEST_F(TariffListControllerTest, CreateEditAndSingleChanges) {
    TariffListController controller(billing);
    // The busy mark is gone again by the time createPlan returns, so it has to be sampled while
    // the call runs. The view callback does that, and |= keeps a true once seen.
    bool sawCreateBusy = false;
    QObject view;
    controller.addView(&view, [&] { sawCreateBusy |= controller.isPlanBusy(TariffListController::createBusyId); },
                       TariffListController::toolbarView);
    ASSERT_TRUE(runSync(controller.createPlan(QStringLiteral("Basic"), QString(), QStringLiteral("99.90"), 30,
                                              std::nullopt)));
    EXPECT_TRUE(controller.reloadRequested);
    EXPECT_FALSE(controller.hasBusyPlans());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sawCreateBusy; }, kWaitMs));

    runSync(controller.fetchPageForScroll(true));
    ASSERT_EQ(controller.plans().size(), 1);
    // A copy, because the later fetches replace the controller's rows while the test still needs
    // the id.
    const BillingPlan created = controller.plans()[0];
    EXPECT_EQ(created.periodDays, 30);
    EXPECT_FALSE(created.maxMembers.has_value());

    // The edited row shows its new values at once, without a reload.
    controller.reloadRequested = false;
    // Here nullopt clears the period of 30 days set at creation, while 0 is stored as a real
    // member limit. The checks below tell the two apart: periodDays has no value and maxMembers
    // equals 0.
    ASSERT_TRUE(runSync(controller.updatePlan(created.id, QStringLiteral("Basic+"), QStringLiteral("more"),
                                              QStringLiteral("120.00"), std::nullopt, 0)));
    EXPECT_TRUE(controller.rowsChanged);
    EXPECT_FALSE(controller.reloadRequested);
    const auto shown = controller.findPlanById(created.id);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->name, QStringLiteral("Basic+"));
    EXPECT_EQ(shown->price, QStringLiteral("120.00"));
    EXPECT_FALSE(shown->periodDays.has_value());
    EXPECT_EQ(shown->maxMembers, 0);

    // The list is fetched again after this, so the name "Basic+" seen below comes from the service
    // and shows that the edit was stored there, not just in the local row.
    EXPECT_TRUE(runSync(controller.deActivatePlan(created.id)));
    runSync(controller.fetchPageForScroll(true));
    EXPECT_FALSE(controller.plans()[0].isActive);
    EXPECT_EQ(controller.plans()[0].name, QStringLiteral("Basic+"));

    // Failures show the service's message with the operation's key and give false.
    sink.messages.clear();
    // The price "abc" makes the update fail. The row must keep its old name and the busy mark must
    // go, or the plan would stay locked after an error.
    EXPECT_FALSE(runSync(controller.updatePlan(created.id, QStringLiteral("X"), QString(), QStringLiteral("abc"),
                                               std::nullopt, std::nullopt)));
    EXPECT_EQ(controller.findPlanById(created.id)->name, QStringLiteral("Basic+"));
    EXPECT_FALSE(controller.isPlanBusy(created.id));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].status, AppMessageStatus::error);

    EXPECT_TRUE(runSync(controller.deletePlan(created.id)));
    // A single delete of a plan already gone is a failure, unlike a batch delete, which counts
    // such an id as done.
    EXPECT_FALSE(runSync(controller.deletePlan(created.id)));
    runSync(controller.fetchPageForScroll(true));
    EXPECT_TRUE(controller.plans().isEmpty());
}

TEST_F(TariffListControllerTest, BatchKeepsTheSelectionOnFailureAndShowsTheServiceCount) {
    // More than one page of 20, so that selecting the loaded plans differs from selecting all 25.
    const QStringList ids = addPlans(25);
    TariffListController controller(billing);
    runSync(controller.fetchPageForScroll(true));
    // Select-all takes only the plans loaded so far.
    controller.selectAllFiltered();
    EXPECT_EQ(controller.selectedPlansCount(), 20);
    controller.deselectAllFiltered();
    controller.setPlanSelected(ids[2], true);
    controller.setPlanSelected(ids[0], true);
    controller.setPlanSelected(ids[0], true);
    // The selection keeps the order of ticking, not the order of the list, and ticking ids[0]
    // twice adds it once.
    EXPECT_EQ(controller.selectedPlanIds(), (QStringList{ids[2], ids[0]}));

    service.faults().failNext("/morlan.BillingService/DeActivatePlanBatch",
                              testservice::appErrorStatus(grpc::StatusCode::UNAVAILABLE, 503, "10001", "Down", "Down"));
    EXPECT_FALSE(runSync(controller.deActivatePlanBatch(controller.selectedPlanIds())));
    // After a failed batch the selection stays whole, so the user can try again without ticking
    // the plans anew.
    EXPECT_EQ(controller.selectedPlanIds(), (QStringList{ids[2], ids[0]}));
    EXPECT_FALSE(controller.hasBusyPlans());
    EXPECT_FALSE(controller.reloadRequested);

    // One id the service no longer knows: it was deleted all the same, so
    // the count takes it and no error names it; exactly the ids sent leave
    // the selection.
    controller.setPlanSelected(QStringLiteral("00000000-0000-4000-8000-000000000999"), true);
    controller.setPlanSelected(ids[5], true);
    // Four ids are sent: ids[2], ids[0], the unknown one and ids[5]. Unticking ids[5] and ticking
    // ids[7] afterwards makes the selection differ from what is sent, which shows that the batch
    // removes its own ids and does not simply clear everything.
    const QStringList sent = controller.selectedPlanIds();
    controller.setPlanSelected(ids[5], false);
    sink.messages.clear();
    controller.setPlanSelected(ids[7], true);
    EXPECT_TRUE(runSync(controller.deletePlanBatch(sent)));
    EXPECT_EQ(controller.selectedPlanIds(), (QStringList{ids[7]}));
    EXPECT_TRUE(controller.reloadRequested);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].status, AppMessageStatus::info);
    EXPECT_EQ(sink.messages[0].text,
              LocalizationExtension::key(QStringLiteral("admin_batch_done"), {{QStringLiteral("count"), 4}}));
    runSync(controller.fetchPageForScroll(true));
    // 25 - 3: the unknown id was counted in the message but removed no plan.
    EXPECT_EQ(controller.total, 22);

    // An activation does not find it either: that is a failure, shown with
    // the service's own text beneath the count.
    sink.messages.clear();
    controller.setPlanSelected(QStringLiteral("00000000-0000-4000-8000-000000000999"), true);
    controller.setPlanSelected(ids[8], true);
    // ids[7] is still ticked from before, so three ids are sent and two are activated. The result
    // is true even so, and the partial failure shows only in the warning.
    EXPECT_TRUE(runSync(controller.activatePlanBatch(controller.selectedPlanIds())));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].status, AppMessageStatus::warn);
    EXPECT_TRUE(sink.messages[0].text.contains(QStringLiteral("not found")));
    EXPECT_TRUE(sink.messages[0].text.startsWith(
        LocalizationExtension::key(QStringLiteral("admin_batch_done"), {{QStringLiteral("count"), 2}})))
        << sink.messages[0].text.toStdString();
}

// A plan that a single change still holds stays busy after a batch that
// took it ends; the batch's own marks go with it.
TEST_F(TariffListControllerTest, ABatchLeavesAPlanBusyThatAChangeStillHolds) {
    const QStringList ids = addPlans(2);
    TariffListController controller(billing);
    runSync(controller.fetchPageForScroll(true));
    // Stands for a single change still running while the batch takes the same plan.
    controller.beginPlanBusy(ids[0]);
    EXPECT_TRUE(runSync(controller.activatePlanBatch(ids)));
    // ids[0] was marked busy twice and released once. If the end of the batch simply removed the
    // mark, the plan would look free while its own change was still running.
    EXPECT_TRUE(controller.isPlanBusy(ids[0]));
    EXPECT_FALSE(controller.isPlanBusy(ids[1]));
    controller.endPlanBusy(ids[0]);
    EXPECT_FALSE(controller.hasBusyPlans());
}
