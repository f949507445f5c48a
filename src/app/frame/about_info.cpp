/*
 * Pairs the client's version with the one the server reports in its health check. A missing check,
 * a thrown error and a blank version end alike, with the "unavailable" text, so a failed check
 * does not fail the load.
 */
#include "app/frame/about_info.h"

#include "core/config/app_config.h"
#include "core/i18n/text_keys.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcAbout, "morlan.about")

QCoro::Task<AboutInfo> AboutInfo::load(std::function<QCoro::Task<HealthStatus>()> health,
                                       std::function<QString(const QString&)> translate)
{
    AboutInfo info;
    info.client = AppConfig::appVersion();
    QString server;
    try {
        if (health) {
            const HealthStatus status = co_await health();
            server = status.version.trimmed();
        }
    } catch (const std::exception& e) {
        qCDebug(lcAbout) << "health check failed:" << e.what();
        server.clear();
    } catch (...) {
        server.clear();
    }
    const QString unavailable = TR_KEY("unavailable");
    // Without a translate function the untranslated key is shown.
    info.server = server.isEmpty() ? (translate ? translate(unavailable) : unavailable) : server;
    co_return info;
}
