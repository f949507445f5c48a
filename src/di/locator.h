#pragma once

#include "di/service_locator.h"

#include <QString>

// The process-wide registry instance.
ServiceLocator& getIt();

// Fills the registry with every service-facing object of the process, each
// built lazily on its first lookup. Returns at once when the registry is
// already complete, so calling it again changes nothing.
void setupLocator();

// Instance names of the two service clients.
namespace LocatorNames {
inline const QString baseClient = QStringLiteral("baseClient");
inline const QString authorizedClient = QStringLiteral("authorizedClient");
} // namespace LocatorNames
