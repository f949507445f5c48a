#pragma once

#include "core/messages/app_message_resolver.h"
#include "core/messages/app_message_scope.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/resolved_app_message.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

// The one way to tell the user about a result or a failure: resolves it,
// logs it (developer log "AppTooltip" and the support log) and hands it to
// the window's snackbar host. None of its operations throws.
//
// A message said within a scope (AppMessageScopeGuard: the sign-in and the
// workspace of the flow that says it) is held against the scope of the
// moment: once its sign-in has ended it is only logged, and a flow's
// outcome that concerns another workspace than the one the user stands in
// names it (AppMessageScope::reach). A message said without one belongs to
// the sign-in of the moment.
class AppTooltipNotifier {
public:
    static AppTooltipNotifier &instance();

    void showResolved(const ResolvedAppMessage &message);
    // Call from a catch block: showErrorFromException(std::current_exception()).
    void showErrorFromException(std::exception_ptr error,
                                const QString &fallbackKey = AppMessageResolver::unknownErrorKey);
    void showErrorFromException(const std::exception &error,
                                const QString &fallbackKey = AppMessageResolver::unknownErrorKey);
    // A plain, already translated text shown as an error without a key: it
    // stays in its language after a change of language.
    void showErrorText(const QString &text);
    // The text of a translation key, shown with the status; it follows a
    // change of language.
    void showKey(AppMessageStatus status, const QString &key);
    // A text made of the program's texts (and data placed among them, such
    // as a count or the service's reasons) by `make`, shown with the status;
    // `make` is called again after a change of language, so the message
    // follows it. `key`, when given, names the message in the logs.
    void showMade(AppMessageStatus status, std::function<QString()> make,
                  const std::optional<QString> &key = std::nullopt, bool keptUntilClosed = false);
    // A failure nothing caught on its way out of an event handler, a slot
    // or a task left to run on its own: written to the support log with
    // where it escaped (`where`), then shown as showErrorFromException does
    // (the general failure text for anything but a service error).
    void showEscapedException(std::exception_ptr error, const QString &where);
    // Shows the event's message when the catalog marks it to be shown.
    void showEvent(const QString &key);

    // The snackbar host; not owned. A host that goes away calls clearSink
    // with itself. Without a host messages are only logged.
    void setSink(AppMessageSink *sink);
    void clearSink(AppMessageSink *sink);
    AppMessageSink *sink() const { return _sink; }

    // Reads the sign-in and the workspace of the moment; without it every
    // message is shown.
    void setScopeReader(std::function<AppMessageScope()> read);
    // The sign-in has changed: the host drops what it shows or holds of a
    // sign-in that has ended.
    void dropMessagesOfEndedSignIns();

    static inline const QString snackbarDetail = QStringLiteral("UI popup. Server body is in the preceding RES.");

private:
    friend class AppMessageScopeGuard;

    AppTooltipNotifier() = default;

    // Sets the scope messages are said within (none: the moment's) and
    // gives the one it replaces.
    std::optional<AppMessageScope> exchangeSaidWithin(std::optional<AppMessageScope> scope);
    std::optional<AppMessageScope> scopeNow() const;

    AppMessageSink *_sink = nullptr;
    std::function<AppMessageScope()> _readScope;
    std::optional<AppMessageScope> _saidWithin;
};
