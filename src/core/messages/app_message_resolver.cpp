/*
 * Picks a text, a status and a key for a caught exception or an event key. Errors are told apart
 * by type: calls to the service go through resolveApiException(), refusals through the translator,
 * and the rest become a catalog key for resolveClientKey(). Most results also carry a
 * `retranslate` function that finds the text again after a change of language; it captures its
 * data by value, since the exception is gone by then. Catalog texts come from AppMessageCatalog in
 * its current language, so that catalog must have finished loading the new language before
 * `retranslate` is called.
 */
#include "core/messages/app_message_resolver.h"

#include "core/logs/log_redaction.h"
#include "core/logs/network_debug_log_store.h"
#include "core/errors/platform_exception.h"
#include "core/errors/platform_file_read_exception.h"
#include "core/errors/refusal_exception.h"
#include "core/errors/log_api_exception.h"
#include "core/errors/or_null.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"

#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcAppMsg, "AppMsg")

namespace {

// Keeps apart a list that was not given, "null", and an empty one, "[]".
QString textsOrNull(const std::optional<QList<AppErrorText>> &texts) {
    if (!texts)
        return QStringLiteral("null");
    QStringList parts;
    for (const AppErrorText &t : *texts)
        parts << t.toString();
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

ApiException defaultGrpcConversion(const GrpcCallError &e) {
    // A call without a message gives an empty text, not a missing one.
    return ApiException(0, std::nullopt, e.code, e.message.value_or(QString()));
}

} // namespace

AppMessageResolver &AppMessageResolver::instance() {
    static AppMessageResolver resolver;
    return resolver;
}

// Setting an empty function brings back defaultGrpcConversion().
void AppMessageResolver::setGrpcErrorConverter(std::function<ApiException(const GrpcCallError &)> converter) {
    _grpcConverter = std::move(converter);
}

// Matches exact codes, not ranges: 11002 is a warning, 11003 is not. resolveApiException() adds
// two HTTP statuses to these.
bool AppMessageResolver::isWarnCode(int code) {
    switch (code) {
    case 11000:
    case 11001:
    case 11002:
    case 20007:
    case 40000:
    case 40001:
    case 40002:
    case 50000:
    case 70000:
    case 70001:
        return true;
    default:
        return false;
    }
}

QString AppMessageResolver::fallbackText(const QString &key) const {
    const AppMessageCatalog &catalog = AppMessageCatalog::instance();
    if (const auto text = catalog.textByErrorKey(key))
        return *text;
    // Before the first load the catalog is empty, so both lookups miss and the fixed sentence is
    // returned.
    if (const auto text = catalog.textByErrorKey(unknownErrorKey))
        return *text;
    return lastResortText;
}

ResolvedAppMessage AppMessageResolver::resolveError(std::exception_ptr error, const QString &fallbackKey) {
    // Rethrowing a null pointer is not allowed, so it is answered here with the fallback key.
    if (!error)
        return resolveClientKey(fallbackKey, unknownErrorKey, nullptr, nullptr);
    try {
        // Rethrowing is the way to reach the object behind the pointer. Anything not derived from
        // std::exception ends in the last handler, where it has no type or text to use.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return resolveError(e, fallbackKey);
    } catch (...) {
        return resolveClientKey(fallbackKey, unknownErrorKey, nullptr, nullptr);
    }
}

// The first type that matches decides, so the order of the checks matters for a class that derives
// from another one tested here. The try block keeps failures of the resolving itself, such as a
// throwing converter, from reaching the caller.
ResolvedAppMessage AppMessageResolver::resolveError(const std::exception &error, const QString &fallbackKey) {
    try {
        if (dynamic_cast<const PlatformFileReadException *>(&error)) {
            // A key chosen by the caller wins over the general file error; only the default one is
            // replaced.
            const QString key =
                fallbackKey == unknownErrorKey ? ERR_KEY("common.file_access_error") : fallbackKey;
            return resolveClientKey(key, fallbackKey, &error, nullptr);
        }
        if (const auto *grpc = dynamic_cast<const GrpcCallError *>(&error)) {
            const ApiException api = _grpcConverter ? _grpcConverter(*grpc) : defaultGrpcConversion(*grpc);
            return resolveApiException(api, fallbackKey);
        }
        if (const auto *api = dynamic_cast<const ApiException *>(&error))
            return resolveApiException(*api, fallbackKey);
        if (const auto *refusal = dynamic_cast<const RefusalException *>(&error)) {
            // Copied because the lambda below outlives the exception.
            const QString key = refusal->key;
            ResolvedAppMessage resolved{AppMessageStatus::error, Translator::translate(key), key};
            logResolution(QStringLiteral("REFUSAL"), key, resolved.text, &error, nullptr);
            resolved.retranslate = [key](const QString &) { return Translator::translate(key); };
            return resolved;
        }
        if (const auto *platform = dynamic_cast<const PlatformException *>(&error)) {
            QString key;
            // These codes name a precise cause and override even a key chosen by the caller. Other
            // codes do so only when the caller left the default.
            if (platform->code == QLatin1String("picker_failed") || platform->code == QLatin1String("already_active"))
                key = ERR_KEY("documents.picker.failed");
            else if (platform->code == QLatin1String("not_configured"))
                key = ERR_KEY("auth.oauth.android_not_configured");
            else
                key = fallbackKey == unknownErrorKey ? ERR_KEY("common.platform_error") : fallbackKey;
            return resolveClientKey(key, fallbackKey, &error, nullptr);
        }
        return resolveClientKey(fallbackKey, unknownErrorKey, &error, nullptr);
    } catch (...) {
        // Uses neither catalog nor log, as either may be what threw. There is no `retranslate`, so
        // this text stays in its one language.
        return ResolvedAppMessage{AppMessageStatus::error, lastResortText, fallbackKey};
    }
}

ResolvedAppMessage AppMessageResolver::resolveApiException(const ApiException &e, const QString &fallbackKey) {
    logApiException(e, std::nullopt, QStringLiteral("AppMsg"));
    // Code 20013 replaces the caller's fallback, but the service's own words still come first when
    // it sent some.
    const QString effectiveFallback =
        e.code == 20013 ? ERR_KEY("auth.oauth.email_required") : fallbackKey;
    // Tests whether a code is present, not its value: a code of 0 goes on as "server.0". Without a
    // code the service's message is not shown; the client key decides, then the fallback.
    if (!e.code) {
        const QString clientKey = e.clientKey && !e.clientKey->isEmpty() ? *e.clientKey : effectiveFallback;
        return resolveClientKey(clientKey, effectiveFallback, &e, &e);
    }
    // A message of spaces alone counts as none.
    const bool serviceWords = !e.message.trimmed().isEmpty();
    const QString text = serviceWords ? e.message : fallbackText(effectiveFallback);
    // HTTP 402 and 429 give a warning whatever the application code.
    const bool warn = isWarnCode(*e.code) || e.httpStatus == 402 || e.httpStatus == 429;
    const QString key = QStringLiteral("server.") + QString::number(*e.code);
    logResolution(QStringLiteral("SERVER"), key, text, &e, &e);
    ResolvedAppMessage resolved{warn ? AppMessageStatus::warn : AppMessageStatus::error, text, key};
    // Fallback text is looked up again in the catalog. Service words in one language only get no
    // `retranslate`, as there is nothing to change them to.
    if (!serviceWords) {
        resolved.retranslate = [effectiveFallback](const QString &) {
            return AppMessageResolver::instance().fallbackText(effectiveFallback);
        };
    } else if (e.texts && !e.texts->isEmpty()) {
        // The service sent its words in several languages: the one asked for
        // when there is one, else the words shown.
        resolved.retranslate = [texts = *e.texts, text](const QString &code) {
            for (const AppErrorText &t : texts) {
                // Locales must match whole, ignoring case: "EN" finds "en", but "en-US" does not.
                // A blank text is passed over and the search goes on.
                if (t.locale.compare(code, Qt::CaseInsensitive) == 0 && !t.text.trimmed().isEmpty())
                    return t.text;
            }
            return text;
        };
    }
    return resolved;
}

// The result keeps `clientKey` as its key even when the text came from the fallback, so the log
// shows which entry was asked for.
ResolvedAppMessage AppMessageResolver::resolveClientKey(const QString &clientKey, const QString &fallbackKey,
                                                        const std::exception *error, const ApiException *api) {
    const QString text = AppMessageCatalog::instance().textByErrorKey(clientKey).value_or(fallbackText(fallbackKey));
    logResolution(QStringLiteral("CLIENT"), clientKey, text, error, api);
    ResolvedAppMessage resolved{AppMessageStatus::error, text, clientKey};
    // The language code is ignored because the catalog already holds the current language. Both
    // lookups run again, so a key missing in one load can be found in the next.
    resolved.retranslate = [clientKey, fallbackKey](const QString &) {
        return AppMessageCatalog::instance().textByErrorKey(clientKey).value_or(
            AppMessageResolver::instance().fallbackText(fallbackKey));
    };
    return resolved;
}

void AppMessageResolver::logResolution(const QString &source, const QString &rule, const QString &text,
                                       const std::exception *error, const ApiException *api) const {
    qCDebug(lcAppMsg).noquote() << LogRedaction::redactText(QLatin1Char('[') + source + QStringLiteral("] ") +
                                                            rule + QStringLiteral("  →  ") + text);
    QString detail = QStringLiteral("rule:      ") + rule + QStringLiteral("  [") + source + QStringLiteral("]\n") +
                     QStringLiteral("display:   ") + text + QLatin1Char('\n');
    // With an ApiException its fields are listed; otherwise what() is the only detail, and a null
    // `error` is written as unknown.
    if (api) {
        detail += QStringLiteral("code:      ") + orNull(api->code) + QLatin1Char('\n') +
                  QStringLiteral("http:      ") + QString::number(api->httpStatus) + QLatin1Char('\n') +
                  QStringLiteral("grpc:      ") + orNull(api->grpcCode) + QLatin1Char('\n') +
                  QStringLiteral("clientKey: ") + orNull(api->clientKey) + QLatin1Char('\n') +
                  QStringLiteral("detail:    ") + orNull(api->detail) + QLatin1Char('\n') +
                  QStringLiteral("messages:  ") + textsOrNull(api->texts) + QLatin1Char('\n');
    } else {
        const QString raw = error ? QString::fromUtf8(error->what()) : QStringLiteral("unknown error");
        detail += QStringLiteral("raw:       ") + raw + QLatin1Char('\n');
    }
    NetworkDebugLogStore::instance().logUiMessage(QStringLiteral("resolveError"), detail,
                                                  QLatin1Char('[') + source + QStringLiteral("] ") + rule);
}

// None means that nothing is to be shown, either because the key is unknown or because the event
// is hidden. Nothing is logged here.
std::optional<ResolvedAppMessage> AppMessageResolver::resolveEvent(const QString &key) const {
    const std::optional<AppEventMessage> event = AppMessageCatalog::instance().eventByKey(key);
    if (!event || !event->view)
        return std::nullopt;
    ResolvedAppMessage resolved{event->stat, event->text, key};
    const QString shown = event->text;
    resolved.retranslate = [key, shown](const QString &) {
        const std::optional<AppEventMessage> again = AppMessageCatalog::instance().eventByKey(key);
        // If the key has gone from the reloaded catalog, the text already shown stays. The status
        // and `view` are not looked at again.
        return again ? again->text : shown;
    };
    return resolved;
}
