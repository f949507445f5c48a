/*
 * Turns failures, translation keys, catalog events and ready texts into a ResolvedAppMessage, logs
 * it and hands it to the sink. The show methods lead to showResolved, which adds a way to remake
 * the text, compares the message's scope with the scope of the moment, writes both logs and then
 * calls the sink. A failure of a call whose sign-in has ended is turned away before that. The
 * sink, the scope reader and the scope messages are said within are state of the one instance, so
 * what is set there holds for messages from anywhere in the program.
 */
#include "core/messages/app_tooltip_notifier.h"

#include "core/errors/call_scope_ended_exception.h"
#include "core/errors/exception_text.h"
#include "core/logs/log_redaction.h"
#include "core/logs/network_debug_log_store.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"

#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcAppTooltip, "AppTooltip")

namespace {

// A message that is exactly the text of its key (a translation, an error or
// an event of the catalogs) is made again from that key after a change of
// language.
ResolvedAppMessage withRetranslation(ResolvedAppMessage message) {
    // A callback the caller set is kept, and without a key there is nothing to look up again.
    if (message.retranslate || !message.key || message.key->isEmpty())
        return message;
    const QString key = *message.key;
    const AppMessageCatalog &catalog = AppMessageCatalog::instance();
    // Having a key is not enough, since the text may hold data as well. If the key translates to
    // "Saved", a message "Saved" gets the callback, while "Saved 3 rows" under the same key gets
    // none here and keeps its words.
    if (Translator::has(key) && Translator::translate(key) == message.text) {
        // The language code is ignored: Translator answers in its current language, so the switch
        // has to be made there before this is called.
        message.retranslate = [key](const QString &) { return Translator::translate(key); };
    } else if (catalog.textByErrorKey(key) == message.text) {
        // Captured as the fallback for a catalog that has no text under the key when the message
        // is made again.
        const QString shown = message.text;
        message.retranslate = [key, shown](const QString &) {
            return AppMessageCatalog::instance().textByErrorKey(key).value_or(shown);
        };
    } else if (const auto event = catalog.eventByKey(key); event && event->text == message.text) {
        const QString shown = message.text;
        message.retranslate = [key, shown](const QString &) {
            const auto again = AppMessageCatalog::instance().eventByKey(key);
            return again ? again->text : shown;
        };
    }
    return message;
}

// The message of a flow shown while the user stands in another workspace:
// its text says which one it concerns, in the language of the moment.
ResolvedAppMessage namingWorkspace(ResolvedAppMessage message, const QString &workspace)
{
    // The workspace is captured by value because this closure lives on in the message's
    // retranslate after the function has returned.
    const auto named = [workspace](const QString &text) {
        return Translator::translate(TR_KEY("message_of_workspace"),
                                     {{QStringLiteral("workspace"), workspace}, {QStringLiteral("text"), text}});
    };
    // Taken before message.text is overwritten: remaking from the new text would name the
    // workspace twice.
    const QString given = message.text;
    message.text = named(given);
    if (message.retranslate) {
        // The capture copies the old callback before the assignment replaces it, so a change of
        // language remakes the inner text first and then the sentence around it.
        message.retranslate = [named, inner = message.retranslate](const QString &languageCode) {
            return named(inner(languageCode));
        };
    } else {
        // The given text cannot be translated, but the sentence naming the workspace still follows
        // the language.
        message.retranslate = [named, given](const QString &) { return named(given); };
    }
    return message;
}

} // namespace

AppTooltipNotifier &AppTooltipNotifier::instance() {
    static AppTooltipNotifier notifier;
    return notifier;
}

void AppTooltipNotifier::setSink(AppMessageSink *sink) {
    _sink = sink;
}

// The comparison protects a newer host: after setSink(B), a late clearSink(A) leaves B in place.
void AppTooltipNotifier::clearSink(AppMessageSink *sink) {
    if (_sink == sink)
        _sink = nullptr;
}

void AppTooltipNotifier::setScopeReader(std::function<AppMessageScope()> read) {
    _readScope = std::move(read);
}

// None without a reader; showResolved then shows the message and dropMessagesOfEndedSignIns does
// nothing.
std::optional<AppMessageScope> AppTooltipNotifier::scopeNow() const {
    return _readScope ? std::optional<AppMessageScope>(_readScope()) : std::nullopt;
}

// Giving back the replaced scope lets the caller restore it afterwards, so that scopes can nest.
std::optional<AppMessageScope> AppTooltipNotifier::exchangeSaidWithin(std::optional<AppMessageScope> scope) {
    return std::exchange(_saidWithin, std::move(scope));
}

void AppTooltipNotifier::dropMessagesOfEndedSignIns() {
    const std::optional<AppMessageScope> now = scopeNow();
    if (!_sink || !now)
        return;
    // Only the sign-in is compared, not the workspace. With sign-in 5 now, a held message of
    // sign-in 4 is dropped, while one of sign-in 5 or one without a scope stays.
    const quint64 signIn = now->signIn;
    try {
        _sink->dropMessages(
            [signIn](const ResolvedAppMessage &message) { return message.scope && message.scope->signIn != signIn; });
    } catch (...) {
        qCWarning(lcAppTooltip) << "The messages of an ended sign-in could not be dropped";
    }
}

void AppTooltipNotifier::showResolved(const ResolvedAppMessage &resolved) {
    try {
        // This has to come before namingWorkspace, because it recognises the text by comparing it
        // with what the key gives, and a text that names a workspace no longer matches.
        ResolvedAppMessage message = withRetranslation(resolved);
        const std::optional<AppMessageScope> now = scopeNow();
        // The message's own scope wins, then the one it is said within, then that of the moment.
        // It stays none when there is none of these.
        if (!message.scope)
            message.scope = _saidWithin ? _saidWithin : now;
        // With a scope missing on either side there is nothing to compare, and the message is
        // shown.
        const AppMessageScope::Reach reach =
            message.scope && now ? message.scope->reach(*now) : AppMessageScope::Reach::shown;
        if (reach == AppMessageScope::Reach::shownNamingWorkspace) {
            // Copied out because the message is moved in the next statement: a reference to its
            // scope's name would be read after the move.
            const QString workspace = message.scope->workspaceName;
            message = namingWorkspace(std::move(message), workspace);
        }

        const QString title = Translator::translate(appMessageStatusTitleKey(message.status));
        const QString status = appMessageStatusName(message.status).toUpper();
        const bool shown = reach != AppMessageScope::Reach::notShown;
        // A message nobody may see now stays in the support log.
        const QString notShown = shown ? QString() : QStringLiteral(" (not shown: its sign-in or workspace has ended)");
        qCDebug(lcAppTooltip).noquote() << LogRedaction::redactText(
            QStringLiteral("SNACKBAR [") + status + QStringLiteral("] key=") +
            message.key.value_or(QStringLiteral("no_key")) + QStringLiteral("  text=\"") + message.text +
            QLatin1Char('"') + notShown);
        // Written whether the message is shown or not. A message without a key reads "null" here
        // and "no_key" in the developer log.
        NetworkDebugLogStore::instance().logUiMessage(
            QStringLiteral("snackbar"), snackbarDetail,
            QLatin1Char('[') + status + QStringLiteral("] ") + message.key.value_or(QStringLiteral("null")) +
                QStringLiteral(": ") + message.text + notShown);
        // The sink comes last, so a sink that throws still leaves both log entries behind.
        if (_sink && shown)
            _sink->showAppMessage(title, message);
    } catch (...) {
        qCWarning(lcAppTooltip) << "A message could not be shown";
    }
}

// Rethrows the pointer to get the type back: a std::exception goes to the other overload, which
// holds the check for an ended sign-in. A null pointer or a thrown object of another type falls
// through to the resolver.
void AppTooltipNotifier::showErrorFromException(std::exception_ptr error, const QString &fallbackKey) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        showErrorFromException(e, fallbackKey);
        return;
    } catch (...) {
    }
    showResolved(AppMessageResolver::instance().resolveError(error, fallbackKey));
}

void AppTooltipNotifier::showErrorFromException(const std::exception &error, const QString &fallbackKey) {
    // A call of a sign-in that has ended failed: whoever is there now did not
    // ask for it, and another user must not learn of it.
    if (const auto *ended = dynamic_cast<const CallScopeEndedException *>(&error);
        ended && ended->ended == CallScopeEndedException::Ended::signIn) {
        // Only an ended sign-in is held back; a CallScopeEndedException with another `ended` value
        // is resolved and shown as other errors are. The log line gives no detail of the failure.
        qCInfo(lcAppTooltip) << "a call of a sign-in that has ended failed; not shown";
        return;
    }
    showResolved(AppMessageResolver::instance().resolveError(error, fallbackKey));
}

void AppTooltipNotifier::showKey(AppMessageStatus status, const QString &key) {
    ResolvedAppMessage message{status, Translator::translate(key), key};
    // Set here because withRetranslation would add it only for a key the translator or a catalog
    // knows.
    message.retranslate = [key](const QString &) { return Translator::translate(key); };
    showResolved(message);
}

// Calls `make` at once for the first text and keeps a copy of it for later languages, so whatever
// `make` captures has to stay valid as long as the message may be shown or held.
void AppTooltipNotifier::showMade(AppMessageStatus status, std::function<QString()> make,
                                  const std::optional<QString> &key, bool keptUntilClosed) {
    // Calling an empty std::function would throw, so nothing is shown for one.
    if (!make)
        return;
    try {
        ResolvedAppMessage message{status, make(), key, keptUntilClosed};
        message.retranslate = [make](const QString &) { return make(); };
        showResolved(message);
    } catch (...) {
        qCWarning(lcAppTooltip) << "A message could not be made";
    }
}

void AppTooltipNotifier::showErrorText(const QString &text) {
    showResolved(ResolvedAppMessage{AppMessageStatus::error, text, std::nullopt});
}

void AppTooltipNotifier::showEscapedException(std::exception_ptr error, const QString &where) {
    // Logging has a try of its own, so that a failure in it still lets the user be told below.
    try {
        const QString what = exceptionText(error);
        qCCritical(lcAppTooltip).noquote() << LogRedaction::redactText(QStringLiteral("exception escaped from ") + where +
                                                                       QStringLiteral(": ") + what);
        NetworkDebugLogStore::instance().logError(what, QStringLiteral("uncaught exception"), where,
                                                  QStringLiteral("UI"));
    } catch (...) {
        qCWarning(lcAppTooltip) << "An escaped exception could not be logged";
    }
    // This may show nothing, when the sign-in of the failed call has ended; the log entries above
    // are written in that case too.
    showErrorFromException(error);
}

void AppTooltipNotifier::showEvent(const QString &key) {
    // Without a message from the resolver the event is neither shown nor logged here.
    if (const auto message = AppMessageResolver::instance().resolveEvent(key))
        showResolved(*message);
}
