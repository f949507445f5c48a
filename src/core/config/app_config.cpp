/*
 * Supplies the fixed version and platform strings and derives the notification values from them.
 */
#include "core/config/app_config.h"

QString AppConfig::appVersion() {
    return QStringLiteral(MORLAN_APP_VERSION);
}

QString AppConfig::appPlatform() {
    return QStringLiteral("windows");
}

QString AppConfig::notificationVersionOf(const QString &version) {
    const QString trimmed = version.trimmed();
    // The first "+" ends the version: " 1.8.0+45 " gives "1.8.0".
    const qsizetype plus = trimmed.indexOf(QLatin1Char('+'));
    return plus < 0 ? trimmed : trimmed.left(plus);
}

QString AppConfig::appNotificationVersion() {
    return notificationVersionOf(appVersion());
}

QString AppConfig::appNotificationPlatform() {
    return appPlatform();
}
