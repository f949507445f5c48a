#pragma once

#include <QtGlobal>

#include <functional>

// The wall clock as microseconds since the Unix epoch. Services that stamp
// or name things by time take one of these so tests can set the moment.
using AppClock = std::function<qint64()>;

// The system's current time in microseconds since the Unix epoch.
qint64 systemNowMicros();
