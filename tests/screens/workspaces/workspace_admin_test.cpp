// The administrative side of the workspaces against the local test
// service: balance, plan, billing block and activation, the payment and its
// wait, the tax number lookup, the editor's save order, the top-up form,
// and the administrative list's confirmations and reason dialogs.
#include "host_window.h"
#include "hub_fixture.h"
#include "support/wait.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "app/url_service.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/workspaces/admin_workspace_list_screen.h"
#include "screens/workspaces/payer_radio_tile.h"
#include "screens/workspaces/workspace_admin_edit_dialog.h"
#include "screens/workspaces/workspace_balance_dialog.h"
#include "screens/workspaces/workspace_create_dialog.h"
#include "screens/workspaces/workspace_editor_flows.h"
#include "screens/workspaces/workspace_one_field_dialog.h"
#include "screens/workspaces/workspace_payment_wait_dialog.h"
#include "screens/workspaces/workspace_top_up_dialog.h"
#include "screens/workspaces/workspace_list_screen.h"
#include "screens/workspaces/workspace_transactions_dialog.h"
#include "screens/workspaces/workspaces_table_box.h"
#include "app/session/workspace_session_service.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_view.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include "orgs_state.h"
#include "support/capturing_sink.h"
#include "support/languages.h"

#include "billing.pb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using morlan::test::runSync;
using morlan::test::ScopedLanguage;

namespace {

// Full method names, as the service records its calls and as its faults are addressed. They must
// match exactly: callsOf with a wrong name would find no calls, and a fault would hit nothing.
const std::string kGetBalance = "/morlan.BillingService/GetBalance";
const std::string kTopUp = "/morlan.BillingService/TopUp";
const std::string kGetPlan = "/morlan.BillingService/GetPlan";
const std::string kSubscribe = "/morlan.BillingService/Subscribe";
const std::string kDelete = "/morlan.WorkspaceService/Delete";
const std::string kCheck = "/morlan.BillingService/CheckYooKassaPayment";

// Runs the event loop until `done` holds; false when the limit ran out.
template <typename F>
bool waitUntil(F done) {
    // The condition is tested at once and then again between rounds of events, so coroutines and
    // replies make progress while the test waits.
    return QTest::qWaitFor(done, morlan::test::kWaitMs);
}

// Returns the first visible dialog of the type, or null. Flows open their dialogs after a reply
// has come, so tests usually poll this through waitUntil. Hidden ones are passed over, since a
// closed dialog can exist until it is deleted.
template <typename T>
T* findDialog() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Adds to the hub fixture the organization use cases that its own controller leaves empty, a
// starting balance of 100.00 and helpers that build a controller or a whole list page. Its tests
// act through the controller or the widgets and then check both the row held by the client and the
// state or calls of the service.
class Admin : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
        setBalanceCents(10000);
    }
    void TearDown() override {
        // An empty function takes out the opener a test has set. The payment test's opener
        // captures that test's local variables by reference, so it must not outlive the test.
        UrlService::setOpener({});
        HubFixture::TearDown();
    }

    // Writes the amount straight into the service's state, with no request and no transaction. Set
    // it before a controller is built, since a loaded row does not learn of it by itself.
    void setBalanceCents(std::int64_t cents) {
        service.state().with<testservice::BillingState>(
            [&](testservice::BillingState& b) { b.balanceCents[workspaceId.toStdString()] = cents; });
    }

    // A loaded controller with every use case.
    std::unique_ptr<WorkspaceListController> makeFull(bool admin = true) {
        auto c = std::make_unique<WorkspaceListController>(
            admin, WorkspaceListController::UseCases{workspaces, users, info, billing, orgs, wsOrgs});
        runSync(c->loadCurrentUserId());
        runSync(c->loadWorkspaces());
        return c;
    }

    // Returns a copy of the row as it is now, so a later change in the controller does not show in
    // it. The row must exist, because the result of findDetail is dereferenced unchecked.
    Workspace north(WorkspaceListController& c) { return c.findDetail(workspaceId)->workspace; }

    // A shown list page of the mode over a controller with every use case,
    // once it shows `rows` workspaces.
    template <typename Screen>
    Screen* showPage(QWidget* host, bool admin, int rows) {
        // The caller deletes the page and then removes the controller from ControllerRegistry, so
        // that the next page starts with one of its own.
        auto* controller = new WorkspaceListController(
            admin, WorkspaceListController::UseCases{workspaces, users, info, billing, orgs, wsOrgs});
        auto* screen = new Screen(controller, host);
        screen->resize(1200, 800);
        // The shown table asks for its first page by itself, so only the user is loaded explicitly
        // and the rows are waited for.
        screen->show();
        runSync(controller->loadCurrentUserId());
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this method has
        // to return the screen.
        EXPECT_TRUE(waitUntil([&] { return screen->controller()->filteredWorkspaces().size() == rows; }));
        return screen;
    }

    // A click on the cell of `field` in the table row of `workspace`.
    static void tapCell(WorkspaceListPage* page, const QString& workspace, const QString& field) {
        // Finds the row by its key and the column by its field, then sends a real mouse click. The
        // position in the grid's rows is used as the model's row number. A failed ASSERT leaves
        // this helper and not the test that called it.
        GenericTable* table = page->tableBox()->table();
        const QList<GenericTableRow>& rows = page->tableBox()->grid()->rows();
        int row = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].key().toString() == workspace)
                row = i;
        ASSERT_GE(row, 0);
        const int column = table->model()->columnOfField(field);
        ASSERT_GE(column, 0);
        const QRect cell = table->view()->visualRect(table->model()->index(row, column));
        // visualRect answers in the viewport's coordinates, so the click has to go to the viewport
        // and not to the view around it.
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    std::optional<QString> rowBalance(WorkspaceListController& c) { return c.currentBalanceAmount(workspaceId); }

    std::shared_ptr<OrgsUseCases> orgs;
    std::shared_ptr<WsOrgsUseCases> wsOrgs;
};

} // namespace

// Follows one balance through a normal top-up, two moves whose re-read fails, a refusal and a busy
// row. The steps build on each other: 100.00, 125.50, 125.75, then 0.
TEST_F(Admin, BalanceMovesShowTheServicesBalanceOrTheFormerPlusTheChange) {
    auto c = makeFull();
    ASSERT_EQ(rowBalance(*c), "100.00");

    // setWorkspaceBalance adds the amount to the balance and does not replace it: 100.00 and 25.5
    // give 125.50. The balance was read back from the service, so no reload is asked for.
    EXPECT_EQ(runSync(c->setWorkspaceBalance(north(*c), "25.5")), "125.50");
    EXPECT_EQ(rowBalance(*c), "125.50");
    EXPECT_FALSE(c->reloadRequested);

    // The re-read fails after the service took the amount: the row shows the
    // former balance plus the change, never the amount alone, and the list
    // reloads.
    service.faults().failNext(kGetBalance, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    EXPECT_EQ(runSync(c->setWorkspaceBalance(north(*c), "0.25")), "125.75");
    EXPECT_EQ(rowBalance(*c), "125.75");
    EXPECT_TRUE(c->reloadRequested);
    c->reloadRequested = false;

    // A fault hits one call, so it is set again for this step. 125.75 less 125.75 is worked out on
    // the client and reads "0", without decimals.
    service.faults().failNext(kGetBalance, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    EXPECT_EQ(runSync(c->deductWorkspaceBalance(north(*c), "125.75")), "0");

    // Refused by the service (more than the balance): none, row unchanged.
    EXPECT_EQ(runSync(c->deductWorkspaceBalance(north(*c), "5")), std::nullopt);
    EXPECT_EQ(rowBalance(*c), "0");
    // The busy mark has to be released after a refusal too, or the row would take no further
    // action.
    EXPECT_FALSE(c->isWorkspaceBusy(workspaceId));

    // A busy row answers none without a call.
    const auto before = callsOf(kTopUp).size();
    // Marks the row as if another action were running on it. The unchanged number of top-up calls
    // shows that the method gave up before sending anything.
    c->beginWorkspaceBusy(workspaceId);
    EXPECT_EQ(runSync(c->setWorkspaceBalance(north(*c), "1")), std::nullopt);
    EXPECT_EQ(callsOf(kTopUp).size(), before);
}

TEST_F(Admin, PlanAssignmentKeepsTheFormerPlanWhenItsReadFails) {
    std::string standard, business;
    service.state().with<testservice::BillingState>([&](testservice::BillingState& b) {
        standard = b.addPlan("Standard", "990.00", 30, 10);
        business = b.addPlan("Business", "2490.00", 30, 50);
    });
    // 10000.00, enough for both plans at 990.00 and 2490.00. It is set before the controller
    // loads.
    setBalanceCents(1000000);
    auto c = makeFull();
    ASSERT_TRUE(runSync(c->setWorkspacePlan(north(*c), QString::fromStdString(standard))));
    ASSERT_TRUE(c->findDetail(workspaceId)->plan);
    EXPECT_EQ(c->findDetail(workspaceId)->plan->name, "Standard");

    // The subscription itself goes through and only the reading of the new plan fails. The answer
    // is therefore true, while the row keeps "Standard" for lack of anything newer to show.
    service.faults().failNext(kGetPlan, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    EXPECT_TRUE(runSync(c->setWorkspacePlan(north(*c), QString::fromStdString(business))));
    EXPECT_EQ(c->findDetail(workspaceId)->plan->name, "Standard");

    // No plan has this id, so the service refuses. The answer is false and the row must not stay
    // busy.
    EXPECT_FALSE(runSync(c->setWorkspacePlan(north(*c), QStringLiteral("00000000-0000-4000-8000-000000000999"))));
    EXPECT_FALSE(c->isWorkspaceBusy(workspaceId));

    // The plan lists: up to 200, and whether the service holds more.
    const auto plans = runSync(c->fetchAllPlans(std::nullopt));
    ASSERT_TRUE(plans.has_value());
    // Exactly the two plans added above, so a full answer is not reported as cut.
    EXPECT_EQ(plans->items.size(), 2);
    EXPECT_FALSE(plans->hasMore);
}

TEST_F(Admin, BillingBlockAndActivationWithAReason) {
    auto c = makeFull();
    EXPECT_TRUE(runSync(c->deactivateBillingWorkspace(north(*c), QStringLiteral("unpaid"))));
    EXPECT_FALSE(c->findDetail(workspaceId)->workspace.isActive);
    // The status is worked out for a given moment, so the current time is passed in.
    EXPECT_TRUE(WorkspacesTableBox::statusCodes(*c->findDetail(workspaceId), QDateTime::currentDateTime())
                    .contains("adm_block"));
    // The row is the client's copy; this looks at the service's own state, to show that the block
    // was stored there and not merely drawn.
    EXPECT_TRUE(service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState& w) {
        return !w.find(workspaceId.toStdString())->workspace.isactive();
    }));
    EXPECT_TRUE(runSync(c->activateBillingWorkspace(north(*c), QStringLiteral("paid"))));
    EXPECT_TRUE(c->findDetail(workspaceId)->workspace.isActive);
}

TEST_F(Admin, TransactionsAreCutAtFiftyAndSaySo) {
    // Fifty-five moves are five more than one read returns. The numbers tell them apart: with the
    // newest first, the fifty that arrive run from "Gift 54" down to "Gift 5".
    service.state().with<testservice::BillingState>([&](testservice::BillingState& b) {
        for (int i = 0; i < 55; ++i)
            b.move(workspaceId.toStdString(), "topup", 100, "Gift " + std::to_string(i), userId, {});
    });
    auto c = makeFull();
    const auto txs = *runSync(c->fetchWorkspaceTransactions(workspaceId));
    EXPECT_EQ(txs.items.size(), 50);
    EXPECT_TRUE(txs.hasMore);
    EXPECT_EQ(txs.items.front().description, "Gift 54"); // newest first, as sent

    Host host;
    auto* dialog = new WorkspaceTransactionsDialog(&host, txs.items, txs.hasMore);
    // The dialog is never shown here, so isVisible would be false in any case; isVisibleTo asks
    // whether the note would appear together with the dialog.
    EXPECT_TRUE(dialog->note()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->counterText(), "50 / 50");
    // The filter ignores case: "gift 53" finds "Gift 53" and nothing else, hence 1 of 50. With no
    // match the counter is a bare "0", without the total.
    dialog->applyFilter(QStringLiteral("gift 53"));
    EXPECT_EQ(dialog->counterText(), "1 / 50");
    dialog->applyFilter(QStringLiteral("none such"));
    EXPECT_EQ(dialog->counterText(), "0");
    EXPECT_TRUE(dialog->showsNoData());
    delete dialog;
}

// The editor's events, subscriptions and transactions are read before their
// dialog opens: when the read fails, its message says so and no dialog opens
// to read as an empty list; read again, the dialog opens.
TEST_F(Admin, AListThatCouldNotBeReadOpensNoEmptyDialog) {
    using Flow = QCoro::Task<void> (*)(QPointer<QWidget>, QPointer<WorkspaceListController>, Workspace);
    // Pairs each flow with the read it makes before its dialog opens, so that the fault hits that
    // very read.
    const struct Case {
        const char* method;
        Flow flow;
    } cases[] = {
        {"/morlan.WorkspaceService/ListActivityJournal", &WorkspaceEditorFlows::showEventsDialog},
        {"/morlan.BillingService/ListSubscriptions", &WorkspaceEditorFlows::showSubscriptionsDialog},
        {"/morlan.BillingService/ListTransactions", &WorkspaceEditorFlows::showTransactionsDialog},
    };
    auto c = makeFull();
    QPointer<WorkspaceListController> cp(c.get());
    Host host;
    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        // The fault is used up by the first run of the flow, so the second run below reads the
        // list normally.
        service.faults().failNext(k.method, grpc::Status(grpc::StatusCode::INTERNAL, "boom"));
        bool ended = false;
        // connect reports the end of the flow through a flag, so the test can watch for the end
        // and for a dialog at once. Waiting for the task itself would hang if a dialog did open.
        QCoro::connect(k.flow(&host, cp, north(*c)), &host, [&ended] { ended = true; });
        ASSERT_TRUE(waitUntil([&] { return ended || KitDialogRunner::runningCount() > 0; }));
        EXPECT_EQ(KitDialogRunner::runningCount(), 0) << "a dialog opened with nothing to show";
        // If a dialog has opened after all, closing it lets the flow end, so one failed case does
        // not hold up the next.
        KitDialogRunner::closeAll();
        ASSERT_TRUE(waitUntil([&] { return ended; }));
        EXPECT_EQ(sink.errors.size(), 1) << "the failure is not said";
        // The sink collects across cases, so it is emptied to let each one expect exactly one
        // message.
        sink.errors.clear();

        auto shown = k.flow(&host, cp, north(*c));
        EXPECT_TRUE(waitUntil([] { return KitDialogRunner::runningCount() == 1; }));
        KitDialogRunner::closeAll();
        // The flow is waited for after its dialog has closed, so none is still running when the
        // next case starts or the controller goes.
        runSync(std::move(shown));
    }
    // The sink is a local variable, so the notifier must let go of it before the test returns.
    AppTooltipNotifier::instance().clearSink(&sink);
}

// Covers a padded short name, a blank short name that gives way to the full one, an unknown number
// and a blank number.
TEST_F(Admin, TaxNumberLookupPrefersTheShortName) {
    service.state().with<testservice::OrgsState>([](testservice::OrgsState& o) {
        morlan::Org a;
        a.set_inn("7707083893");
        a.set_fullname("Публичное акционерное общество Ромашка");
        a.set_shortname("  ПАО Ромашка ");
        o.directory["7707083893"] = a;
        morlan::Org b;
        b.set_inn("500100732259");
        b.set_fullname(" ИП Иванов Иван ");
        b.set_shortname(" ");
        o.directory["500100732259"] = b;
    });
    auto c = makeFull();
    // Both sides are trimmed: the number is looked up without its spaces, and the name comes back
    // without the ones stored in the directory.
    EXPECT_EQ(runSync(c->lookupOrgShortNameByInn(" 7707083893 ")), "ПАО Ромашка");
    EXPECT_EQ(runSync(c->lookupOrgShortNameByInn("500100732259")), "ИП Иванов Иван");
    EXPECT_EQ(runSync(c->lookupOrgShortNameByInn("1111111111")), std::nullopt);
    // Counts the calls of all methods, so the comparison below shows that a blank number reaches
    // the service in no form.
    const auto calls = service.recorder().calls().size();
    EXPECT_EQ(runSync(c->lookupOrgShortNameByInn("   ")), std::nullopt);
    EXPECT_EQ(service.recorder().calls().size(), calls);
}

// --- the editor -----------------------------------------------------------

namespace {

// Answers the editor in place of the controller. Each callback adds one line to calls, so a test
// can check the order as well as the content. The callbacks hold a pointer to the probe, so it has
// to outlive the dialogs that use them.
struct EditorProbe {
    QStringList calls;
    // The two answers are read when a callback runs and not when it is made, so a test can change
    // them between two saves of one dialog.
    bool saveAnswer = true;
    bool planAnswer = true;

    WorkspaceEditorCallbacks callbacks(bool withTransfer = true) {
        WorkspaceEditorCallbacks cb;
        cb.onSave = [this](QString name, QString description) -> QCoro::Task<bool> {
            calls << "save:" + name + "|" + description;
            // The pause makes the save truly suspend. An editor that did not wait for the answer
            // would send the plan even when the save is about to fail.
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            co_return saveAnswer;
        };
        cb.onPlanChange = [this](QString id) -> QCoro::Task<bool> {
            calls << "plan:" + id;
            co_return planAnswer;
        };
        cb.onAutoRenew = [this](bool on) -> QCoro::Task<bool> {
            // Logged as 1 or 0 and always refused, which is what the test of the box going back
            // relies on.
            calls << QStringLiteral("renew:%1").arg(on);
            co_return false;
        };
        // Without this callback the editor shows no button for changing the owner.
        if (withTransfer)
            cb.onTransferOwner = [this](QString email) -> QCoro::Task<bool> {
                calls << "transfer:" + email;
                co_return true;
            };
        return cb;
    }
};

// Builds the row an editor opens on. Its plan is inactive and its id is not among samplePlans, so
// the editor has to take the plan's name from the detail itself. Subscription and balance are left
// out unless asked for, which decides whether their sections appear.
WorkspaceDetail sampleDetail(bool withSubscription, bool withBalance) {
    WorkspaceDetail d;
    d.workspace.id = "w1";
    d.workspace.name = "North";
    d.workspace.isActive = true;
    BillingPlan current;
    current.id = "p-old";
    current.name = "Legacy";
    current.price = "100";
    current.isActive = false;
    d.plan = current;
    if (withSubscription) {
        BillingSubscription s;
        s.planId = "p-old";
        s.status = "active";
        // Far enough ahead that the subscription does not run out, whenever the test is run.
        s.expiresAt = QDateTime(QDate(9999, 1, 1), QTime(0, 0), Qt::UTC);
        d.subscription = s;
    }
    if (withBalance)
        d.balance = WorkspaceBalance{"42.00"};
    return d;
}

QList<BillingPlan> samplePlans() {
    BillingPlan a;
    a.id = "p-a";
    a.name = "Standard";
    a.price = "990";
    a.periodDays = 0;
    a.isActive = true;
    return {a};
}

} // namespace

// One dialog is saved four times, shown again after each time it closes. The calls recorded by the
// probe show what went out and in what order.
TEST(WorkspaceEditorTest, SavesFirstThenThePlanAndStaysOpenWhenThePlanFails) {
    Host host;
    EditorProbe probe;
    auto* dialog = new WorkspaceAdminEditDialog(samplePlans(), &host, sampleDetail(true, true), probe.callbacks());
    dialog->show();
    // Becomes null if the dialog is deleted, so the check after the failed plan can tell an editor
    // that is gone from one that stayed.
    QPointer<WorkspaceAdminEditDialog> guard(dialog);
    EXPECT_EQ(dialog->planPanelText(), "Legacy"); // the current plan, not in the list
    EXPECT_TRUE(dialog->findChild<MyText*>("planInactive"));
    EXPECT_FALSE(dialog->findChild<QWidget*>("planMaxMembers"));

    // Unchanged plan: only name and description go out.
    dialog->nameEdit()->setText("  North 2 ");
    runSync(dialog->save());
    // The name goes to the callback as typed, spaces included. The part after the bar is the
    // description, which is empty here.
    EXPECT_EQ(probe.calls, QStringList{"save:  North 2 |"});
    EXPECT_FALSE(dialog->isVisible());

    // Another plan: the save first, the plan after it; a failed plan keeps
    // the editor open, and saving again retries the plan.
    probe.calls.clear();
    dialog->show();
    dialog->selectPlan("p-a");
    EXPECT_EQ(dialog->planPanelText(), "Standard");
    probe.planAnswer = false;
    runSync(dialog->save());
    EXPECT_EQ(probe.calls, (QStringList{"save:  North 2 |", "plan:p-a"}));
    ASSERT_TRUE(guard);
    EXPECT_TRUE(dialog->isVisible());
    // The saving state must be over after a failure, or the second attempt could not start.
    EXPECT_FALSE(dialog->isSaving());
    probe.planAnswer = true;
    runSync(dialog->save());
    // The retry goes through the whole save again, so the plan is looked for in the last call.
    EXPECT_EQ(probe.calls.last(), "plan:p-a");
    EXPECT_FALSE(dialog->isVisible());

    // A failed save sends no plan.
    probe.calls.clear();
    dialog->show();
    probe.saveAnswer = false;
    dialog->selectPlan("p-old");
    runSync(dialog->save());
    // The one call is the save itself: its refusal ends the attempt before the plan is sent.
    EXPECT_EQ(probe.calls.size(), 1);
    EXPECT_TRUE(dialog->isVisible());

    // Auto-renew refused by the callee: the box goes back.
    ASSERT_TRUE(dialog->autoRenewBox());
    runSync(dialog->changeAutoRenew(true));
    EXPECT_FALSE(dialog->autoRenew());
    EXPECT_FALSE(dialog->autoRenewBox()->isChecked());
    delete dialog;
}

// The workspace forms refuse a blank name beside the field: nothing goes to
// the callback, no message shows, and typing takes the reason away.
TEST(WorkspaceEditorTest, ABlankNameIsRefusedBesideItsField) {
    Host host;
    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    EditorProbe probe;
    int created = 0;
    // Counts the calls that get through and answers false, so the create form does not close
    // itself.
    auto* create = new WorkspaceCreateDialog(&host, [&](QString, QString) -> QCoro::Task<bool> {
        ++created;
        co_return false;
    });
    auto* edit = new WorkspaceAdminEditDialog(samplePlans(), &host, sampleDetail(true, true), probe.callbacks());
    // Puts both forms into one table, each with its dialog, name field, error label and way to
    // save, so that the same steps run on both.
    const struct {
        QDialog* dialog;
        QLineEdit* name;
        KitFieldError* why;
        std::function<QCoro::Task<void>()> save;
    } forms[] = {{create, create->nameEdit(), create->nameError(), [create] { return create->submit(); }},
                 {edit, edit->nameEdit(), edit->nameError(), [edit] { return edit->save(); }}};
    for (const auto& f : forms) {
        f.dialog->show();
        // A name of spaces alone counts as blank, just like an empty one.
        for (const char* blank : {"", "   "}) {
            f.name->setText(QString::fromLatin1(blank));
            runSync(f.save());
            EXPECT_EQ(f.why->error(), kitTranslate(TR_KEY("workspace_name_required"))) << f.dialog->objectName().toStdString();
            EXPECT_TRUE(f.why->isVisibleTo(f.dialog));
            EXPECT_TRUE(f.dialog->isVisible());
        }
        f.name->clear();
        // Real key presses are used, because a line edit tells typing apart from text set by the
        // program.
        QTest::keyClicks(f.name, QStringLiteral("South"));
        EXPECT_FALSE(f.why->isVisibleTo(f.dialog));
        // With a valid name each form calls its callback once, which the counts after the loop
        // confirm: one creation and one "save:South|".
        runSync(f.save());
    }
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(probe.calls, QStringList{"save:South|"});
    AppTooltipNotifier::instance().clearSink(&sink);
    delete create;
    delete edit;
}

TEST(WorkspaceEditorTest, SectionsAndButtonsFollowTheDetailAndTheMode) {
    Host host;
    EditorProbe probe;
    // Without subscription and balance: neither section.
    auto* bare = new WorkspaceAdminEditDialog({}, &host, sampleDetail(false, false), probe.callbacks(false));
    EXPECT_FALSE(bare->subscriptionSection());
    EXPECT_FALSE(bare->balanceSection());
    EXPECT_FALSE(bare->ownerEditButton());
    EXPECT_EQ(bare->findChild<MyText*>("ownerEmailText")->text(), "-");
    delete bare;

    // The hub: one top-up button, no top-down.
    WorkspaceEditorOptions hub;
    hub.useSingleTopUpButton = true;
    hub.onTopUpDirect = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("142.00"); };
    // The callback for taking money off is given, yet the button stays away: the single-button
    // option decides that.
    hub.onTopDownDirect = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    auto* user = new WorkspaceAdminEditDialog(samplePlans(), &host, sampleDetail(true, true), probe.callbacks(), hub);
    ASSERT_TRUE(user->topUpButton());
    EXPECT_FALSE(user->topDownButton());
    runSync(user->topUp());
    // The new text is the callback's answer as it stands; the editor does not add anything to the
    // 42.00 it showed.
    EXPECT_EQ(user->balanceText(), "142.00");
    delete user;

    // The administrative list: plus and minus through the balance dialog.
    WorkspaceEditorOptions admin;
    QStringList amounts;
    // Takes "5" and refuses any other amount, so one dialog can be led through a refusal and a
    // success.
    admin.onTopUpBalance = [&](QString amount) -> QCoro::Task<std::optional<QString>> {
        amounts << amount;
        co_return amount == "5" ? std::optional<QString>("47.00") : std::nullopt;
    };
    admin.onTopDownBalance = admin.onTopUpBalance;
    auto* editor = new WorkspaceAdminEditDialog(samplePlans(), &host, sampleDetail(true, true), probe.callbacks(),
                                                admin);
    ASSERT_TRUE(editor->topUpButton());
    ASSERT_TRUE(editor->topDownButton());
    // The flow lasts until its dialog closes, so the task is kept and the dialog is found while it
    // waits. Waiting for the task at this point would hang.
    auto flow = editor->topUp();
    WorkspaceBalanceDialog* balance = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (balance = findDialog<WorkspaceBalanceDialog>()) != nullptr; }));
    balance->amountEdit()->setText("12");
    runSync(balance->submit());
    EXPECT_TRUE(balance->isVisible()); // none: the dialog stays open
    balance->amountEdit()->setText("5");
    runSync(balance->submit());
    EXPECT_EQ(amounts, (QStringList{"12", "5"}));
    // The accepted amount has closed the dialog, so the flow can now end; only after that does the
    // editor show the new balance.
    runSync(std::move(flow));
    EXPECT_EQ(editor->balanceText(), "47.00");
    delete editor;
}

// What is typed into an amount stays in the field as typed; a decimal comma
// is read as the point and the request carries a point; anything that is not
// an amount above zero is refused beneath the field and sends nothing (in
// the administrator's balance dialog and the online top-up alike, a text
// that is no number says so).
TEST_F(Admin, TypedAmountsGoOutWithAPointOrAreRefusedBesideTheField) {
    const ScopedLanguage russian(morlan::test::kRu);
    const QString refused = "Сумма должна быть больше 0";
    const QString notNumber = "Введите число без пробелов и букв, например 1000 или 2,5";
    // Each row gives the typed text, the amount the request must carry and, for refusals, which of
    // the two messages applies. ",5" goes out as "0.5" and "+7" as "7". "-0,5" is a number but not
    // above zero, while "25 075" is no number because of its inner space; the outer spaces of "
    // 1500 " are accepted.
    const struct {
        QString typed;
        std::optional<QString> sent; // none: refused
        bool number = true;          // read as a number, if not above zero
    } cases[] = {
        {"250,75", "250.75"}, {"250.75", "250.75"}, {"1,5", "1.5"},      {" 1500 ", "1500"},
        {",5", "0.5"},        {"+7", "7"},          {"-100", {}},        {"0", {}},
        {"0,00", {}},         {"1,2.3", {}, false}, {"12a", {}, false},  {"1e3", {}, false},
        {"25 075", {}, false}, {"-0,5", {}},
    };
    auto c = makeFull();
    QPointer<WorkspaceListController> cp(c.get());
    const Workspace workspace = north(*c);
    Host host;

    // The "amount" of the last request of a method.
    const auto lastAmount = [&](const std::string& method) -> std::string {
        // The two methods have different request types that both hold a string field "amount", so
        // it is read by name through reflection. With no calls recorded the result is empty.
        const auto calls = callsOf(method);
        if (calls.empty())
            return {};
        const google::protobuf::Message& m = *calls.back().request;
        return m.GetReflection()->GetString(m, m.GetDescriptor()->FindFieldByName("amount"));
    };

    // The administrator's balance "+".
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        auto* dialog = new WorkspaceBalanceDialog(&host, TR_KEY("workspace_top_up_balance"),
                                                  [cp, workspace](QString amount) -> QCoro::Task<bool> {
                                                      // The inner lambda captures nothing and takes what
                                                      // it needs as parameters, which are copied into the
                                                      // coroutine. Captures belong to the lambda object
                                                      // and could be gone when the coroutine resumes.
                                                      return [](QPointer<WorkspaceListController> c, Workspace w,
                                                                QString a) -> QCoro::Task<bool> {
                                                          // A controller that is already gone counts as a
                                                          // refusal, so the dialog would stay open.
                                                          co_return c && (co_await c->setWorkspaceBalance(w, a));
                                                      }(cp, workspace, amount);
                                                  });
        dialog->show();
        ASSERT_TRUE(waitUntil([&] { return dialog->amountEdit()->text().isEmpty(); })); // the "0" goes with the focus
        QTest::keyClicks(dialog->amountEdit(), k.typed);
        EXPECT_EQ(dialog->amountEdit()->text(), k.typed);
        // The recorder keeps the calls of earlier cases, so each case compares with the count
        // taken just before its own submit.
        const auto before = callsOf(kTopUp).size();
        runSync(dialog->submit());
        if (k.sent) {
            ASSERT_EQ(callsOf(kTopUp).size(), before + 1);
            EXPECT_EQ(lastAmount(kTopUp), k.sent->toStdString());
            EXPECT_EQ(dialog->amountError()->error(), QString());
            EXPECT_FALSE(dialog->isVisible());
        } else {
            EXPECT_EQ(callsOf(kTopUp).size(), before);
            EXPECT_EQ(dialog->amountError()->error(), k.number ? refused : notNumber);
            EXPECT_TRUE(dialog->isVisible());
            // The reason goes with the next edit.
            QTest::keyClick(dialog->amountEdit(), Qt::Key_Backspace);
            EXPECT_EQ(dialog->amountError()->error(), QString());
        }
        delete dialog;
    }

    // The online top-up: the payment request carries the amount the same way.
    const std::string kCreate = "/morlan.BillingService/CreateYooKassaPayment";
    // One form serves all the cases, since its callback answers false and keeps it open. A refusal
    // must therefore not linger: the next accepted amount has to find the error cleared.
    auto* topUp = new WorkspaceTopUpDialog(
        &host,
        [cp, workspace](YooKassaTopUpInput in) -> QCoro::Task<bool> {
            return [](QPointer<WorkspaceListController> c, Workspace w, YooKassaTopUpInput input) -> QCoro::Task<bool> {
                if (c)
                    co_await c->createYooKassaPayment(w, input.amount, input.payerName, input.payerInn,
                                                      payerTypeCode(input.payerType));
                co_return false; // stays open for the next case
            }(cp, workspace, in);
        },
        [](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    topUp->show();
    // Typing starts once the initial "0" has gone, or the digits would be mixed with it.
    ASSERT_TRUE(waitUntil([&] { return topUp->amountEdit()->text().isEmpty(); }));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        topUp->amountEdit()->clear();
        QTest::keyClicks(topUp->amountEdit(), k.typed);
        EXPECT_EQ(topUp->amountEdit()->text(), k.typed);
        const auto before = callsOf(kCreate).size();
        runSync(topUp->doSubmit());
        if (k.sent) {
            ASSERT_EQ(callsOf(kCreate).size(), before + 1);
            EXPECT_EQ(lastAmount(kCreate), k.sent->toStdString());
            EXPECT_EQ(topUp->errors().amount, std::nullopt);
        } else {
            EXPECT_EQ(callsOf(kCreate).size(), before);
            // The balance dialog's reasons: a text that is no number is
            // said to be none.
            EXPECT_EQ(topUp->errors().amount, k.number ? refused : notNumber);
        }
    }
    delete topUp;

    // The refusal in English.
    const ScopedLanguage english(morlan::test::kEn);
    auto* dialog = new WorkspaceBalanceDialog(&host, TR_KEY("workspace_top_down_balance"),
                                              [](QString) -> QCoro::Task<bool> { co_return true; });
    dialog->amountEdit()->setText("-100");
    runSync(dialog->submit());
    EXPECT_EQ(dialog->amountError()->error(), "The amount must be more than 0");
    delete dialog;
}

// --- the top-up form and the wait -------------------------------------------

TEST(WorkspaceTopUpTest, TaxNumberLookupWaitsForTheLastKeystroke) {
    const ScopedLanguage russian(morlan::test::kRu);
    Host host;
    QStringList looked;
    std::optional<QString> answer = QStringLiteral("ООО Ромашка");
    QList<YooKassaTopUpInput> submitted;
    auto* dialog = new WorkspaceTopUpDialog(
        &host,
        [&](YooKassaTopUpInput in) -> QCoro::Task<bool> {
            submitted << in;
            co_return false;
        },
        [&](QString inn) -> QCoro::Task<std::optional<QString>> {
            looked << inn;
            co_return answer;
        });
    dialog->show();
    // The "0" goes with the focus.
    EXPECT_TRUE(waitUntil([&] { return dialog->amountEdit()->text().isEmpty(); }));
    dialog->legalTile()->tap();
    EXPECT_EQ(dialog->payerType(), YooKassaPayerType::legalEntity);

    // A lookup is armed at ten digits and at twelve: nine start none, the tenth starts the timer,
    // the eleventh stops it and the twelfth starts it again.
    QTest::keyClicks(dialog->innEdit(), "770708389");
    EXPECT_FALSE(dialog->lookupTimer()->isActive());
    QTest::keyClicks(dialog->innEdit(), "3");
    EXPECT_TRUE(dialog->lookupTimer()->isActive());
    EXPECT_EQ(dialog->lookupTimer()->interval(), 350);
    QTest::keyClicks(dialog->innEdit(), "1"); // eleventh: cancelled
    EXPECT_FALSE(dialog->lookupTimer()->isActive());
    QTest::keyClicks(dialog->innEdit(), "2"); // twelfth: a new one
    EXPECT_TRUE(dialog->lookupTimer()->isActive());
    // Waits both for the lookup to begin and for its answer to be taken in. The list below shows
    // that the ten-digit number was not looked up on its way to twelve.
    ASSERT_TRUE(waitUntil([&] { return !looked.isEmpty() && !dialog->isLookingUp(); }));
    EXPECT_EQ(looked, QStringList{"770708389312"});
    EXPECT_EQ(dialog->nameEdit()->text(), "ООО Ромашка");

    // The same number with the name filled: no second lookup.
    runSync(dialog->performLookup("770708389312"));
    EXPECT_EQ(looked.size(), 1);
    // Not found: the name is cleared and says so.
    answer.reset();
    dialog->innEdit()->setText("7707083893");
    runSync(dialog->performLookup("7707083893"));
    EXPECT_TRUE(dialog->nameEdit()->text().isEmpty());
    EXPECT_EQ(dialog->errors().name, "Организация по ИНН не найдена");

    // Back to a private payer: submitted without name and tax number.
    dialog->individualTile()->tap();
    dialog->amountEdit()->setText(".5");
    runSync(dialog->doSubmit());
    // Stops the test here if nothing was submitted, since front() below needs an element.
    ASSERT_EQ(submitted.size(), 1);
    EXPECT_EQ(submitted.front().amount, "0.5"); // as the service takes it
    EXPECT_EQ(submitted.front().payerType, YooKassaPayerType::individual);
    // The company fields are dropped, although a tax number was entered while the company was
    // chosen.
    EXPECT_FALSE(submitted.front().payerName);
    EXPECT_FALSE(submitted.front().payerInn);
    EXPECT_TRUE(dialog->isVisible()); // false keeps it open

    // An invalid amount is not submitted.
    dialog->amountEdit()->setText("0");
    runSync(dialog->doSubmit());
    EXPECT_EQ(submitted.size(), 1);
    EXPECT_EQ(dialog->errors().amount, "Сумма должна быть больше 0");
    delete dialog;
}

// The test drives the polls itself and does not wait for the three-second timer. The release flag
// keeps a poll unanswered for as long as the test needs it.
TEST(WorkspacePaymentWaitTest, PollsOneAtATimeAndStopsWhenClosed) {
    Host host;
    int started = 0;
    bool release = false;
    std::optional<QString> answer = QStringLiteral("100.00");
    // No starting balance is given, which the line shows as a dash until the first answer comes.
    auto* dialog = new WorkspacePaymentWaitDialog(&host, "Top-up", "Paying", std::nullopt,
                                                  [&]() -> QCoro::Task<std::optional<QString>> {
                                                      ++started;
                                                      // Stays out in steps of 5 ms until released, leaving
                                                      // the event loop free, so a second poll can be tried
                                                      // in the meantime.
                                                      while (!release)
                                                          co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                                                      co_return answer;
                                                  });
    dialog->show();
    EXPECT_EQ(dialog->timer()->interval(), 3000);
    EXPECT_TRUE(dialog->timer()->isActive());
    EXPECT_TRUE(dialog->balanceLine().endsWith(": —"));
    ASSERT_TRUE(waitUntil([&] { return started == 1; })); // the first poll after the first frame
    // A tick while the poll waits is skipped.
    auto skipped = dialog->runPoll();
    EXPECT_EQ(started, 1);
    // This ends although the first poll is still held back, so the skipped call does not queue
    // behind it.
    runSync(std::move(skipped));
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !dialog->isPolling(); }));
    EXPECT_TRUE(dialog->balanceLine().endsWith(": 100.00"));
    // None leaves the balance shown.
    answer.reset();
    runSync(dialog->runPoll());
    EXPECT_TRUE(dialog->balanceLine().endsWith(": 100.00"));
    EXPECT_EQ(started, 2);

    dialog->accept();
    EXPECT_FALSE(dialog->timer()->isActive());
    // After closing, even a direct call starts no request, so the count stays at two.
    runSync(dialog->runPoll());
    EXPECT_EQ(started, 2);
    delete dialog;
}

// --- the payment flow -------------------------------------------------------

TEST_F(Admin, PaymentEndsWithTheServicesConfirmationOrNotPaid) {
    const ScopedLanguage russian(morlan::test::kRu);
    QList<QUrl> opened;
    bool browserWorks = true;
    UrlService::setOpener([&](const QUrl& url) {
        opened << url;
        return browserWorks;
    });
    UrlService::setWebOrigin("https://site.morlan.test");
    // False makes this the controller of the user's hub, where the owner pays online.
    auto c = makeFull(false);
    QPointer<WorkspaceListController> cp(c.get());
    Host host;
    YooKassaTopUpInput input;
    input.amount = "50";
    input.payerType = YooKassaPayerType::legalEntity;
    input.payerName = "ООО Ромашка";
    input.payerInn = "7707083893";

    // Confirmed at the service while the wait is open: the service's balance.
    auto paid = WorkspaceEditorFlows::startYooKassaPayment(&host, cp, north(*c), input);
    WorkspacePaymentWaitDialog* wait = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (wait = findDialog<WorkspacePaymentWaitDialog>()) != nullptr; }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().host(), "site.morlan.test");
    EXPECT_EQ(opened.front().path(), "/pay/");
    const auto created = callsOf("/morlan.BillingService/CreateYooKassaPayment");
    ASSERT_EQ(created.size(), 1);
    EXPECT_TRUE(wait->balanceLine().endsWith(": 100.00"));
    // Marks the waiting payment as paid in the service's state, as if the payer had finished on
    // the page. The next poll then finds 100.00 and 50, that is 150.00.
    service.state().with<testservice::BillingState>([](testservice::BillingState& b) { b.confirmPending(); });
    // The dialog's own first check may still be out; ours would then be skipped.
    ASSERT_TRUE(waitUntil([&] { return wait->pollsStarted() > 0 && !wait->isPolling(); }));
    runSync(wait->runPoll());
    EXPECT_TRUE(wait->balanceLine().endsWith(": 150.00"));
    // The poll updates the row in the list as well, before the dialog is closed.
    EXPECT_EQ(rowBalance(*c), "150.00");
    wait->accept();
    EXPECT_EQ(runSync(std::move(paid)), "150.00");
    // The company paid: its name and number are in the transaction.
    const auto txs = *runSync(c->fetchWorkspaceTransactions(workspaceId));
    // Transactions come newest first, so the front one is this payment.
    EXPECT_EQ(WorkspaceTransactionsDialog::transactionLines(txs.items.front()).last(),
              QStringLiteral("Описание: Online payment (ООО Ромашка ИНН 7707083893)"));

    // Closed before the service confirmed it: not paid, whatever the row holds.
    input.payerType = YooKassaPayerType::individual;
    auto unpaid = WorkspaceEditorFlows::startYooKassaPayment(&host, cp, north(*c), input);
    ASSERT_TRUE(waitUntil([&] { return (wait = findDialog<WorkspacePaymentWaitDialog>()) != nullptr; }));
    // Closed the same way as the paid one above. No confirmation has arrived, so the answer is
    // none, while the row still holds 150.00 from the first payment.
    wait->accept();
    EXPECT_EQ(runSync(std::move(unpaid)), std::nullopt);
    EXPECT_EQ(rowBalance(*c), "150.00");

    // No browser: no wait dialog, none.
    browserWorks = false;
    auto noBrowser = WorkspaceEditorFlows::startYooKassaPayment(&host, cp, north(*c), input);
    QWidget* info = nullptr;
    // Any visible dialog will do here, since those of the two earlier payments are closed. The
    // flow waits for this one to be closed before it answers.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                info = d;
        return info != nullptr;
    }));
    EXPECT_FALSE(findDialog<WorkspacePaymentWaitDialog>());
    static_cast<QDialog*>(info)->reject();
    EXPECT_EQ(runSync(std::move(noBrowser)), std::nullopt);
}

// --- the two lists' rows and editor ----------------------------------------

// A tap on a row's name connects to that workspace on the user's hub and
// opens its editor on the administrative list; a tap on its check does
// neither.
TEST_F(Admin, ATapOnARowConnectsOnTheHubAndEditsOnTheAdministrativeList) {
    Host host;
    WorkspaceSessionService& session = WorkspaceSessionService::instance();
    // One row: the workspace the signed-in user owns.
    auto* hub = showPage<WorkspaceListScreen>(&host, false, 1);
    tapCell(hub, workspaceId, QStringLiteral("check"));
    QTest::qWait(100); // nothing opens: a wait for what must not happen
    EXPECT_FALSE(session.isConnected());
    tapCell(hub, workspaceId, QStringLiteral("name"));
    EXPECT_TRUE(waitUntil([&] { return session.isConnected(); }));
    EXPECT_EQ(session.workspaceId(), workspaceId);
    EXPECT_FALSE(findDialog<WorkspaceAdminEditDialog>());
    delete hub;
    // The page is deleted first and its controller after it, so no page is left holding a
    // controller that is gone.
    ControllerRegistry::instance().remove<WorkspaceListController>();

    auto* list = showPage<AdminWorkspaceListScreen>(&host, true, 1);
    tapCell(list, workspaceId, QStringLiteral("name"));
    WorkspaceAdminEditDialog* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = findDialog<WorkspaceAdminEditDialog>()) != nullptr; }));
    EXPECT_EQ(editor->nameEdit()->text(), QStringLiteral("North warehouse"));
    editor->reject();
    // The editor has to be gone before the page it was opened from is deleted.
    EXPECT_TRUE(waitUntil([&] { return !findDialog<WorkspaceAdminEditDialog>(); }));
    delete list;
    // The administrative controller is registered under a tag of its own, so it is removed with
    // that tag, unlike the hub's.
    ControllerRegistry::instance().remove<WorkspaceListController>(AdminWorkspaceListScreen::controllerTag);
}

// The hub's editor: the owner may hand the workspace over, a member holding
// the owner's role bit may edit it but not hand it over; the plans offered
// are those listed for the workspace.
TEST_F(Admin, TheHubsEditorOffersTheTransferToTheOwnerOnlyAndThePlansOfTheWorkspace) {
    // Created without the signed-in user, who is then added by hand, because the helper would give
    // the ordinary member's rights.
    const QString bobs = addWorkspace(bobId, "Bob's depot", false);
    service.state().with<testservice::WorkspaceState>(
        [&](testservice::WorkspaceState& w) { w.addMember(bobs.toStdString(), userId, qint64(1) << 3); });
    Host host;
    auto* hub = showPage<WorkspaceListScreen>(&host, false, 2);
    for (const auto& [id, owner] : {std::pair(workspaceId, true), std::pair(bobs, false)}) {
        SCOPED_TRACE(owner ? "owner" : "member with the owner's role bit");
        // Both rows can be edited, so the missing button in the second case comes from not being
        // the owner and not from a lack of rights.
        ASSERT_TRUE(hub->controller()->canEdit(*hub->controller()->findDetail(id)));
        const size_t listed = callsOf("/morlan.BillingService/ListPlans").size();
        auto editing = hub->showEditDialog(hub->controller()->findDetail(id)->workspace);
        WorkspaceAdminEditDialog* editor = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (editor = findDialog<WorkspaceAdminEditDialog>()) != nullptr; }));
        EXPECT_EQ(editor->ownerEditButton() != nullptr, owner);
        const auto plans = callsOf("/morlan.BillingService/ListPlans");
        // Opening the editor asks for the plans exactly once; the count taken before it leaves out
        // the requests of the first case.
        ASSERT_EQ(plans.size(), listed + 1);
        // callsOf returns the requests of this one method, so the type of the message is known and
        // the cast holds.
        const auto& request = static_cast<const morlan::ListPlansRequest&>(*plans.back().request);
        ASSERT_TRUE(request.has_workspaceid());
        EXPECT_EQ(QString::fromStdString(request.workspaceid()), id);
        editor->reject();
        // Lets the editor's flow end before the next row opens its own, so that the search for a
        // dialog cannot find the old one.
        runSync(std::move(editing));
    }
    delete hub;
    ControllerRegistry::instance().remove<WorkspaceListController>();
}

// --- the administrative list ------------------------------------------------

TEST_F(Admin, ScreenBlocksUnblocksDeletesAndBlocksBillingWithAReason) {
    Host host;
    auto* controller = new WorkspaceListController(
        true, WorkspaceListController::UseCases{workspaces, users, info, billing, orgs, wsOrgs});
    auto* screen = new AdminWorkspaceListScreen(controller, &host);
    screen->resize(1200, 800);
    screen->show();
    runSync(controller->loadCurrentUserId());
    // The shown table asks for its first page by itself; a load of our own
    // could be overtaken by it and end empty.
    ASSERT_TRUE(waitUntil([&] { return controller->filteredWorkspaces().size() == 1; }));
    // A copy taken once and used for all the actions below. It does not follow the changes, so
    // results are read back through findDetail.
    const Workspace w = north(*controller);

    // Billing block: the reason dialog closes when the service took it.
    auto billingBlock = screen->showBillingBlockDialog(w);
    WorkspaceUnblockDialog* reason = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (reason = findDialog<WorkspaceUnblockDialog>()) != nullptr; }));
    reason->edit()->setText("  unpaid ");
    runSync(reason->submit());
    // The flow ends once its dialog has closed, and the submit above closed it because the service
    // took the reason.
    runSync(std::move(billingBlock));
    EXPECT_FALSE(controller->findDetail(workspaceId)->workspace.isActive);
    // The row now offers activation, the action that undoes the billing block.
    EXPECT_EQ(screen->tableBox()->rowButtons(*controller->findDetail(workspaceId)).count("workspace_billing_activate_title"), 1);

    // Unblock with a reason: the dialog closes once the service took it.
    auto unblock = screen->showUnblockDialog(w);
    ASSERT_TRUE(waitUntil([&] { return (reason = findDialog<WorkspaceUnblockDialog>()) != nullptr; }));
    // The workspace is blocked while the unblock dialog is already open, so that the submit below
    // has a block to lift. This block is read back from isDelete, the billing one above from
    // isActive.
    EXPECT_TRUE(runSync(controller->blockWorkspace(w)));
    reason->edit()->setText("mistake");
    runSync(reason->submit());
    EXPECT_FALSE(reason->isVisible());
    runSync(std::move(unblock));
    EXPECT_FALSE(controller->findDetail(workspaceId)->workspace.isDelete);

    // Two quick confirmations of a deletion call the service once.
    auto del = screen->showDeleteDialog(w);
    QDialog* confirm = nullptr;
    // The reason dialogs are closed by now, so the one visible dialog is the confirmation.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* x : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(x); d && d->isVisible())
                confirm = d;
        return confirm != nullptr;
    }));
    // Started but not waited for, so the row is still busy when the second call comes. That one
    // answers false without a request, and the count of one confirms it.
    auto first = controller->hardDeleteWorkspace(w);
    EXPECT_FALSE(runSync(controller->hardDeleteWorkspace(w))); // busy: nothing
    EXPECT_TRUE(runSync(std::move(first)));
    EXPECT_EQ(callsOf(kDelete).size(), 1);
    // The deletion was made directly through the controller, so the confirmation is cancelled and
    // its flow can end without another call.
    confirm->reject();
    runSync(std::move(del));
    EXPECT_TRUE(controller->filteredWorkspaces().isEmpty());
    delete screen;
    ControllerRegistry::instance().remove<WorkspaceListController>(AdminWorkspaceListScreen::controllerTag);
}
