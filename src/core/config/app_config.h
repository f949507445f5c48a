#pragma once

#include <QString>

// Values fixed in the program.
class AppConfig {
public:
    // The client's version ("1.8.0").
    static QString appVersion();
    // The client platform reported to the service and in support archives.
    static QString appPlatform();
    // The version sent with notification queries and push registration:
    // trimmed and cut before a build suffix ("+..."); empty when blank.
    static QString appNotificationVersion();
    static QString notificationVersionOf(const QString &version);
    static QString appNotificationPlatform();
};
