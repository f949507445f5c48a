#include "core/messages/app_tooltip_notifier.h"

#include "core/logs/log_redaction.h"
#include "core/logs/network_debug_log_store.h"
#include "core/i18n/translator.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppTooltip, "AppTooltip")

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
            _sink->showAppMessage(title, message);
    } catch (...) {
        qCWarning(lcAppTooltip) << "A message could not be shown";
    }
}

void AppTooltipNotifier::showErrorFromException(std::exception_ptr error, const QString &fallbackKey) {
    showResolved(AppMessageResolver::instance().resolveError(error, fallbackKey));
}

void AppTooltipNotifier::showErrorFromException(const std::exception &error, const QString &fallbackKey) {
    showResolved(AppMessageResolver::instance().resolveError(error, fallbackKey));
}

void AppTooltipNotifier::showErrorText(const QString &text) {
    showResolved(ResolvedAppMessage{AppMessageStatus::error, text, std::nullopt});
}

void AppTooltipNotifier::showEscapedException(std::exception_ptr error, const QString &where) {
    try {
        QString what = QStringLiteral("unknown exception");
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception &e) {
            what = QString::fromUtf8(e.what());
        } catch (...) {
        }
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
