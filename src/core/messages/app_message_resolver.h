#pragma once

#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"
#include "core/i18n/text_keys.h"
#include "core/messages/resolved_app_message.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

// Turns any failure into a message for the user, and event keys into event
// messages, from the message catalog. Never fails. Each resolution of an
// error is written to the developer log ("AppMsg") and the support log.
class AppMessageResolver {
public:
    static inline const QString unknownErrorKey = ERR_KEY("common.unknown_error");
    static inline const QString lastResortText = QStringLiteral("Что-то пошло не так. Попробуйте позже.");

    static AppMessageResolver &instance();

    // `error` is what was caught (std::current_exception()).
    ResolvedAppMessage resolveError(std::exception_ptr error, const QString &fallbackKey = unknownErrorKey);
    ResolvedAppMessage resolveError(const std::exception &error, const QString &fallbackKey = unknownErrorKey);
    // The event's message when the catalog has it marked to be shown.
    std::optional<ResolvedAppMessage> resolveEvent(const QString &key) const;

    // The catalog text of `key`, else of "common.unknown_error", else the
    // fixed Russian sentence.
    QString fallbackText(const QString &key) const;

    // Application codes shown as warnings.
    static bool isWarnCode(int code);

    // How a failed gRPC call becomes an ApiException; the data layer installs
    // its converter at start-up. Without one, the call's code and message are
    // kept and the HTTP status is 0.
    void setGrpcErrorConverter(std::function<ApiException(const GrpcCallError &)> converter);

private:
    AppMessageResolver() = default;

    ResolvedAppMessage resolveApiException(const ApiException &e, const QString &fallbackKey);
    ResolvedAppMessage resolveClientKey(const QString &clientKey, const QString &fallbackKey,
                                        const std::exception *error, const ApiException *api);
    void logResolution(const QString &source, const QString &rule, const QString &text,
                       const std::exception *error, const ApiException *api) const;

    std::function<ApiException(const GrpcCallError &)> _grpcConverter;
};
