#pragma once

#include <QString>

// The INNs of the two organisations in the test service's outside registry.
inline const QString kNorth = QStringLiteral("7701234567");
inline const QString kBaltic = QStringLiteral("7809876543");
