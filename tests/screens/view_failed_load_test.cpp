// The views that load from the service and are no list screens (the stock
// trees and the next level of a stock in each of them, the panels beside
// them, the windows, dialogs and pickers that load their own content, the
// role list of a form, the plans of the workspace editor's dialogs, the
// bell's panel, a new stock's place in its level): each one fed a failing
// first load (or a failing later one, such as a search) says that it could
// not be loaded, with a retry, and never reads as an empty result or as the
// answer of an earlier load; the retry loads it once the service answers.
#include "supply_plans/supply_plan_fixture.h"

#include "../app/notifications/fake_os_toast_host.h"

#include "app/notifications_inbox_service.h"
#include "data/system/info_repository_impl.h"
#include "data/issues/issues_repository_impl.h"
#include "data/workspaces/workspace_repository_impl.h"
#include "data/billing/billing_repository_impl.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/system/info_use_cases.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "app/os_notifications_service.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/detach_task.h"
#include "data/converter/vesper_repository_impl.h"
#include "data/notifications/notifications_repository_impl.h"
#include "domain/converter/vesper_use_cases.h"
#include "domain/notifications/create_broadcast_input.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/notifications/admin_inbox_delivery_dialog.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/broadcast_notification_dialog.h"
#include "screens/shared/catalogue/product_analogs_dialog.h"
#include "screens/shared/directory/org_contacts_dialog.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/shared/directory/org_list_screen.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/journal/product_journal_window.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "screens/shared/stocks/stock_name_dialog.h"
#include "screens/shared/stocks/stock_picker_dialog.h"
#include "screens/shared/stocks/stock_tree_row.h"
#include "screens/stocks/ws_stock_list_controller.h"
#include "screens/stocks/ws_stock_list_screen.h"
#include "screens/support/issue_card_controller.h"
#include "screens/support/issue_card_dialog.h"
#include "screens/support/issue_card_services.h"
#include "screens/supply_plans/supply_plan_positions_panel.h"
#include "screens/supply_plans/supply_plan_substitutions_dialog.h"
#include "screens/supply_plans/supply_plan_tree_panel.h"
#include "screens/supply_plans/ws_supply_plan_list_screen.h"
#include "screens/tools/vesper_converter_controller.h"
#include "screens/tools/vesper_converter_screen.h"
#include "screens/workspaces/workspace_admin_edit_dialog.h"
#include "screens/workspaces/workspace_editor_flows.h"
#include "screens/workspaces/workspace_invitations_dialog.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_member_add_dialog.h"
#include "screens/workspaces/workspace_members_dialog.h"
#include "screens/workspaces/workspace_plan_picker_dialog.h"
#include "screens/workspaces/workspace_subscriptions_dialog.h"
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/form_primary_button.h"
#include "ui/frame/notifications_inbox_panel.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/linked_items_list_body.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/markdown/broadcast_markdown_body.h"

#include "billing_state.h"
#include "notifications_state.h"
#include "orgs_state.h"
#include "vesper_state.h"
#include "workspace_state.h"

#include "support/screenshot_session.h"
#include "support/shot_by_hand.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using morlan::test::kWaitMs;
using morlan::test::runSync;

namespace {

// Runs one test over a table of views. Each row names the service call to fail and supplies
// functions that seed the service, open the view and tell an empty view from a loaded one. The
// test arms a single failure, waits for a retry button in the view or a dialog over it, checks
// that neither the empty state nor the rows show, then clicks and waits for the rows. The fixture
// holds the host window, the use cases and the singletons' settings, and undoes those settings
// afterwards. This declaration lets the rows' functions take the fixture before it is defined.
class ViewFailedLoadTest;

// The rows are built when the tests are registered, before any fixture exists, so whatever needs a
// running service sits in a function that takes the fixture. `looksEmpty` and `showsRows` must
// exclude each other: both are false after the failure, and only the second is true after the
// retry.
struct FailedLoadCase
{
    // Also ends the name of the test and of its picture, so it has to be unique and made of
    // letters and digits, as GoogleTest asks of parameter names.
    const char* name;
    // The call that fails at the view's first load.
    const char* method;
    // Puts what the view shows on the service.
    std::function<void(ViewFailedLoadTest&)> seed;
    // Shows the view over `host` and starts its first load.
    std::function<QWidget*(ViewFailedLoadTest&, QWidget* host)> open;
    // The view shows what it would show with nothing to show.
    std::function<bool(QWidget*)> looksEmpty;
    // The view shows what the service holds.
    std::function<bool(QWidget*)> showsRows;
    // A view that loads again (a search): the call fails at that load, made
    // by `loadAgain` once `loaded` holds, and not at the first one.
    std::function<bool(QWidget*)> loaded{};
    // Set together with `loaded`: the test calls both once this one is present, and calling an
    // empty std::function throws.
    std::function<void(QWidget*)> loadAgain{};
};

// GoogleTest finds this by the argument's type. Without it a failing row would be printed as raw
// bytes instead of its name.
void PrintTo(const FailedLoadCase& c, std::ostream* os)
{
    *os << c.name;
}

// A visible text of the kit or a label saying `key`'s text.
bool showsText(QWidget* view, const QString& key)
{
    // This text is compared with the string as it was passed in. For a view that gives the widget
    // a finished translation the caller passes the translation, as the ProductAnalogs row does.
    for (MyText* t : view->findChildren<MyText*>()) {
        if (t->isVisible() && t->text() == key) {
            return true;
        }
    }
    // Labels hold the finished text, so for them the key is translated first.
    const QString translated = Translator::translate(key);
    for (QLabel* l : view->findChildren<QLabel*>()) {
        if (l->isVisible() && l->text() == translated) {
            return true;
        }
    }
    return false;
}

// A shown dialog of the type over the view's window, or null.
template <typename D>
D* dialogOverView(QWidget* view)
{
    // The search starts at the window and not at the view, because a dialog opened from the view
    // may be a child of the window beside it.
    for (D* d : view->window()->findChildren<D*>()) {
        if (d->isVisible()) {
            return d;
        }
    }
    return nullptr;
}

// The failed-load state the view (or a dialog it opened) shows: its retry
// button, or null.
QAbstractButton* shownRetry(QWidget* view)
{
    // A visible failure inside the view wins over one in a dialog and over a table's retry bar, in
    // that order.
    for (KitLoadFailed* f : view->findChildren<KitLoadFailed*>()) {
        if (f->isVisible()) {
            return f->retryButton();
        }
    }
    // A view such as the stock screen can report its failure in a dialog of its own. The view
    // itself is left out, since its children were searched above.
    for (QDialog* d : view->window()->findChildren<QDialog*>()) {
        for (KitLoadFailed* f : d->findChildren<KitLoadFailed*>()) {
            if (d != view && d->isVisible() && f->isVisible()) {
                return f->retryButton();
            }
        }
    }
    // A table reports a failed load in its own bar instead of a KitLoadFailed.
    for (GenericTable* table : view->findChildren<GenericTable*>()) {
        QWidget* bar = table->retryBar();
        // The bar being visible is not enough: it counts only while it says that the rows failed
        // to load.
        auto* said = bar->findChild<MyText*>();
        if (bar->isVisible() && said && said->text() == TR_KEY("table_rows_failed")) {
            return bar->findChild<QPushButton*>(QStringLiteral("tableRetryButton"));
        }
    }
    return nullptr;
}

// Gives 0 both for a view without a table and for a table without rows. With several tables
// findChild decides, so a caller that means a certain one passes the panel around it.
int tableRows(QWidget* view)
{
    auto* table = view->findChild<GenericTable*>();
    return table ? int(table->params().rows.size()) : 0;
}

// Shown over `host` as the program shows it.
template <typename W>
W* shown(W* widget)
{
    // A fixed size gives the rows room to be visible and the pictures the same dimensions on each
    // run. The pointer comes back with its own type, so the call can wrap a `new`.
    widget->resize(1100, 760);
    widget->show();
    return widget;
}

// The base fixture is already a GoogleTest test, so only the parameter interface is added. The
// rows' functions are not members, which is why the using-declarations in the public part open the
// inherited members they need.
class ViewFailedLoadTest : public SupplyPlanFixture, public ::testing::WithParamInterface<FailedLoadCase>
{
protected:
    // The base comes first, as its connection and tokens are used here. Language, storage and the
    // singletons follow, so that they are in place before a row opens its view.
    void SetUp() override
    {
        SupplyPlanFixture::SetUp();
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        // English, or the language pictures are asked for in (MORLAN_SHOTS_LANG).
        const Language language =
            Language::getLanguageFromCode(qEnvironmentVariable("MORLAN_SHOTS_LANG", QStringLiteral("en")));
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs and has to cope
        // with a view that was never opened.
        ASSERT_TRUE(runSync(Translator::changeLanguage(language)));
        ASSERT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(language)));
        ASSERT_TRUE(prefs.isValid());
        runSync(LocalStorage::init(
            {prefs.filePath(QStringLiteral("prefs.json")), std::make_shared<InMemorySecretStore>()}));
        // The locale is fixed to English here, apart from the language the pictures are asked for
        // in.
        notifications = std::make_shared<NotificationsUseCases>(std::make_shared<NotificationsRepositoryImpl>(
            authorized, tokens, [] { return QStringLiteral("en"); }));
        // The inbox service is a singleton that outlives this fixture, while the providers below
        // capture `this`. TearDown has to take them out again.
        auto& inbox = NotificationsInboxService::instance();
        inbox.setUseCasesProvider([this] { return notifications; });
        inbox.setSignedInProvider([this] { return signedIn; });
        inbox.setPushActiveProvider([] { return false; });
        // Only the address is handed over, so the host has to be unset before the fixture's member
        // is gone.
        OsNotificationsService::instance().setHost(&toastHost);
        OsNotificationsService::instance().setUserIdProvider([this] { return QString::fromStdString(userId); });
        // Pictures asked for in the dark theme (MORLAN_SHOTS_THEME=dark).
        if (morlan::test::ScreenshotSession::darkAsked())
            ThemeCustomizer::setTheme(ThemeMode::dark);
        // The factory is kept as it was, because the SupportRequestCard row puts its own in its
        // place.
        issueServices = IssueCardServices::current();
        host.resize(1200, 800);
        host.show();
    }

    // Takes things down in the reverse direction: dialogs and views first, then the services they
    // use, the base fixture last.
    void TearDown() override
    {
        // The dialogs the view opened over the window close as at the end
        // of a session, their flows with them.
        KitDialogRunner::closeAll();
        // A guarded pointer: if closing the dialogs already deleted the view it is null here, and
        // deleting null does nothing.
        delete view;
        // The dialogs under which the view was opened, the last one first.
        for (auto it = opened.rbegin(); it != opened.rend(); ++it)
            delete it->data();
        // Objects released with deleteLater() wait for an event loop that no longer runs here.
        // Sending their events now deletes them while the services they may use still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        IssueCardServices::current() = issueServices;
        auto& inbox = NotificationsInboxService::instance();
        // The provider reads this flag at each call, so the start below meets a signed-out user.
        // That must come before start(), or the inbox would begin as Ann's.
        signedIn = false;
        inbox.start();
        inbox.stop();
        // A refresh under way still uses the notification use cases, so the providers are emptied
        // after it has ended and not before.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !inbox.isRefreshing(); }, kWaitMs));
        inbox.setUseCasesProvider({});
        inbox.setSignedInProvider({});
        inbox.setPushActiveProvider({});
        OsNotificationsService::instance().setHost(nullptr);
        OsNotificationsService::instance().setUserIdProvider({});
        ThemeCustomizer::resetForTesting();
        LocalStorage::close();
        Translator::reset();
        AppAssets::setBaseDir({});
        // The base goes last, since its service and tokens stand behind what was closed above.
        SupplyPlanFixture::TearDown();
    }

public:
    using SupplyPlanFixture::authorized;
    using SupplyPlanFixture::documents;
    using SupplyPlanFixture::me;
    using SupplyPlanFixture::service;
    using SupplyPlanFixture::services;
    using SupplyPlanFixture::site;
    using SupplyPlanFixture::stocks;
    using SupplyPlanFixture::supplyPlans;
    using SupplyPlanFixture::tokens;
    using SupplyPlanFixture::userId;

    // The screen shares the fixture's use cases, so what a row's seed writes through them is what
    // the screen reads.
    WsStockListServices stockServices() const
    {
        WsStockListServices s;
        s.stocks = stocks;
        s.orgs = services.orgs;
        s.products = services.products;
        s.units = services.units;
        s.users = user;
        // Write access is granted without a role check, so the NewStockPlace row can start
        // creating a stock.
        s.mayWrite = [] { return true; };
        return s;
    }

    // The stock screen with its tree loaded (when its load is not the one
    // that fails).
    WsStockListScreen* stockScreen(QWidget* parent)
    {
        return shown(new WsStockListScreen(new WsStockListController(stockServices()), parent));
    }

    // Showing the screen is enough to start its tree load: the SupplyPlanTree row does nothing
    // more before it waits for the failure.
    WsSupplyPlanListScreen* supplyPlanScreen(QWidget* parent)
    {
        return shown(new WsSupplyPlanListScreen(new WsSupplyPlanListController(services), parent));
    }

    // A new unread notification for Ann; returns its id.
    QString deliver(const QString& title)
    {
        // Put straight into the service's state instead of through a call, with Ann as the one
        // recipient, so the bell's panel has exactly one tile to show.
        return QString::fromStdString(
            service.state().with<testservice::NotificationsState>([&](testservice::NotificationsState& s) {
                return s.deliver("user_issue_reply", "user", "user_issue", "issue-1", "", "",
                                 {{"en", title.toStdString()}}, {{"en", "Body"}}, {{userId, "ann@example.test"}});
            }));
    }

    // A broadcast to Ann alone; returns its id.
    QString broadcastToAnn()
    {
        // The target "ids" limits the broadcast to the listed users. With one id in the list the
        // recipient picker has one user to show.
        CreateBroadcastInput input;
        input.title = LocaleTexts{{QStringLiteral("en"), QStringLiteral("Release")}};
        input.body = LocaleTexts{{QStringLiteral("en"), QStringLiteral("Body")}};
        input.target = QStringLiteral("ids");
        input.userIds = {QString::fromStdString(userId)};
        return runSync(notifications->createBroadcast(input)).id;
    }

    // The workspace hub's controller over a workspace Ann owns, with a
    // member and an invitation; its parent holds it.
    WorkspaceListController* hubController(QObject* parent)
    {
        // With a null parent the caller has to hand the controller to an owner, as the dialog
        // openers do once their dialog exists.
        WorkspaceListController::UseCases cases;
        cases.workspaces = std::make_shared<WorkspaceUseCases>(
            std::make_shared<WorkspaceRepositoryImpl>(authorized, base, tokens, wsTokens, &SessionScope::current));
        cases.info = std::make_shared<InfoUseCases>(std::make_shared<InfoRepositoryImpl>(base));
        cases.billing = std::make_shared<BillingUseCases>(std::make_shared<BillingRepositoryImpl>(authorized, tokens));
        return new WorkspaceListController(false, cases, parent);
    }

    // Two plans, and the hub workspace's subscription to the first.
    void seedPlans()
    {
        // Has to come first: hubWorkspace is empty until then, and the subscription is stored
        // under that id.
        seedHubWorkspace();
        service.state().with<testservice::BillingState>([&](testservice::BillingState& b) {
            const std::string standard = b.addPlan("Standard", "990.00", 30, 10);
            b.addPlan("Business", "2490.00", 30, 50);
            morlan::Subscription s;
            s.set_id(b.nextId("sub"));
            s.set_workspaceid(hubWorkspace.toStdString());
            // Ties the subscription to "Standard", so its title can be right only when the plans
            // have been read. The WorkspaceSubscriptions row looks for exactly that.
            s.set_planid(standard);
            s.set_status("active");
            b.subscriptions[hubWorkspace.toStdString()].push_back(s);
        });
    }

    // A row made by hand with just id, name and owner, as the editor flows take a workspace from
    // the caller. It needs seedHubWorkspace() before it, or the id is empty.
    Workspace hubWorkspaceRow() const
    {
        Workspace w;
        w.id = hubWorkspace;
        w.name = QStringLiteral("North warehouse");
        w.ownerId = QString::fromStdString(userId);
        return w;
    }

    // The workspace starts with Ann as its one member and with one invitation; the member and
    // invitation rows each expect a single item because of it.
    void seedHubWorkspace()
    {
        hubWorkspace = QString::fromStdString(service.state().with<testservice::WorkspaceState>(
            [&](testservice::WorkspaceState& w) { return w.create(userId, "North warehouse"); }));
        addInvite("INVITE-NORTH-1");
    }

    // Needs an existing hub workspace, as the result of find() is used directly. The token is what
    // the search row tells its invitations apart by.
    void addInvite(const std::string& token)
    {
        service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState& w) {
            morlan::WorkspaceInvite invite;
            invite.set_id(w.nextId("inv"));
            invite.set_token(token);
            invite.set_acl(testservice::kWsMemberAcl);
            invite.set_isactive(true);
            w.find(hubWorkspace.toStdString())->invites.push_back(invite);
        });
    }

    // The invitations dialog of the hub workspace, as the editor opens it.
    WorkspaceInvitationsDialog* invitationsDialog(QWidget* host)
    {
        // The callbacks need the controller before there is a dialog to own it, so it is made
        // without a parent. They hold it by a guarded pointer.
        QPointer<WorkspaceListController> c(hubController(nullptr));
        const QString id = hubWorkspace;
        WorkspaceInvitationsDialog::Callbacks callbacks;
        callbacks.onFetch = [c, id](std::optional<QString> search) { return c->fetchWorkspaceInvites(id, search); };
        auto* dialog = new WorkspaceInvitationsDialog(host, callbacks, {});
        // From here the dialog owns the controller, so both go together when the view is deleted.
        c->setParent(dialog);
        return shown(dialog);
    }

    // The stock picker of one stock over the workspace's tree, each level
    // read as it is expanded.
    StockPickerDialog* stockPicker(QWidget* host)
    {
        // A copy of the shared pointer goes into the loaders, so they keep the use cases alive
        // themselves and don't depend on the fixture's member.
        StockPickerTree::Options o;
        auto cases = stocks;
        o.loadTopLevel = [cases] { return cases->listTopLevelStocks(); };
        o.loadChildren = [cases](QString id) { return cases->listNextLevelStocks(id); };
        return shown(new StockPickerDialog(host, QString(), o));
    }

    std::shared_ptr<NotificationsUseCases> notifications;
    // Empty until seedHubWorkspace() has run.
    QString hubWorkspace;
    // Written by the seed of the SupportRequestCard row and read when that row opens its card.
    QString issueId;
    QString notificationId;
    // The factory found in SetUp, put back in TearDown.
    std::function<IssueCardServices()> issueServices;
    // Dialogs a row had to open on the way to its view, in the order of opening. Guarded pointers,
    // since closing the dialogs may delete some of them first.
    std::vector<QPointer<QWidget>> opened;
    FakeOsToastHost toastHost;
    // Read by the inbox's provider at each call, so changing it takes effect without setting the
    // provider again.
    bool signedIn = true;
    QTemporaryDir prefs;
    QWidget host;
    QPointer<QWidget> view;
    std::optional<AppNotification> delivered;
    // Used for the upload and for the dialog alike; with two different ids the dialog would list
    // nothing.
    QString documentOwner = QStringLiteral("op-1");
};

// An unchecked cast. It is valid because a row's checks get the very widget its own `open`
// returned, so the type named in a check has to match what that function makes.
template <typename W>
W* as(QWidget* view)
{
    return static_cast<W*>(view);
}

// Waits until the stock trees of both screens have their top level.
bool treeShown(WsStockListScreen* screen)
{
    // Waits for the loading to end, which a failed load does as well. True therefore says that the
    // tree is at rest, not that it has stocks.
    return QTest::qWaitFor([&] { return !screen->controller()->tree()->treeLoading(); }, kWaitMs);
}

// The same wait for the supply plan screen, whose controller reports the loading itself instead of
// through a separate tree.
bool treeShown(WsSupplyPlanListScreen* screen)
{
    return QTest::qWaitFor([&] { return !screen->controller()->treeLoading(); }, kWaitMs);
}

// Looks through the given list alone and doesn't go down into children, so a caller after a lower
// level passes the flat list of visible nodes. The result is null when nothing matches.
StockTreeNodePtr named(const QList<StockTreeNodePtr>& nodes, const QString& name)
{
    for (const StockTreeNodePtr& n : nodes) {
        if (n->stock.name == name) {
            return n;
        }
    }
    return {};
}

// The node's level was read and had nothing: what a failed read of it
// used to look like.
bool readAsEmpty(const StockTreeNodePtr& node)
{
    // `children` has three states: not set means not read, an empty list means read with nothing
    // below, and a filled list holds the stocks. A failed read has to leave it unset.
    return node && node->children && node->children->isEmpty();
}

// The stock screen holds the next level of "Site" as read.
bool siteLevelRead(QWidget* view)
{
    // "Site" stands at the top level, so the roots are enough to search. Before the tree is loaded
    // there is no such node, and the answer is false.
    const StockTreeNodePtr site =
        named(as<WsStockListScreen>(view)->controller()->tree()->roots(), QStringLiteral("Site"));
    return site && site->children.has_value();
}

// A shown widget of `view` with the object name.
bool shownNamed(QWidget* view, const QString& name)
{
    // Goes through all widgets of that name, as a hidden one may come before the shown one.
    for (QWidget* w : view->findChildren<QWidget*>(name)) {
        if (w->isVisible()) {
            return true;
        }
    }
    return false;
}

} // namespace

// The order is what makes this work: seed first, so that seeding can't use up the failure; then
// arm it, open the view, wait for the retry button, and let the retry meet a service that answers
// again.
TEST_P(ViewFailedLoadTest, AFailedFirstLoadSaysSoAndItsRetryLoadsTheView)
{
    const FailedLoadCase& c = GetParam();
    c.seed(*this);
    const auto failNext = [&] { service.faults().failNext(c.method, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down")); };
    // Rows without a second load fail at the first one, so the failure has to be armed before the
    // view is opened.
    if (!c.loadAgain) {
        failNext();
    }
    view = c.open(*this, &host);
    // A row's `open` gives null when a dialog on the way to its view didn't appear in time. The
    // test ends here, before the checks would use that pointer.
    ASSERT_NE(view, nullptr);
    if (c.loadAgain) {
        // The first load has to be complete. Armed any earlier, the failure could hit that load
        // instead of the one `loadAgain` starts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.loaded(view); }, kWaitMs));
        failNext();
        c.loadAgain(view);
    }
    // The condition of the wait fills this in, so the button found is the one clicked later,
    // without a second search.
    QAbstractButton* retry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (retry = shownRetry(view)) != nullptr; }, kWaitMs))
        << "no failed-load state; messages: " << sink.all().toStdString();
    // Nothing pending means the named call was really made and failed. Otherwise the retry button
    // would come from some other failure, and the armed one would still hit a later call.
    EXPECT_EQ(service.faults().pending(), 0);
    EXPECT_FALSE(c.looksEmpty(view)) << "a failed load reads as an empty result";
    EXPECT_FALSE(c.showsRows(view));
    morlan::test::saveShotByHand(view, QStringLiteral("failed_load_%1.png").arg(QLatin1String(c.name)));

    // One failure was armed and it is used up, so the same call now gets a real answer.
    retry->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.showsRows(view); }, kWaitMs));
    // Rows on the screen aren't enough: the failed state has to be gone as well, and the empty one
    // must not stand beside the rows.
    EXPECT_EQ(shownRetry(view), nullptr);
    EXPECT_FALSE(c.looksEmpty(view));
}

// Makes one test for each row, and the function at the end names it after the row: the first one
// ends in "/StockTree". A new view is covered by adding a row.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewFailedLoadTest,
    ::testing::Values(
        FailedLoadCase{
            "StockTree", "/morlan.WsStocksService/ListTopLevelStocks", [](ViewFailedLoadTest&) {},
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* { return t.stockScreen(host); },
            // Only the root row, as if the workspace had no stocks.
            [](QWidget* v) {
                auto* s = as<WsStockListScreen>(v);
                return s->treeList()->isVisible() && s->controller()->tree()->roots().isEmpty();
            },
            [](QWidget* v) {
                auto* s = as<WsStockListScreen>(v);
                // The three top-level stocks of the fixture. The roots don't count the root row
                // that the list draws above them.
                return s->controller()->tree()->roots().size() == 3 && s->treeList()->isVisible();
            }},
        FailedLoadCase{
            "SupplyPlanTree", "/morlan.WsStocksService/ListTopLevelStocks", [](ViewFailedLoadTest&) {},
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* { return t.supplyPlanScreen(host); },
            [](QWidget* v) {
                // One row is the root row standing alone. Its visibility matters, since the panel
                // may keep that row while it shows the failure.
                SupplyPlanTreePanel* tree = as<WsSupplyPlanListScreen>(v)->treePanel();
                return tree->rows().size() == 1 && tree->rows().first()->isVisible();
            },
            [](QWidget* v) {
                SupplyPlanTreePanel* tree = as<WsSupplyPlanListScreen>(v)->treePanel();
                // The root row and the three top-level stocks: 1 + 3 = 4.
                return tree->rows().size() == 4 && tree->rows().first()->isVisible();
            }},
        FailedLoadCase{
            "StockBalances", "/morlan.WsStocksService/GetStockBalances",
            [](ViewFailedLoadTest& t) {
                // One entry of 4 pieces of p1 gives the stock a single balance, which is the one
                // table row expected after the retry.
                runSync(t.stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("4"), t.site, t.me()));
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                WsStockListScreen* screen = t.stockScreen(host);
                if (!treeShown(screen)) {
                    // When the tree doesn't load in time the screen is returned as it is, and the
                    // test then fails at its wait for the retry button.
                    return screen;
                }
                // Started and not waited for: the load it sets off is the one meant to fail, and
                // it goes on while the test waits for the button.
                detachTask(screen->controller()->selectNode(screen->controller()->tree()->findNodeById(t.site)));
                return screen;
            },
            [](QWidget* v) { return showsText(v, TR_KEY("ws_stock_no_products")); },
            [](QWidget* v) { return tableRows(v) == 1; }},
        FailedLoadCase{
            "SupplyPlanPositions", "/morlan.WsSupplyPlansService/ListPaginated", [](ViewFailedLoadTest&) {},
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                WsSupplyPlanListScreen* screen = t.supplyPlanScreen(host);
                if (!treeShown(screen)) {
                    return screen;
                }
                // Selecting the stock is what asks for its plans. The tree has been read by then
                // through another method, so the armed failure is still there for this call.
                detachTask(screen->controller()->selectNode(screen->controller()->tree().findNodeById(t.site)));
                return screen;
            },
            [](QWidget* v) { return showsText(v, TR_KEY("ws_supply_plan_no_products")); },
            [](QWidget* v) { return as<WsSupplyPlanListScreen>(v)->controller()->plans().size() == 2
                                    && tableRows(as<WsSupplyPlanListScreen>(v)->positionsPanel()) == 2; }},
        FailedLoadCase{
            "ProductJournal", "/morlan.WsStocksService/ListJournal",
            [](ViewFailedLoadTest& t) {
                // The same entry as for the balances, read back as one line of the journal.
                runSync(t.stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("4"), t.site, t.me()));
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                ProductJournalArgs args;
                args.productId = QStringLiteral("p1");
                args.productName = QStringLiteral("Bolt");
                args.useCases = t.stocks;
                auto* window = shown(new ProductJournalWindow(host, args));
                // This window is told to load by its opener, so showing it wouldn't be enough.
                detachTask(window->load());
                return window;
            },
            [](QWidget* v) { return showsText(v, TR_KEY("ws_product_journal_empty")); },
            [](QWidget* v) { return tableRows(v) == 1; }},
        FailedLoadCase{
            "DeliveryReport", "/morlan.NotificationsService/GetBroadcastReport",
            [](ViewFailedLoadTest& t) {
                // Registered before the broadcast goes out, so the delivery has a device to report
                // on: the one row of the report.
                runSync(t.notifications->registerPushDevice(QStringLiteral("endpoint-1"), QStringLiteral("ru"),
                                                            QStringLiteral("windows"), QStringLiteral("1.6.0")));
                t.broadcastToAnn();
                // A controller for a moment, used to get the list entry the dialog is opened with.
                // It is filtered by Ann, the receiver of the broadcast.
                AdminInboxListController list(t.notifications);
                const BroadcastPickedUser ann{QString::fromStdString(t.userId), QStringLiteral("ann@example.test"),
                                              QStringLiteral("Ann")};
                runSync(list.setFilterUsers({ann}));
                ASSERT_EQ(list.items().size(), 1);
                t.delivered = list.items().first();
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // The dialog asks for a view action; this one does nothing, as the row doesn't use
                // it.
                const auto onView = []() -> QCoro::Task<void> { co_return; };
                return shown(new AdminInboxDeliveryDialog(host, *t.delivered, onView, t.notifications));
            },
            [](QWidget* v) { return showsText(v, TR_KEY("admin_inbox_no_devices")); },
            [](QWidget* v) { return tableRows(v) == 1; }},
        FailedLoadCase{
            "BellPanel", "/morlan.NotificationsService/GetUnreadCount",
            [](ViewFailedLoadTest& t) { t.deliver(QStringLiteral("Reply")); },
            [](ViewFailedLoadTest&, QWidget* host) -> QWidget* {
                auto* panel = new NotificationsInboxPanel({}, host);
                panel->show();
                // The panel shows the state of the shared inbox service, so its load begins here
                // and not with show(). The call made to fail is the unread count and not the list,
                // and the panel has to report that too.
                NotificationsInboxService::instance().start();
                return panel;
            },
            [](QWidget* v) { return showsText(v, TR_KEY("no_notifications")); },
            [](QWidget* v) { return as<NotificationsInboxPanel>(v)->tiles().size() == 1; }},
        FailedLoadCase{
            "NewStockOrganisation", "/morlan.OrgsService/Search",
            [](ViewFailedLoadTest& t) {
                // The directory is keyed by the same number the record carries.
                t.service.state().with<testservice::OrgsState>([](testservice::OrgsState& o) {
                    morlan::Org acme;
                    acme.set_inn("7701234567");
                    acme.set_fullname("Acme Supply");
                    o.directory["7701234567"] = acme;
                });
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // The picker of the stock screen's "create stock" at the top
                // level, over the screen's own search.
                auto* controller = new WsStockListController(t.stockServices());
                // The search holds the controller by a guarded pointer, because the dialog gets
                // the function first and becomes the controller's owner later.
                QPointer<WsStockListController> c(controller);
                const OrgSearchDialog::Search search = [c](QString q) {
                    // The inner lambda captures nothing and takes its values as parameters.
                    // Parameters are copied into the coroutine's frame, while captures would die
                    // with this temporary lambda at the first suspension.
                    return [](QPointer<WsStockListController> c, QString q) -> QCoro::Task<QList<Org>> {
                        QList<Org> found = co_await c->searchOrgs(q);
                        co_return found;
                    }(c, std::move(q));
                };
                auto* dialog = shown(new OrgSearchDialog(host, true, QStringLiteral("Organisation"), search,
                                                         [](QDialog*, const Org&) {}));
                controller->setParent(dialog);
                // Typing is what starts the search, so the failing load begins here, after the
                // controller has found its owner.
                dialog->searchEdit()->setText(QStringLiteral("Acme"));
                return dialog;
            },
            [](QWidget* v) { return showsText(v, TR_KEY("admin_org_not_found")); },
            [](QWidget* v) {
                auto* d = as<OrgSearchDialog>(v);
                return d->results().size() == 1 && d->resultList()->isVisible();
            }},
        FailedLoadCase{
            "ConverterHistory", "/morlan.VesperService/ListConversions",
            [](ViewFailedLoadTest& t) {
                // Stored directly, since a real conversion would need an upload. The record
                // carries Ann's id, so it belongs to the signed-in user.
                t.service.state().with<testservice::VesperState>([&](testservice::VesperState& v) {
                    testservice::StoredConversion c;
                    c.record.set_id("conv-1");
                    c.record.set_userid(t.userId);
                    c.record.set_name("March");
                    // Taken from the state's own counter, so a conversion added later gets a
                    // higher number.
                    c.sequence = ++v.lastSequence;
                    v.conversions.push_back(c);
                });
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                auto cases = std::make_shared<VesperUseCases>(std::make_shared<VesperRepositoryImpl>(t.authorized, t.tokens));
                return shown(new VesperConverterScreen(cases, host));
            },
            // The history the service asked for says "No data".
            [](QWidget* v) { return showsText(v, TR_KEY("no_data")); },
            [](QWidget* v) { return tableRows(v) == 1; }},
        FailedLoadCase{
            "ProductAnalogs", "/morlan.WsProductsService/ListAnalogs",
            [](ViewFailedLoadTest& t) {
                // p2 is stored as an analog of p1, the product the dialog is opened for. The map
                // key repeats the record's id.
                t.service.state().with<testservice::ProductsState>([](testservice::ProductsState& s) {
                    morlan::ProductAnalog a;
                    a.set_id("a1");
                    a.set_productid("p1");
                    a.set_analogproductid("p2");
                    a.set_ratio("1");
                    s.analogs["a1"] = a;
                });
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                Product bolt;
                bolt.id = QStringLiteral("p1");
                bolt.name = QStringLiteral("Bolt");
                // The dialog wants a source of products to pick from. The row picks none, so an
                // empty page will do.
                const auto noPage = [](int, int, std::optional<QString>) -> QCoro::Task<PaginatedProducts> {
                    co_return PaginatedProducts{};
                };
                return shown(new ProductAnalogsDialog(host, bolt, noPage, t.services.products, [] { return true; }));
            },
            [](QWidget* v) { return showsText(v, Translator::translate(TR_KEY("ws_analog_empty"))); },
            [](QWidget* v) { return as<ProductAnalogsDialog>(v)->analogs().size() == 1; }},
        FailedLoadCase{
            "PlanSubstitutions", "/morlan.WsSupplyPlansService/ListSubstitutions",
            [](ViewFailedLoadTest& t) {
                t.service.state().with<testservice::ProductsState>([](testservice::ProductsState& s) {
                    morlan::ProductAnalog a;
                    a.set_id("a1");
                    a.set_productid("p1");
                    a.set_analogproductid("p3");
                    a.set_ratio("1");
                    s.analogs["a1"] = a;
                });
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // This read goes through while the failure is armed, because that is bound to the
                // substitutions call alone. first() counts on the plans the fixture gives this
                // stock.
                const SupplyPlan plan = runSync(t.supplyPlans->listSupplyPlansPaginated(t.site)).items.first();
                SupplyPlanSubstitutionsDialog::Services s{t.supplyPlans, t.services.products, [] { return true; }};
                const auto noPage = [](int, int, std::optional<QString>) -> QCoro::Task<PaginatedProducts> {
                    co_return PaginatedProducts{};
                };
                return shown(new SupplyPlanSubstitutionsDialog(host, plan, noPage, s));
            },
            [](QWidget* v) { return showsText(v, Translator::translate(TR_KEY("ws_substitution_no_analogs"))); },
            [](QWidget* v) {
                // Asked by the body's state instead of a row count: the list is shown only as one
                // of several states of the same body.
                return as<SupplyPlanSubstitutionsDialog>(v)->listBody()->shownState() == QLatin1String("list");
            }},
        FailedLoadCase{
            "Documents", "/morlan.DocumentsService/ListByEntity",
            [](ViewFailedLoadTest& t) {
                // Stored under an entity type and an id; the dialog below has to ask for the same
                // pair to find it.
                runSync(t.documents->upload(QByteArray("%PDF-1.4"), t.documentOwner,
                                            QStringLiteral("stock_operation"), QStringLiteral("act.pdf"),
                                            std::nullopt));
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                DocumentsDialogArgs args;
                args.entityType = QStringLiteral("stock_operation");
                args.entityId = t.documentOwner;
                args.useCases = t.documents;
                return shown(new DocumentsDialog(host, args, [](QStringList) {}));
            },
            [](QWidget* v) { return showsText(v, TR_KEY("ws_document_empty")); },
            [](QWidget* v) { return as<DocumentsDialog>(v)->documents().size() == 1; }},
        FailedLoadCase{
            "BroadcastRecipientPicker", "/morlan.NotificationsService/ListBroadcastRecipients",
            [](ViewFailedLoadTest&) {},
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // Made after the failure was armed, which is fine, as creating a broadcast is a
                // different call. The loader made from this id is the one that fails.
                const QString id = t.broadcastToAnn();
                return shown(new BroadcastUserPickerDialog(host, {}, false,
                                                           broadcastRecipientsLoader(t.notifications, id)));
            },
            [](QWidget* v) {
                // The dialog words its empty state itself, so the label is compared with that text
                // and not with a translated key.
                const QString empty = as<BroadcastUserPickerDialog>(v)->emptyText();
                for (QLabel* l : v->findChildren<QLabel*>()) {
                    if (l->isVisible() && l->text() == empty) {
                        return true;
                    }
                }
                return false;
            },
            [](QWidget* v) { return as<BroadcastUserPickerDialog>(v)->visibleUsers().size() == 1; }},
        FailedLoadCase{
            "WorkspaceMembers", "/morlan.WorkspaceService/ListMembers",
            [](ViewFailedLoadTest& t) { t.seedHubWorkspace(); },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // Made without a parent for the same reason as in invitationsDialog(): the fetch
                // callback needs it before the dialog exists.
                QPointer<WorkspaceListController> c(t.hubController(nullptr));
                const QString id = t.hubWorkspace;
                WorkspaceMembersDialog::Callbacks callbacks;
                callbacks.onFetch = [c, id](std::optional<QString> search) {
                    return c->fetchWorkspaceMembers(id, search);
                };
                auto* dialog = new WorkspaceMembersDialog(host, callbacks, {});
                c->setParent(dialog);
                return shown(dialog);
            },
            [](QWidget* v) { return showsText(v, TR_KEY("no_data")); },
            [](QWidget* v) {
                auto* d = as<WorkspaceMembersDialog>(v);
                // The owner is the one member. The list must be visible too, as the items alone
                // don't say what is on the screen.
                return d->items().size() == 1 && d->list()->isVisible();
            }},
        FailedLoadCase{
            "WorkspaceInvitations", "/morlan.WorkspaceService/ListInvites",
            [](ViewFailedLoadTest& t) { t.seedHubWorkspace(); },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* { return t.invitationsDialog(host); },
            [](QWidget* v) { return showsText(v, TR_KEY("no_data")); },
            [](QWidget* v) {
                auto* d = as<WorkspaceInvitationsDialog>(v);
                return d->items().size() == 1 && d->list()->isVisible();
            }},
        FailedLoadCase{
            // A search after the first load: the rows of the one before
            // are no answer to it.
            "WorkspaceInvitationsSearch", "/morlan.WorkspaceService/ListInvites",
            [](ViewFailedLoadTest& t) {
                // Two invitations, with NORTH and SOUTH in their tokens, so a search for one of
                // the words has a result that differs from the first load.
                t.seedHubWorkspace();
                t.addInvite("INVITE-SOUTH-2");
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* { return t.invitationsDialog(host); },
            [](QWidget* v) { return showsText(v, TR_KEY("no_data")); },
            [](QWidget* v) {
                auto* d = as<WorkspaceInvitationsDialog>(v);
                // The query is checked with the count, so that one row counts only as the answer
                // to this search. Both rows of the first load standing here would make the size 2.
                return d->query() == QLatin1String("SOUTH") && d->items().size() == 1 && d->list()->isVisible();
            },
            [](QWidget* v) {
                auto* d = as<WorkspaceInvitationsDialog>(v);
                // Both invitations on the screen and no load running: from here on the next list
                // call is the search.
                return d->isLoaded() && !d->isLoading() && d->items().size() == 2 && d->list()->isVisible();
            },
            [](QWidget* v) { as<WorkspaceInvitationsDialog>(v)->filterEdit()->setText(QStringLiteral("SOUTH")); }},
        FailedLoadCase{
            // The editor's plan picker, over the plans read as the editor
            // opened.
            "EditorPlanPicker", "/morlan.BillingService/ListPlans", [](ViewFailedLoadTest& t) { t.seedPlans(); },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // Owned by the host for now, so it isn't lost if the editor never appears.
                QPointer<WorkspaceListController> c(t.hubController(host));
                // This flow lasts as long as the editor is open, so waiting for its end here would
                // block the test.
                detachTask(WorkspaceEditorFlows::showEditDialog(host, c, t.hubWorkspaceRow(),
                                                                WorkspaceEditorFlows::EditorMode::admin));
                WorkspaceAdminEditDialog* editor = nullptr;
                if (!QTest::qWaitFor([&] { return (editor = dialogOverView<WorkspaceAdminEditDialog>(host)) != nullptr; },
                                     kWaitMs)) {
                    // Null makes the test stop at its first check of the view.
                    return nullptr;
                }
                // The editor's flows end with it.
                c->setParent(editor);
                // The view under test is the picker, so the editor below it has to be remembered
                // to be deleted after it.
                t.opened.emplace_back(editor);
                editor->planEditButton()->click();
                WorkspacePlanPickerDialog* picker = nullptr;
                const bool opened = QTest::qWaitFor(
                    [&] { return (picker = dialogOverView<WorkspacePlanPickerDialog>(host)) != nullptr; }, kWaitMs);
                return opened ? picker : nullptr;
            },
            [](QWidget* v) { return as<WorkspacePlanPickerDialog>(v)->showsNoData(); },
            [](QWidget* v) {
                auto* d = as<WorkspacePlanPickerDialog>(v);
                // Both seeded plans, "Standard" and "Business".
                return d->shownPlans().size() == 2 && d->list()->isVisible();
            }},
        FailedLoadCase{
            "WorkspaceSubscriptions", "/morlan.BillingService/ListPlans", [](ViewFailedLoadTest& t) { t.seedPlans(); },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                QPointer<WorkspaceListController> c(t.hubController(host));
                // The subscriptions and the plans come from separate calls. Only the plans fail,
                // so the dialog does know the subscription but not the name of its plan.
                detachTask(WorkspaceEditorFlows::showSubscriptionsDialog(host, c, t.hubWorkspaceRow()));
                WorkspaceSubscriptionsDialog* dialog = nullptr;
                if (QTest::qWaitFor([&] { return (dialog = dialogOverView<WorkspaceSubscriptionsDialog>(host)) != nullptr; },
                                    kWaitMs)) {
                    c->setParent(dialog);
                }
                // Still null when the dialog never came up, and the test then stops.
                return dialog;
            },
            // The subscription titled by its plan's bare id.
            [](QWidget* v) {
                const QList<BillingSubscription>& shown = as<WorkspaceSubscriptionsDialog>(v)->shownSubscriptions();
                return !shown.isEmpty() && showsText(v, shown.first().planId);
            },
            [](QWidget* v) {
                // The name exists only in the plans, so seeing it proves that the retry read them.
                return as<WorkspaceSubscriptionsDialog>(v)->list()->isVisible() && showsText(v, QStringLiteral("Standard"));
            }},
        FailedLoadCase{
            // The role list of the member form, opened from the members
            // dialog as the hub opens them.
            "WorkspaceRoles", "/morlan.InfoService/GetAclWsInfo",
            [](ViewFailedLoadTest& t) { t.seedHubWorkspace(); },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // The host owns this controller all along, unlike in the editor rows, where the
                // dialog takes it over.
                QPointer<WorkspaceListController> c(t.hubController(host));
                Workspace workspace;
                workspace.id = t.hubWorkspace;
                detachTask(WorkspaceEditorFlows::showMembersDialog(host, c, workspace));
                WorkspaceMembersDialog* members = nullptr;
                // Waiting for the members to be loaded keeps their own request from running into
                // the click below.
                if (!QTest::qWaitFor([&] { return (members = host->findChild<WorkspaceMembersDialog*>()) && members->isLoaded(); },
                                     kWaitMs)) {
                    return nullptr;
                }
                // Kept for TearDown, because the form opened from it is the view under test.
                t.opened.emplace_back(members);
                QTest::mouseClick(members->addButton(), Qt::LeftButton);
                WorkspaceMemberAddDialog* form = nullptr;
                const bool opened = QTest::qWaitFor(
                    [&] { return (form = host->findChild<WorkspaceMemberAddDialog*>()) && form->isVisible(); }, kWaitMs);
                return opened ? form : nullptr;
            },
            [](QWidget* v) { return shownNamed(v, QStringLiteral("rolesEmpty")); },
            [](QWidget* v) {
                AclRolesSelectorBox* roles = as<WorkspaceMemberAddDialog>(v)->roles();
                // Four roles come from the service, and the scroll area exists to be checked only
                // when there are rows; hence the test of the pointer before isVisible().
                return roles->roles().size() == 4 && roles->scrollArea() && roles->scrollArea()->isVisible();
            }},
        FailedLoadCase{
            "OrgEmails", "/morlan.OrgsService/GetEmails",
            [](ViewFailedLoadTest& t) {
                t.service.state().with<testservice::OrgsState>([](testservice::OrgsState& o) {
                    // One address is enough: the check after the retry compares the whole list of
                    // values.
                    morlan::Org acme;
                    acme.set_inn("7701234567");
                    acme.set_fullname("Acme Supply");
                    acme.add_emails("orders@acme.test");
                    o.directory["7701234567"] = acme;
                });
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // The screen's own callbacks are used over a separate controller, so the dialog
                // loads as it does in the program without the screen being built.
                auto* directory = new OrgListController(t.services.orgs);
                Org acme;
                acme.inn = QStringLiteral("7701234567");
                acme.fullName = QStringLiteral("Acme Supply");
                auto* dialog = new OrgContactsDialog(
                    host, OrgContactsDialog::Kind::emails, acme,
                    OrgListScreen::contactCallbacks(directory, OrgContactsDialog::Kind::emails));
                // The callbacks work on the controller, so it has to live as long as the dialog.
                directory->setParent(dialog);
                return shown(dialog);
            },
            [](QWidget* v) { return showsText(v, TR_KEY("admin_org_no_emails")); },
            [](QWidget* v) {
                auto* d = as<OrgContactsDialog>(v);
                return d->values() == QStringList{QStringLiteral("orders@acme.test")} && d->list()->isVisible();
            }},
        FailedLoadCase{
            // A level below the top one, expanded on the stock screen.
            "StockSubLevel", "/morlan.WsStocksService/ListNextLevelStocks", [](ViewFailedLoadTest&) {},
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                WsStockListScreen* screen = t.stockScreen(host);
                if (!treeShown(screen)) {
                    return screen;
                }
                // Expanding "Site" reads its next level. The top level came by another method and
                // has already succeeded.
                detachTask(screen->controller()->toggleNode(screen->controller()->tree()->findNodeById(t.site)));
                return screen;
            },
            [](QWidget* v) {
                // The node has to be looked up anew on each check, as the list of visible nodes
                // may have changed since.
                return readAsEmpty(named(as<WsStockListScreen>(v)->controller()->tree()->flatVisibleNodes(),
                                         QStringLiteral("Site")));
            },
            [](QWidget* v) {
                // "Yard" lies below "Site", so a visible row of that name means the level was read
                // and the node is expanded.
                for (StockTreeRow* row : as<WsStockListScreen>(v)->treeList()->rows()) {
                    if (row->look().name == QLatin1String("Yard") && row->isVisible()) {
                        return true;
                    }
                }
                return false;
            }},
        FailedLoadCase{
            "SupplyPlanSubLevel", "/morlan.WsStocksService/ListNextLevelStocks", [](ViewFailedLoadTest&) {},
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                WsSupplyPlanListScreen* screen = t.supplyPlanScreen(host);
                if (!treeShown(screen)) {
                    return screen;
                }
                // The same step on the supply plan screen, where the controller does the expanding
                // itself.
                detachTask(screen->controller()->toggleNode(screen->controller()->tree().findNodeById(t.site)));
                return screen;
            },
            [](QWidget* v) {
                return readAsEmpty(named(as<WsSupplyPlanListScreen>(v)->controller()->flatVisibleNodes(),
                                         QStringLiteral("Site")));
            },
            [](QWidget* v) {
                auto* s = as<WsSupplyPlanListScreen>(v);
                // First the node in the controller, then its row in the panel: the level must be
                // both read and drawn.
                const StockTreeNodePtr yard = named(s->controller()->flatVisibleNodes(), QStringLiteral("Yard"));
                QWidget* row = yard ? s->treePanel()->rowFor(yard->stock.id) : nullptr;
                return row && row->isVisible();
            }},
        FailedLoadCase{
            "StockPickerSubLevel", "/morlan.WsStocksService/ListNextLevelStocks", [](ViewFailedLoadTest&) {},
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                StockPickerDialog* picker = t.stockPicker(host);
                // The picker reads its top level on its own, and "Site" can be expanded only once
                // it is there.
                if (!QTest::qWaitFor([&] { return !picker->tree()->loading(); }, kWaitMs)) {
                    return picker;
                }
                // The top level alone is visible at this point, which is enough to find "Site" by
                // its name.
                detachTask(picker->tree()->toggleNode(named(picker->tree()->flatVisible(), QStringLiteral("Site"))));
                return picker;
            },
            [](QWidget* v) {
                return readAsEmpty(named(as<StockPickerDialog>(v)->tree()->flatVisible(), QStringLiteral("Site")));
            },
            [](QWidget* v) {
                auto* d = as<StockPickerDialog>(v);
                const QList<StockTreeNodePtr> nodes = d->tree()->flatVisible();
                // As many rows as visible nodes: a list that wasn't redrawn after the level
                // arrived would be shorter.
                return named(nodes, QStringLiteral("Yard")) && d->rowList()->rows().size() == nodes.size()
                       && d->rowList()->isVisible();
            }},
        FailedLoadCase{
            // The card opened from a notification, without its row.
            "SupportRequestCard", "/morlan.IssuesService/GetIssue",
            [](ViewFailedLoadTest& t) {
                auto issues = std::make_shared<IssuesUseCases>(std::make_shared<IssuesRepositoryImpl>(t.authorized, t.tokens));
                // The smallest ZIP archive there is, holding no files: the 4 bytes of the end
                // record's signature and 18 zero bytes, 22 in all. The length is given because the
                // bytes are not ordinary text.
                const QByteArray zip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
                t.issueId = runSync(issues->create(zip, QStringLiteral("Bolts M8 are off by 12."), QStringLiteral("logs.zip"),
                                                   {}, QStringLiteral("Balance does not match"), std::nullopt))
                                .id;
                IssueCardServices services;
                services.useCases = [issues] { return issues; };
                services.privileged = [] { return false; };
                services.root = [] { return false; };
                // Copied into a value of its own, so the function below doesn't refer back to the
                // fixture.
                const QString me = QString::fromStdString(t.userId);
                services.userId = [me] { return me; };
                services.refreshInbox = []() -> QCoro::Task<void> { co_return; };
                // Replaces the factory for the whole process; TearDown puts the saved one back.
                // Both lambdas hold the services by value, so they outlast this function.
                IssueCardServices::current() = [services] { return services; };
            },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                return shown(new IssueCardDialog(host, false, t.issueId, std::nullopt));
            },
            [](QWidget* v) { return shownNamed(v, QStringLiteral("noData")); },
            [](QWidget* v) {
                // The summary is part of the issue itself, so this text can't be there before the
                // card has read it.
                auto* summary = v->findChild<MyText*>(QStringLiteral("summary"));
                return summary && summary->isVisible() && summary->text() == QLatin1String("Balance does not match");
            }},
        FailedLoadCase{
            // A broadcast opened by its id alone (from a toast), looked up
            // at the service.
            "BroadcastCardById", "/morlan.NotificationsService/ListNotifications",
            [](ViewFailedLoadTest& t) { t.notificationId = t.deliver(QStringLiteral("Planned works")); },
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                // With nothing but the id set, the dialog has to look the rest up. That lookup is
                // the call that fails.
                AppNotification byId;
                byId.id = t.notificationId;
                // The lookup keeps its own share of the use cases.
                auto cases = t.notifications;
                return shown(
                    new BroadcastNotificationDialog(host, byId, [cases](QString id) { return cases->findById(id); }));
            },
            [](QWidget* v) { return showsText(v, TR_KEY("notifications_broadcast_not_found")); },
            [](QWidget* v) {
                // Found by its id and also drawn: the message body must be on the screen.
                auto* d = as<BroadcastNotificationDialog>(v);
                return d->resolved() && d->markdownBody()->isVisible();
            }},
        FailedLoadCase{
            // A new stock under one whose next level was not read yet: its
            // path is made from that level.
            "NewStockPlace", "/morlan.WsStocksService/ListNextLevelStocks", [](ViewFailedLoadTest&) {},
            [](ViewFailedLoadTest& t, QWidget* host) -> QWidget* {
                WsStockListScreen* screen = t.stockScreen(host);
                if (!treeShown(screen)) {
                    return screen;
                }
                // Selected first, because the new stock is to go under this one.
                detachTask(screen->controller()->selectNode(screen->controller()->tree()->findNodeById(t.site)));
                // The flow needs the next level of "Site" to make the path and meets the failure
                // there. After the retry it goes on by itself, so the name form has to appear with
                // that level read.
                detachTask(screen->createStock());
                return screen;
            },
            // The name form of a stock whose place was made up.
            [](QWidget* v) { return dialogOverView<StockNameDialog>(v) && !siteLevelRead(v); },
            [](QWidget* v) { return dialogOverView<StockNameDialog>(v) && siteLevelRead(v); }}),
    [](const ::testing::TestParamInfo<FailedLoadCase>& info) { return std::string(info.param.name); });
