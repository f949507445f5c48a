#include "core/messages/app_tooltip_notifier.h"

#include "core/errors/call_scope_ended_exception.h"
#include "core/errors/exception_text.h"
#include "core/logs/log_redaction.h"
#include "core/logs/network_debug_log_store.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_catalog.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppTooltip, "AppTooltip")

namespace {

// A message that is exactly the text of its key (a translation, an error or
// an event of the catalogs) is made again from that key after a change of
// language.
ResolvedAppMessage withRetranslation(ResolvedAppMessage message) {
    if (message.retranslate || !message.key || message.key->isEmpty())
        return message;
    const QString key = *message.key;
    const AppMessageCatalog &catalog = AppMessageCatalog::instance();
    if (Translator::has(key) && Translator::translate(key) == message.text) {
        message.retranslate = [key](const QString &) { return Translator::translate(key); };
    } else if (catalog.textByErrorKey(key) == message.text) {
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

} // namespace

AppTooltipNotifier &AppTooltipNotifier::instance() {
    static AppTooltipNotifier notifier;
    return notifier;
}

void AppTooltipNotifier::setSink(AppMessageSink *sink) {
    _sink = sink;
}

void AppTooltipNotifier::clearSink(AppMessageSink *sink) {
    if (_sink == sink)
        _sink = nullptr;
}

void AppTooltipNotifier::showResolved(const ResolvedAppMessage &message) {
    try {
        const QString title = Translator::translate(appMessageStatusTitleKey(message.status));
        const QString status = appMessageStatusName(message.status).toUpper();
        qCDebug(lcAppTooltip).noquote() << LogRedaction::redactText(
            QStringLiteral("SNACKBAR [") + status + QStringLiteral("] key=") +
            message.key.value_or(QStringLiteral("no_key")) + QStringLiteral("  text=\"") + message.text +
            QLatin1Char('"'));
        NetworkDebugLogStore::instance().logUiMessage(
            QStringLiteral("snackbar"), snackbarDetail,
            QLatin1Char('[') + status + QStringLiteral("] ") + message.key.value_or(QStringLiteral("null")) +
                QStringLiteral(": ") + message.text);
        if (_sink)
            _sink->showAppMessage(title, withRetranslation(message));
    } catch (...) {
        qCWarning(lcAppTooltip) << "A message could not be shown";
    }
}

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
        qCInfo(lcAppTooltip) << "a call of a sign-in that has ended failed; not shown";
        return;
    }
    showResolved(AppMessageResolver::instance().resolveError(error, fallbackKey));
}

void AppTooltipNotifier::showKey(AppMessageStatus status, const QString &key) {
    ResolvedAppMessage message{status, Translator::translate(key), key};
    message.retranslate = [key](const QString &) { return Translator::translate(key); };
    showResolved(message);
}

void AppTooltipNotifier::showMade(AppMessageStatus status, std::function<QString()> make,
                                  const std::optional<QString> &key, bool keptUntilClosed) {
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
    try {
        const QString what = exceptionText(error);
        qCCritical(lcAppTooltip).noquote() << LogRedaction::redactText(QStringLiteral("exception escaped from ") + where +
                                                                       QStringLiteral(": ") + what);
        NetworkDebugLogStore::instance().logError(what, QStringLiteral("uncaught exception"), where,
                                                  QStringLiteral("UI"));
    } catch (...) {
        qCWarning(lcAppTooltip) << "An escaped exception could not be logged";
    }
    showErrorFromException(error);
}

void AppTooltipNotifier::showEvent(const QString &key) {
    if (const auto message = AppMessageResolver::instance().resolveEvent(key))
        showResolved(*message);
}
