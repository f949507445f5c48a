#pragma once

#include "app/service_locator.h"

#include <QString>

// Fills the registry with every service-facing object of the process, each
// built lazily on its first lookup. Returns at once when the registry is
// already complete, so calling it again changes nothing.
void setupLocator();

// Where "baseClient" connects: the build's service host unless an endpoint
// ("host:port") and an extra trusted CA certificate file are set before the
// client is first built (local runs against the test service, tests).
struct ServiceEndpoint {
    QString target;
    QString caFile;
};
void setServiceEndpoint(const ServiceEndpoint& endpoint);
const ServiceEndpoint& serviceEndpoint();

// Instance names of the two service clients.
namespace LocatorNames {
inline const QString baseClient = QStringLiteral("baseClient");
inline const QString authorizedClient = QStringLiteral("authorizedClient");
} // namespace LocatorNames
