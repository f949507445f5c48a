#pragma once

#include "core/errors/api_exception.h"

#include <QString>

#include <optional>

// "gRPC UserService.GetCurrentUser code=20003 http=401 grpc=16 clientKey=null message=…"
QString apiExceptionLogLine(const ApiException &e, const std::optional<QString> &method = std::nullopt,
                            const std::optional<QString> &transport = std::nullopt);

// Writes that line to the developer log (debug output) under the log name `name`.
void logApiException(const ApiException &e, const std::optional<QString> &method = std::nullopt,
                     const QString &name = QStringLiteral("AppError"),
                     const std::optional<QString> &transport = std::nullopt);
