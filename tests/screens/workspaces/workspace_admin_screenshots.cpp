// Screenshots of the workspace administration over the seeded local test
// service: the administrative list, the workspace editor (administrative and
// the hub's), the plan picker, the balance, owner and reason dialogs, the
// subscriptions and transactions, the top-up form and the payment wait;
// light or dark, in English or Russian.
#include "app/controller_registry.h"
#include "app/session/avatar_cache.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "core/config/app_assets.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "data/account/token_pair_mappers.h"
#include "data/account/user_repository_impl.h"
#include "data/client/grpc_api_client.h"
#include "data/client/refreshing_api_client.h"
#include "data/grpc/grpc_channel_factory.h"
#include "data/system/info_repository_impl.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/token_storage_in_memory.h"
#include "data/tokens/ws_token_manager.h"
#include "data/workspaces/workspace_repository_impl.h"
#include "domain/account/user_use_cases.h"
#include "domain/system/info_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "app/url_service.h"
#include "data/billing/billing_repository_impl.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/workspaces/admin_workspace_list_screen.h"
#include "screens/workspaces/payer_radio_tile.h"
#include "screens/workspaces/workspace_admin_edit_dialog.h"
#include "screens/workspaces/workspace_balance_dialog.h"
#include "screens/workspaces/workspace_editor_flows.h"
#include "screens/workspaces/workspace_plan_picker_dialog.h"
#include "screens/workspaces/workspace_top_up_dialog.h"
#include "screens/workspaces/workspace_transfer_owner_dialog.h"
#include "billing_state.h"
#include "orgs_state.h"
#include "workspace_state.h"
#include "screens/workspaces/workspace_create_dialog.h"
#include "screens/workspaces/workspace_events_dialog.h"
#include "screens/workspaces/workspace_invitations_dialog.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/workspaces/workspace_list_screen.h"
#include "screens/workspaces/workspace_members_dialog.h"
#include "screens/workspaces/workspace_one_field_dialog.h"
#include "screens/workspaces/workspaces_fab.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "support/coro.h"

#include "auth_sessions.h"
#include "test_service.h"
#include "user_service_state.h"
#include "workspace_demo.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Set once in main from the first argument, before the first picture is taken; shoot builds the
// path of each file from it.
QString outDir;

// Gives timers, network replies and repaints time to land. Each round drains the event queue and
// then waits 30 ms with the loop running, so the default 15 rounds take at least 450 ms. It waits
// for time and not for a condition, so a slower step needs more rounds.
void settle(int rounds = 15)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// Composes a picture by hand: grab renders the host and its child widgets, while dialogs and menus
// are windows of their own. These are grabbed one by one and painted over the host at their place
// on the screen. The picture is as large as the host, so what sticks out beyond its edges is cut
// off.
void shoot(QWidget *host, const QString &name)
{
    settle();
    QPixmap picture = host->grab();
    QPainter painter(&picture);
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != host && w->isVisible() && (qobject_cast<QDialog *>(w) || w->inherits("QMenu")))
            windows.append(w);
    }
    // Counts the ancestors of a window, which serves as its stacking order: a dialog parented to
    // the host gives 1, and a dialog opened over that dialog gives 2.
    const auto depth = [](QWidget *w) {
        int d = 0;
        for (QObject *p = w->parent(); p; p = p->parent())
            ++d;
        return d;
    };
    // topLevelWidgets promises no order, so parents are put before the windows opened from them.
    // The stable sort leaves windows of equal depth in the order found.
    std::stable_sort(windows.begin(), windows.end(), [&](QWidget *a, QWidget *b) { return depth(a) < depth(b); });
    // The window in front (the last one opened) is drawn last.
    if (QWidget *front = QApplication::activeModalWidget(); front && windows.removeOne(front))
        windows.append(front);
    // Each window's own corner is mapped to the screen and back into the host's coordinates, so it
    // lands where the user would see it.
    for (QWidget *w : windows)
        painter.drawPixmap(host->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    // Painting ends before the pixmap is saved, so that nothing is still drawing on it.
    painter.end();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Returns the first visible widget of the type, or null when none is shown, so callers test the
// result. Hidden ones are passed over because a closed dialog can exist until it is deleted.
template <typename T>
T *visible()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Scrolls a form to its end (the balance and the buttons).
void scrollToEnd(FormModalTemplate *form)
{
    // The scroll range is right only once the form has been laid out, so events run before the
    // maximum is read; the second wait lets the scrolled content repaint.
    settle(5);
    form->scrollArea()->verticalScrollBar()->setValue(form->scrollArea()->verticalScrollBar()->maximum());
    settle(5);
}

// Closes the shown dialog of a type.
template <typename T>
void closeOne()
{
    // Rejecting closes the dialog as a cancel, so what was typed into it is not submitted. Nothing
    // happens when no such dialog is shown.
    if (auto *d = visible<T>())
        d->reject();
    settle(5);
}

// Cancels the dialogs visible at the moment of the call. The list of windows is taken once, so a
// dialog that opens while the others close needs another call.
void closeDialogs()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    settle(5);
}

} // namespace

// The arguments are positional: the output directory, the word "dark" for the dark theme, and a
// language code. A language can therefore be given only after a second argument, and a second word
// other than "dark" means light. With "shots dark ru" the first file is shots/admin_list_dark.png.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    const bool dark = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("dark");
    const QString language = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("en");
    QDir().mkpath(outDir);
    // The build has to define MORLAN_SOURCE_DIR as a string literal, since it goes straight into
    // QStringLiteral. The directory is set before the fonts and the style are loaded.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR));
    AppFonts::load();
    AppStyle::init();
    // Applies the palette and style sheet of the theme the pictures switch to,
    // as the program's notifier does.
    AppNotifier notifier;
    // Waits for the change to finish, so that the widgets built below start with texts in the
    // chosen language.
    morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(language)));
    ThemeCustomizer::setTheme(ThemeMode::light);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");
    // The payment page is never opened: the browser is a stand-in.
    UrlService::setOpener([](const QUrl &) { return true; });
    // The payment page's address is built on this origin, so it has to be set before the top-up
    // form is submitted.
    UrlService::setWebOrigin(QStringLiteral("https://site.morlan.test"));

    testservice::TestService service;
    // The last argument of each account is a bit mask: the low sixteen bits for the administrator,
    // bit 3 alone for the member. The two ids own and sign the data seeded below.
    const auto [demoId, memberId] = service.state().with<testservice::UserAccounts>([](testservice::UserAccounts &a) {
        return std::pair(a.add("demo@morlan.test", "Demo Administrator", "password1", 0xFFFF),
                         a.add("member@morlan.test", "Demo Member", "password2", 1LL << 3));
    });
    const std::string demoWs = testservice::seedDemoWorkspace(service.state(), demoId, memberId);
    // planOrder.back() is the plan just added, which is then made inactive. The move gives the
    // demo workspace a company's payment, with the payer's name and tax number in its JSON text,
    // for the transactions picture.
    service.state().with<testservice::BillingState>([&](testservice::BillingState &b) {
        b.addPlan("Archive 2024", "490.00", 365, 3);
        b.plans[b.planOrder.back()].set_isactive(false);
        b.move(demoWs, "topup", 150000,
               R"({"desc":"Online payment","paytype":"legal_entity","name":"ООО Ромашка","inn":"7707083893"})",
               demoId, "demo@morlan.test");
    });
    // The directory is keyed by the tax number. The top-up form below enters this same number, so
    // its lookup has a company to find.
    service.state().with<testservice::OrgsState>([](testservice::OrgsState &o) {
        morlan::Org org;
        org.set_inn("7707083893");
        org.set_fullname("Общество с ограниченной ответственностью Ромашка");
        org.set_shortname("ООО Ромашка");
        o.directory["7707083893"] = org;
    });
    // "Corner shop" is made inactive for the billing activation picture and is found again by this
    // name, so the two places must agree.
    service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState &w) {
        const std::string id = w.create(memberId, "Corner shop", "The member's shop");
        w.find(id)->workspace.set_isactive(false);
        w.create(memberId, "Old depot", "Closed in spring");
    });
    // The data is complete before the service starts, so the first request already sees it. The
    // address and the certificate for the channel are read after the start.
    service.start();

    auto base = std::make_shared<GrpcApiClient>(GrpcChannelFactory::create(
        QString::fromStdString(service.address()), QByteArray::fromStdString(service.caPem())));
    auto storage = std::make_shared<InMemoryTokenStorage>();
    auto tokens = std::make_shared<AuthTokenManager>(storage);
    auto wsTokens = std::make_shared<WsTokenManager>(*tokens);
    // Signs the administrator in without a login form: a session is opened directly in the
    // service's state and its token pair saved. The wait makes sure the pair is cached before the
    // first authorized call.
    morlan::test::runSync(tokens->save(
        toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), demoId)))));
    std::shared_ptr<RefreshingApiClient> authorized;
    // The client is given functions for reading, saving and clearing the tokens, one set for the
    // user and one for the workspace. They capture the managers as shared pointers, so both live
    // at least as long as the client.
    authorized = std::make_shared<RefreshingApiClient>(
        base,
        [tokens]() -> std::optional<TokenPairModel> {
            return tokens->cached() ? std::optional(toModel(*tokens->cached())) : std::nullopt;
        },
        [tokens](TokenPairModel pair) { return tokens->save(toDomain(pair)); },
        [tokens, wsTokens]() -> QCoro::Task<void> {
            // Both managers are cleared together, so no workspace pair stays behind after the
            // user's session has ended.
            co_await tokens->clear();
            wsTokens->clear();
        },
        [](bool) -> QCoro::Task<void> { co_return; }, [wsTokens]() { return wsTokens->cachedModel(); },
        [wsTokens](TokenPairModel pair) -> QCoro::Task<void> {
            wsTokens->save(toDomain(pair));
            co_return;
        },
        &SessionScope::current);
    auto workspaces =
        std::make_shared<WorkspaceUseCases>(
            std::make_shared<WorkspaceRepositoryImpl>(authorized, base, tokens, wsTokens, &SessionScope::current));
    // A fresh directory for each run, removed when main returns, so no avatar from an earlier run
    // gets into a picture.
    QTemporaryDir avatars;
    auto users = std::make_shared<UserUseCases>(
        std::make_shared<UserRepositoryImpl>(authorized, tokens, std::make_shared<AvatarCache>(avatars.path())));
    auto info = std::make_shared<InfoUseCases>(std::make_shared<InfoRepositoryImpl>(base));
    auto billing = std::make_shared<BillingUseCases>(std::make_shared<BillingRepositoryImpl>(authorized, tokens));
    auto orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    auto wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
    // Filled by position, so the order must follow the struct's fields. Both controllers below
    // share these objects.
    const WorkspaceListController::UseCases useCases{workspaces, users, info, billing, orgs, wsOrgs};

    auto &host = *new QWidget;
    host.setAutoFillBackground(true);
    host.resize(1440, 860);
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *controller = new WorkspaceListController(true, useCases);
    auto *screen = new AdminWorkspaceListScreen(controller);
    layout->addWidget(screen);
    host.show();
    settle(40);
    if (dark) {
        // As the user switches it: every view follows the change.
        ThemeCustomizer::setTheme(ThemeMode::dark);
        settle(20);
    }
    shoot(&host, QStringLiteral("admin_list") + suffix);

    // Taken from the loaded list by its id. Without that row it would stay an empty Workspace, and
    // the dialogs below would open on that.
    Workspace demo;
    for (const auto &d : controller->filteredWorkspaces())
        if (d.workspace.id == QString::fromStdString(demoWs))
            demo = d.workspace;

    // The dialog flows are coroutines that last until their dialog closes. They are started and
    // not waited for here, and they go on while settle runs the event loop, which leaves time to
    // take the picture.
    screen->showEditDialog(demo);
    settle(30);
    shoot(&host, QStringLiteral("admin_editor") + suffix);
    if (auto *editor = visible<WorkspaceAdminEditDialog>()) {
        scrollToEnd(editor);
        shoot(&host, QStringLiteral("admin_editor_bottom") + suffix);
        // Each dialog over the editor is photographed and then closed by its type, so that the
        // editor stays open for the next one.
        editor->openPlanPicker();
        settle(20);
        shoot(&host, QStringLiteral("plan_picker") + suffix);
        closeOne<WorkspacePlanPickerDialog>();
        editor->topUp();
        settle(20);
        // The amount is there for the picture; the dialog is cancelled afterwards, so the balance
        // in later pictures does not change.
        if (auto *balance = visible<WorkspaceBalanceDialog>())
            balance->amountEdit()->setText(QStringLiteral("250"));
        shoot(&host, QStringLiteral("balance_dialog") + suffix);
        closeOne<WorkspaceBalanceDialog>();
        editor->openTransferOwner();
        settle(20);
        shoot(&host, QStringLiteral("transfer_owner") + suffix);
        closeOne<WorkspaceTransferOwnerDialog>();
    }
    closeDialogs();
    settle(20);

    // The list is read from the service before its dialog opens, so the wait covers both the
    // request and the opening.
    WorkspaceEditorFlows::showSubscriptionsDialog(screen, controller, demo);
    settle(30);
    shoot(&host, QStringLiteral("subscriptions") + suffix);
    closeDialogs();
    WorkspaceEditorFlows::showTransactionsDialog(screen, controller, demo);
    settle(30);
    shoot(&host, QStringLiteral("transactions") + suffix);
    closeDialogs();

    Workspace corner;
    for (const auto &d : controller->filteredWorkspaces())
        if (d.workspace.name == QLatin1String("Corner shop"))
            corner = d.workspace;
    screen->showBillingActivateDialog(corner);
    settle(20);
    shoot(&host, QStringLiteral("billing_activate") + suffix);
    closeDialogs();

    // The owner's side: the hub's editor, the top-up form, the wait.
    auto *hubController = new WorkspaceListController(false, useCases);
    // No screen belongs to this controller and loads it, so the user and then the workspaces are
    // loaded here, each to its end.
    morlan::test::runSync(hubController->loadCurrentUserId());
    morlan::test::runSync(hubController->loadWorkspaces());
    WorkspaceEditorFlows::showEditDialog(screen, hubController, demo, WorkspaceEditorFlows::EditorMode::user);
    settle(30);
    if (auto *editor = visible<WorkspaceAdminEditDialog>())
        scrollToEnd(editor);
    shoot(&host, QStringLiteral("hub_editor_bottom") + suffix);
    closeDialogs();
    settle(20);

    WorkspaceEditorFlows::showTopUpDialog(screen, hubController, demo);
    settle(20);
    if (auto *topUp = visible<WorkspaceTopUpDialog>()) {
        topUp->amountEdit()->setText(QStringLiteral("1500"));
        // The company is chosen first, because a name and a tax number are submitted for a legal
        // entity and not for a private payer.
        topUp->legalTile()->tap();
        topUp->innEdit()->setText(QStringLiteral("7707083893"));
        // The lookup waits 350 ms after the number is entered; 30 rounds take at least 900 ms and
        // leave room for the answer.
        settle(30);
        shoot(&host, QStringLiteral("top_up") + suffix);
        // The opener set above reports success, so the flow goes on to the payment wait instead of
        // saying that no browser opened.
        topUp->doSubmit();
        settle(30);
        shoot(&host, QStringLiteral("payment_wait") + suffix);
    }
    closeDialogs();
    // A second pass for a dialog that shows up while the first pass settles.
    closeDialogs();
    return 0;
}
