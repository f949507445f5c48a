#pragma once

#include <QString>

#include <exception>

// The text shown under a field for a failed request: what the message
// resolver makes of a service failure with the fallback key, or the
// catalog text of the fallback key for anything else.
QString authErrorMessage(std::exception_ptr failure, const QString &fallbackKey);
