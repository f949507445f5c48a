#include "app/push_registration_service.h"

#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/config/app_config.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <array>
#include <exception>
#include <utility>

Q_LOGGING_CATEGORY(lcPushRegistration, "morlan.notifications.push")

PushRegistrationService &PushRegistrationService::instance()
{
    static PushRegistrationService service;
    return service;
}

void PushRegistrationService::setUseCasesProvider(std::function<std::shared_ptr<NotificationsUseCases>()> provider)
{
    _useCases = std::move(provider);
}

void PushRegistrationService::setSignedInProvider(std::function<bool()> provider)
{
    _signedIn = std::move(provider);
}

void PushRegistrationService::setLanguageProvider(std::function<QString()> provider)
{
    _language = std::move(provider);
}

std::shared_ptr<NotificationsUseCases> PushRegistrationService::useCases() const
{
    if (_useCases)
        return _useCases();
    auto &registry = getIt();
    if (!registry.isRegistered<NotificationsUseCases>())
        return {};
    return registry.getShared<NotificationsUseCases>();
}

bool PushRegistrationService::signedIn() const
{
    return _signedIn ? _signedIn() : AuthService::instance().isSignedIn();
}

QString PushRegistrationService::uiLanguage() const
{
    return _language ? _language() : ThemeCustomizer::instance().language.code();
}

QString PushRegistrationService::pushLanguage(const QString &uiLanguageCode)
{
    return uiLanguageCode.trimmed().toLower() == QLatin1String("ru") ? QStringLiteral("ru") : QStringLiteral("en");
}

QCoro::Task<QString> PushRegistrationService::desktopInstallEndpoint(QString platform)
{
    if (!LocalStorage::isInitialized())
        throw LocalStorageException();
    const std::optional<QString> stored = LocalStorage::getDesktopPushInstallId();
    if (stored && !stored->isEmpty())
        co_return *stored;
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray bytes(reinterpret_cast<const char *>(words.data()), sizeof(words));
    const QString id = QStringLiteral("desktop:") + platform + QLatin1Char(':') + QString::fromLatin1(bytes.toHex());
    co_await LocalStorage::setDesktopPushInstallId(id);
    co_return id;
}

QCoro::Task<void> PushRegistrationService::bindSession()
{
    _pushActive = false;
    auto cases = useCases();
    if (!cases)
        co_return;
    co_await bindDesktopPresence(std::move(cases));
}

QCoro::Task<void> PushRegistrationService::refreshLanguage()
{
    if (!signedIn())
        co_return;
    auto cases = useCases();
    if (!cases)
        co_return;
    co_await bindDesktopPresence(std::move(cases));
}

QCoro::Task<void> PushRegistrationService::bindDesktopPresence(std::shared_ptr<NotificationsUseCases> cases)
{
    const QString platform = AppConfig::appNotificationPlatform();
    if (platform.isEmpty())
        co_return;
    const quint64 generation = _generation;
    QString endpoint;
    try {
        endpoint = co_await desktopInstallEndpoint(platform);
        co_await cases->registerPushDevice(endpoint, pushLanguage(uiLanguage()), platform,
                                           AppConfig::appNotificationVersion());
    } catch (const std::exception &e) {
        qCDebug(lcPushRegistration) << "PushRegistrationService.bind desktop failed:" << e.what();
        co_return;
    }
    if (generation != _generation) {
        // The session ended while the registration was on its way: take it
        // back rather than leave the device listed for a signed-out user.
        try {
            co_await cases->unregisterPushDevice(endpoint);
        } catch (const std::exception &) {
        }
        co_return;
    }
    _endpoint = endpoint;
}

QCoro::Task<void> PushRegistrationService::clearSession()
{
    ++_generation;
    _pushActive = false;
    const std::optional<QString> endpoint = std::exchange(_endpoint, std::nullopt);
    if (!endpoint || endpoint->isEmpty())
        co_return;
    auto cases = useCases();
    if (!cases)
        co_return;
    try {
        co_await cases->unregisterPushDevice(*endpoint);
    } catch (const std::exception &e) {
        qCDebug(lcPushRegistration) << "device not unregistered:" << e.what();
    }
}

#include "moc_push_registration_service.cpp"
