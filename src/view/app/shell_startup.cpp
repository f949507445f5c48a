/*
 * Provides the steps of application start for a caller to run in turn: application object,
 * storage, service locator, language, session, legal texts, style and main window. Steps that load
 * something are coroutines to be awaited. Loading translations, the session or the legal bundle
 * may fail without ending the start, because the handlers log or swallow the exception. The
 * application object must exist before the window is made, and initLanguage() must precede
 * changeLanguage().
 */
#include "view/app/shell_startup.h"

#include "data/clients/api_client.h"
#include "di/locator.h"
#include "domain/usecases/auth_use_cases.h"
#include "domain/usecases/info_use_cases.h"
#include "domain/usecases/user_use_cases.h"
#include "helpers/services/auth/auth_service.h"
#include "helpers/services/legal_bundle_cache.h"
#include "helpers/services/localizations/language.h"
#include "helpers/services/storage/local_storage.h"
#include "helpers/services/system_info_service.h"
#include "helpers/theme/app_fonts.h"
#include "helpers/theme/app_style.h"
#include "helpers/theme/theme_customizer.h"
#include "view/app/desktop_webview_title_bar.h"
#include "view/app/my_app.h"

#include <QApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStartup, "morlan.startup")

ShellStartup::ShellStartup(int& argc, char** argv)
    : _argc(argc)
    , _argv(argv)
{
}

ShellStartup::~ShellStartup() = default;

void ShellStartup::ensureInitialized()
{
    // QApplication keeps using argc and argv, so both must stay valid as long as it exists. An
    // application object created earlier is kept and just gets its names and version set.
    if (QCoreApplication::instance() == nullptr) {
        // Lives for the rest of the process.
        new QApplication(_argc, _argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Morlan"));
    QCoreApplication::setApplicationName(QStringLiteral("morlan-client"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.8.0"));
}

bool ShellStartup::consumeDesktopWebViewTitleBar(const QStringList& arguments)
{
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::consumeDesktopWebViewTitleBar(arguments);
}

QCoro::Task<> ShellStartup::initLocalStorage()
{
    co_await LocalStorage::init();
}

void ShellStartup::setupLocator()
{
    ::setupLocator();
}

QCoro::Task<> ShellStartup::initLanguage()
{
    const Language language = co_await Language::init();
    // Only records the choice; changeLanguage() reads this field to load the translations.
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
    co_await bootstrapSession();
}

QCoro::Task<> ShellStartup::bootstrapSession()
{
    auto& auth = AuthService::instance();
    // Becomes true only after the user is applied; the outer handlers set it back, which triggers
    // the clearing below.
    bool signedIn = false;
    try {
        ::setupLocator();
        const std::optional<AuthSession> session = co_await getIt().get<AuthUseCases>().bootstrap();
        if (session) {
            auth.applyUser(session->user);
            signedIn = true;
            // Guarded on its own so that a failed role list leaves the user signed in; the avatar
            // below is handled alike.
            try {
                SystemInfoService::instance().setAclList(co_await getIt().get<InfoUseCases>().getAclInfo());
            } catch (const std::exception& e) {
                qCInfo(lcStartup) << "role list not loaded:" << e.what();
            }
            if (session->user.hasAvatar()) {
                try {
                    const QByteArray bytes
                        = co_await getIt().get<UserUseCases>().downloadAvatar(session->user.avatarId, {});
                    if (!bytes.isEmpty()) {
                        auth.updateCurrentUserAvatarBytes(bytes);
                    }
                } catch (const std::exception& e) {
                    qCInfo(lcStartup) << "avatar not loaded:" << e.what();
                }
            }
        } else {
            auth.clearSession();
            SystemInfoService::instance().setAclList({});
        }
    } catch (const std::exception& e) {
        qCInfo(lcStartup) << "no session restored:" << e.what();
        signedIn = false;
    } catch (...) {
        // The inner handlers take only std::exception, so anything else thrown while loading roles
        // or the avatar lands here and ends as signed out.
        signedIn = false;
    }
    if (!signedIn) {
        auth.clearSession();
        SystemInfoService::instance().setAclList({});
    }
    try {
        // Written for both outcomes, so a true flag from an earlier run does not outlast a failed
        // restore.
        co_await LocalStorage::setLoggedInUser(signedIn);
    } catch (...) {
        qCInfo(lcStartup) << "signed-in flag not stored";
    }
}

QCoro::Task<> ShellStartup::fetchLegalBundle()
{
    // Any failure here is ignored: the cache then holds no bundle.
    try {
        auto client = getIt().getShared<ApiClient>(LocatorNames::baseClient);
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
    _root->resize(1280, 800);
    // Connected before show() so that the first paint cannot be missed. The lambda uses this
    // object, which must still exist when the signal fires.
    QObject::connect(_root, &MyApp::firstFramePainted, _root, [this] { onFirstFrame(); });
    _root->show();
}

void ShellStartup::onFirstFrame()
{
    cancelLinuxOsNotifications();
}
