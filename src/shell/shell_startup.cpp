#include "shell/shell_startup.h"

#include "app/oauth/desktop_oauth_browser.h"
#include "core/utils/detach_task.h"
#include "shell/oauth/web_engine_oauth_browser.h"

#include "core/config/app_config.h"
#include "core/config/qt_main_thread.h"
#include "core/errors/exception_text.h"
#include "data/client/api_client.h"
#include "data/grpc/grpc_channel_factory.h"
#include "shell/locator.h"
#include "app/session/auth_service.h"
#include "app/session/post_auth_navigator.h"
#include "app/legal_bundle_cache.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"
#include "core/storage/local_storage.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_style.h"
#include "core/storage/theme_customizer.h"
#include "shell/desktop_webview_title_bar.h"
#include "shell/my_app.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/notification_opener.h"
#include "app/os_notifications_service.h"
#include "app/platform/dbus_os_toast_host.h"
#include "app/push_registration_service.h"
#include "screens/auth/auth_picture.h"
#include "screens/notifications/broadcast_notification_dialog.h"
#include "screens/support/issue_card_dialog.h"
#include "ui/frame/guarded_application.h"
#include "ui/theme/app_notifier.h"

#include "core/i18n/text_keys.h"
#include "core/logs/network_debug_log_store.h"
#include "ui/kit/kit_dialog_runner.h"

#include <QApplication>
#include <QMessageBox>
#include <QPromise>
#include <QScreen>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStartup, "morlan.startup")

namespace {

constexpr QSize kFirstWindowSize(1280, 800);

} // namespace

ShellStartup::ShellStartup(int& argc, char** argv)
    : _argc(argc)
    , _argv(argv)
{
}

ShellStartup::~ShellStartup() = default;

void ShellStartup::ensureInitialized()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morlan"));
    QCoreApplication::setApplicationName(QStringLiteral("morlan-client"));
    QCoreApplication::setApplicationVersion(AppConfig::appVersion());
    // The preferences are read on a worker while the application is made.
    LocalStorage::preload();
    if (QCoreApplication::instance() == nullptr) {
        // No OpenGL context shared with the widgets: making one costs a
        // driver load at every start, and the OAuth browser window, loaded
        // later, draws its one page without it.
        // Lives for the rest of the process. An exception that escapes an
        // event handler is reported there and the program goes on.
        new GuardedApplication(_argc, _argv);
    }
    // main claimed Qt's main thread before anything started a thread. A
    // window made off it may take no typed input: the start ends here,
    // loudly, instead.
    requireQtMainThread();
    // The desktop entry the installation puts down: the desktop matches the
    // windows and the dock's unread count to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("morlan-client"));
    // The texts' files and the system's font list are read on workers
    // meanwhile; the sign-in pages' picture decodes on a worker too, and is
    // fitted there to the first window.
    const QScreen *screen = QGuiApplication::primaryScreen();
    Translator::preload();
    AppMessageCatalog::preload();
    AppFonts::preload();
    AuthPicture::preload(kFirstWindowSize * (screen ? screen->devicePixelRatio() : 1.0));
}

bool ShellStartup::consumeDesktopWebViewTitleBar(const QStringList& arguments)
{
    return ::consumeDesktopWebViewTitleBar(arguments);
}

QCoro::Task<> ShellStartup::initLocalStorage()
{
    co_await LocalStorage::init();
    // Until the saved session is restored, the stored flag stands for it.
    AuthService::instance().setSignedIn(LocalStorage::getLoggedInUser());
}

void ShellStartup::setupLocator()
{
    // The trusted roots load on a thread of their own while the start-up
    // goes on; the first channel takes them from there.
    GrpcChannelFactory::preloadSystemRoots();
    ::setupLocator();
    DesktopOAuthBrowser::setInstance(std::make_shared<WebEngineOAuthBrowser>());
    installOsNotifications();
}

namespace {

// The visible main window, the parent of what a notification opens.
QWidget *shownMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<MyApp *>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

void ShellStartup::installOsNotifications()
{
    // Desktop notifications and the dock badge of the session's inbox; an
    // activated toast opens what the user's inbox holds for its id.
    static DbusOsToastHost host(QStringLiteral("Морлан"), QStringLiteral("morlan-client.desktop"));
    auto &os = OsNotificationsService::instance();
    os.setHost(&host);
    os.setTapHandler([](const QString &payload) {
        // The user asked for the notification: the window comes forward.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<MyApp *>(w)) {
                if (w->isMinimized())
                    w->showNormal();
                w->raise();
                w->activateWindow();
                break;
            }
        }
        detachTask(openInboxNotificationFromPayload(payload));
    });
    // A broadcast or an issue card shows over the main window; without one
    // the opener falls back to the notifications list.
    NotificationOpener::instance().setBroadcastPresenter([](AppNotification notification) -> QCoro::Task<bool> {
        QWidget *window = shownMainWindow();
        if (!window)
            co_return false;
        co_await showBroadcastNotificationDialog(window, std::move(notification));
        co_return true;
    });
    NotificationOpener::instance().setIssueCardPresenter([](QString issueId, bool adminMode) -> QCoro::Task<bool> {
        QWidget *window = shownMainWindow();
        if (!window)
            co_return false;
        co_await showIssueCardDialog(window, adminMode, std::move(issueId));
        co_return true;
    });
    // The device is registered again in the language the user switched to.
    AppNotifier::setPushLanguageRefresher(
        [](Language) -> QCoro::Task<void> { co_await PushRegistrationService::instance().refreshLanguage(); });
}

QCoro::Task<> ShellStartup::initLanguage()
{
    const Language language = co_await Language::init();
    ThemeCustomizer::instance().language = language;
}

QCoro::Task<> ShellStartup::changeLanguage()
{
    try {
        co_await ThemeCustomizer::changeLanguage(ThemeCustomizer::instance().language);
    } catch (const std::exception& e) {
        qCWarning(lcStartup) << "translations not loaded:" << e.what();
    }
}

QCoro::Task<> ShellStartup::bootstrapAuth()
{
    // With a saved sign-in the home page is up first: its landing waits for
    // the restore, so it chooses from the restored roles, or the sign-in
    // page when the session was refused. Without one the sign-in page is
    // shown at once and nothing waits.
    if (!AuthService::instance().isSignedIn()) {
        co_await AuthService::instance().bootstrap();
        co_return;
    }
    QPromise<void> restored;
    restored.start();
    PostAuthNavigator::instance().setSessionRestore(restored.future());
    co_await AuthService::instance().bootstrap();
    restored.finish();
}

QCoro::Task<> ShellStartup::fetchLegalBundle()
{
    // Any failure here is ignored: the cache then holds no bundle.
    try {
        auto client = getIt().getShared<ApiClient>(LocatorNames::baseClient);
        LegalBundleCache::instance().setFetcher([client]() { return client->getCurrentLegalBundle(); });
        LegalBundleCache::instance().setBundle(co_await client->getCurrentLegalBundle());
    } catch (...) {
    }
}

void ShellStartup::initStyle()
{
    AppFonts::load();
    AppStyle::init();
}

void ShellStartup::showRoot()
{
    _root = new MyApp;
    _root->setAttribute(Qt::WA_DeleteOnClose);
    _root->resize(kFirstWindowSize);
    QObject::connect(_root, &MyApp::firstFramePainted, _root, [this] { onFirstFrame(); });
    _root->show();
}

void ShellStartup::onFirstFrame()
{
    detachTask(cancelLinuxOsNotifications());
}

namespace {

// What the start-up's failure box says.
struct StartupFailureTexts {
    QString title;
    QString message;
    QString button;
};

// The texts of the language loaded so far. A start that failed before any
// was loaded has no texts for the keys: the box then says it in words of
// its own, in the system's language.
StartupFailureTexts startupFailureTexts()
{
    if (Translator::hasTables()) {
        return {Translator::translate(TR_KEY("startup_failed")), Translator::translate(TR_KEY("startup_failed_message")),
                Translator::translate(TR_KEY("ok"))};
    }
    if (Language::systemLanguage().code() == QLatin1String("ru")) {
        return {QStringLiteral("Программа не запустилась"),
                QStringLiteral("Программа не смогла запуститься и будет закрыта. Причина:"), QStringLiteral("ОК")};
    }
    return {QStringLiteral("The program could not start"),
            QStringLiteral("The program could not start and will close. The reason:"), QStringLiteral("OK")};
}

} // namespace

QCoro::Task<> ShellStartup::reportFailure(std::exception_ptr failure)
{
    co_await AppStartup::reportFailure(failure);
    const QString reason = exceptionText(failure);
    NetworkDebugLogStore::instance().logError(reason, QStringLiteral("start-up failed"), QString(),
                                              QStringLiteral("UI"));
    // A process with no application of windows can show nothing: the logs
    // say it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        co_return;
    // No window to stand over: the box is a window of its own. The reason is
    // shown as given.
    const StartupFailureTexts texts = startupFailureTexts();
    auto* box = new QMessageBox;
    box->setObjectName(QStringLiteral("startupFailedDialog"));
    box->setIcon(QMessageBox::Critical);
    box->setWindowTitle(texts.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(texts.message + QStringLiteral("\n\n") + reason);
    box->addButton(texts.button, QMessageBox::AcceptRole);
    co_await KitDialogRunner::run(box);
}
