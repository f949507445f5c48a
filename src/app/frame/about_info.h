#pragma once

#include "domain/system/health_status.h"

#include <QCoroTask>
#include <QString>

#include <functional>

// The versions section of the About dialog.
struct AboutInfo {
    QString client; // AppConfig::appVersion()
    QString server;

    // Asks the service for its health; a blank version or any failure gives
    // the text of "unavailable". Never fails.
    static QCoro::Task<AboutInfo> load(std::function<QCoro::Task<HealthStatus>()> health,
                                       std::function<QString(const QString&)> translate);
};
