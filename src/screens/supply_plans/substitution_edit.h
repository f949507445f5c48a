#pragma once

#include "app/session/flow_binding.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class WsSupplyPlansUseCases;

// The last step of one edit of a substitution: the cancel of the
// substitution the edit replaces, once the new one is stored. It belongs to
// no window: the substitution form and the work in flight hold it, so it
// runs to its end after the form or the substitutions dialog has closed,
// and an edit never ends with both substitutions active without a word.
// While the form is open a failed cancel is the form's to show (its save
// tries again); once the form has closed, one more attempt is made, and
// what it comes to goes through the app-wide notifier. Its cancel is sent
// only in the workspace and the session the edit was opened in; once either
// has ended it says that both substitutions stay active.
class SubstitutionEdit : public std::enable_shared_from_this<SubstitutionEdit>
{
public:
    // `reload` shows the service's list again (in the dialog, while it is
    // there); it runs after every attempt.
    SubstitutionEdit(std::shared_ptr<WsSupplyPlansUseCases> api, std::function<void()> reload);

    // The replaced substitution while its cancel has failed.
    const std::optional<QString>& oldStillActive() const { return _oldStillActive; }
    bool running() const { return _running; }

    // Cancels the replaced substitution `oldId`; true when it is cancelled.
    QCoro::Task<bool> cancelOld(QString oldId);
    // Cancels again the substitution whose cancel failed.
    QCoro::Task<bool> retry();
    // The form has closed: a failed cancel gets its last attempt now (or
    // when the one in flight ends).
    void formClosed();

private:
    std::shared_ptr<WsSupplyPlansUseCases> _api;
    std::function<void()> _reload;
    std::optional<QString> _oldStillActive;
    // Where the edit was opened; the stop is told once.
    FlowBinding _binding = FlowBinding::current();
    bool _stopTold = false;
    bool _running = false;
    bool _formClosed = false;
};
