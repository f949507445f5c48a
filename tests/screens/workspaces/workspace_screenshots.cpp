// Screenshots of the workspace hub over the seeded local test service: the
// hub with its floating buttons open, the join and create dialogs, the
// members list and card, the invitations list and an invitation, and the
// audit journal; light or dark.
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
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Set once in main, before the first picture; shoot() builds each file path from it.
QString outDir;

// Each round handles the pending events and then keeps the event loop running for 30 ms, so
// replies, timers and repaints can move on. The default of 15 rounds gives at least 450 ms. It
// waits for time and not for a condition, so callers that need a reply from the service pass more
// rounds.
void settle(int rounds = 15)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// grab() renders the host and its child widgets only. Dialogs and menus are windows of their own,
// so they are collected, ordered from back to front and painted over the picture by hand.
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
    // Counts the parents above a window. If a card is parented to a dialog that hangs on the
    // screen inside the host, the dialog has depth 2 and the card 3, so the card is painted later
    // and covers the dialog.
    const auto depth = [](QWidget *w) {
        int d = 0;
        for (QObject *p = w->parent(); p; p = p->parent())
            ++d;
        return d;
    };
    std::stable_sort(windows.begin(), windows.end(), [&](QWidget *a, QWidget *b) { return depth(a) < depth(b); });
    // The window in front (the last one opened) is drawn last.
    if (QWidget *front = QApplication::activeModalWidget(); front && windows.removeOne(front))
        windows.append(front);
    // A window's corner goes to global coordinates and back into the host's, which gives its place
    // in the picture; a part that lies outside the host is cut off.
    for (QWidget *w : windows)
        painter.drawPixmap(host->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    painter.end();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Gives the first shown widget of the type, whether it is a window or nested in one, and null when
// there is none. Callers test for null, so a dialog that did not open costs its content but not
// the rest of the run.
template <typename T>
T *visible()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Makes one pass over the dialogs that are shown when it starts, closing each as a cancel would.
// The short settle lets code that waits for a dialog's result finish before the next one opens.
void closeDialogs()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            d->reject();
    settle(5);
}

} // namespace

// Takes the output directory, the theme and the language code, all optional: "shots dark ru"
// writes dark pictures in Russian to shots. A theme word other than exactly "dark" gives light
// ones.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    const bool dark = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("dark");
    const QString language = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("en");
    QDir().mkpath(outDir);
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR));
    AppFonts::load();
    AppStyle::init();
    // Applies the palette and style sheet of the theme the pictures switch to,
    // as the program's notifier does.
    AppNotifier notifier;
    // The coroutine is run to its end here, so the language is in place before the first widget is
    // built and reads its captions.
    morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(language)));
    ThemeCustomizer::setTheme(ThemeMode::light);
    const QString suffix = dark ? QStringLiteral("_dark") : QStringLiteral("_light");

    testservice::TestService service;
    // The value the lambda returns comes back through with(), which hands out both new ids at
    // once. The accounts have to exist first, because the seeding below ties the demo workspace to
    // these ids.
    const auto [demoId, memberId] = service.state().with<testservice::UserAccounts>([](testservice::UserAccounts &a) {
        return std::pair(a.add("demo@morlan.test", "Demo Administrator", "password1", 0xFFFF),
                         a.add("member@morlan.test", "Demo Member", "password2", 1LL << 3));
    });
    testservice::seedDemoWorkspace(service.state(), demoId, memberId);
    service.start();

    // The address and the certificate are read from the service after start(), so the channel is
    // made for the instance that is now running.
    auto base = std::make_shared<GrpcApiClient>(GrpcChannelFactory::create(
        QString::fromStdString(service.address()), QByteArray::fromStdString(service.caPem())));
    auto storage = std::make_shared<InMemoryTokenStorage>();
    auto tokens = std::make_shared<AuthTokenManager>(storage);
    auto wsTokens = std::make_shared<WsTokenManager>(*tokens);
    // Stands in for the sign-in form: a session is opened directly in the service's state and its
    // token pair saved, so the hub starts as the demo user.
    morlan::test::runSync(tokens->save(
        toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), demoId)))));
    std::shared_ptr<RefreshingApiClient> authorized;
    // The client reaches the tokens through these callbacks alone: it reads the cached pair,
    // stores a new one, or drops both kinds. They hold shared pointers, so the token managers live
    // at least as long as the client does.
    authorized = std::make_shared<RefreshingApiClient>(
        base,
        [tokens]() -> std::optional<TokenPairModel> {
            return tokens->cached() ? std::optional(toModel(*tokens->cached())) : std::nullopt;
        },
        [tokens](TokenPairModel pair) { return tokens->save(toDomain(pair)); },
        [tokens, wsTokens]() -> QCoro::Task<void> {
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
    // A fresh directory for each run, removed when main returns, so no avatar cached by an earlier
    // run gets into the pictures.
    QTemporaryDir avatars;
    auto users = std::make_shared<UserUseCases>(
        std::make_shared<UserRepositoryImpl>(authorized, tokens, std::make_shared<AvatarCache>(avatars.path())));
    auto info = std::make_shared<InfoUseCases>(std::make_shared<InfoRepositoryImpl>(base));

    auto &host = *new QWidget;
    host.setAutoFillBackground(true);
    host.resize(1440, 860);
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *controller = new WorkspaceListController(false, {workspaces, users, info, {}, {}, {}});
    auto *screen = new WorkspaceListScreen(controller);
    layout->addWidget(screen);
    host.show();
    // The longest wait, at least 1.2 seconds, covers the first loading of the list; the demo
    // workspace is later taken from its rows.
    settle(40);
    if (dark) {
        // As the user switches it: every view follows the change.
        ThemeCustomizer::setTheme(ThemeMode::dark);
        settle(20);
    }
    screen->fab()->toggle();
    settle(20);
    shoot(&host, QStringLiteral("hub_fab_open") + suffix);
    // Toggled a second time to fold the buttons in again, or they would stand open behind the
    // dialogs that follow.
    screen->fab()->toggle();
    settle(20);

    screen->showJoinDialog();
    settle();
    if (auto *join = visible<WorkspaceJoinDialog>())
        join->edit()->setText(QStringLiteral("https://morlan.test/invite/DEMO-INVITE-7Q2K9X"));
    shoot(&host, QStringLiteral("join") + suffix);
    closeDialogs();

    screen->showCreateDialog();
    settle();
    if (auto *create = visible<WorkspaceCreateDialog>())
        create->nameEdit()->setText(QStringLiteral("South yard"));
    shoot(&host, QStringLiteral("create") + suffix);
    closeDialogs();

    // The first row is taken as the demo workspace and copied, so it doesn't depend on the list
    // staying unchanged. An empty list gives a default Workspace, which avoids reading element 0
    // of nothing.
    const Workspace demo = controller->filteredWorkspaces().isEmpty() ? Workspace{}
                                                                       : controller->filteredWorkspaces()[0].workspace;
    screen->showMembersDialog(demo);
    settle(30);
    shoot(&host, QStringLiteral("members") + suffix);
    if (auto *members = visible<WorkspaceMembersDialog>()) {
        // Emitting the signal has the effect of a click on the second row. With a single member
        // there is no such row, and the picture then shows the list without a card.
        if (members->list()->count() > 1)
            Q_EMIT members->list()->itemClicked(members->list()->item(1));
        settle(20);
        shoot(&host, QStringLiteral("member_card") + suffix);
    }
    // The card stands over the list, so two windows may be open. The second pass closes a dialog
    // that is still shown after the first one has settled.
    closeDialogs();
    closeDialogs();

    screen->showInvitationsDialog(demo);
    settle(30);
    shoot(&host, QStringLiteral("invitations") + suffix);
    if (auto *invites = visible<WorkspaceInvitationsDialog>()) {
        if (invites->list()->count() > 0)
            Q_EMIT invites->list()->itemClicked(invites->list()->item(0));
        settle(20);
        shoot(&host, QStringLiteral("invitation_card") + suffix);
    }
    closeDialogs();
    closeDialogs();

    screen->showEventsDialog(demo);
    settle(30);
    shoot(&host, QStringLiteral("events") + suffix);
    closeDialogs();
    return 0;
}
