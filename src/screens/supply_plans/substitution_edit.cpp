/*
 * Sends the cancel of a replaced substitution and keeps its id in _oldStillActive for as long as
 * that cancel is still owed. Both retry and formClosed go through cancelOld, which checks the
 * binding, calls the service, tells the user the outcome and reloads the list. A service failure
 * is caught and comes back as false, not as an exception.
 */
#include "screens/supply_plans/substitution_edit.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "domain/supply_plans/ws_supply_plans_use_cases.h"
#include "ui/kit/kit_translate.h"

#include <exception>

SubstitutionEdit::SubstitutionEdit(std::shared_ptr<WsSupplyPlansUseCases> api, std::function<void()> reload)
    : _api(std::move(api))
    , _reload(std::move(reload))
{
}

QCoro::Task<bool> SubstitutionEdit::cancelOld(QString oldId)
{
    // Alive until the answer is told, whoever let go of it meanwhile.
    const std::shared_ptr<SubstitutionEdit> keep = shared_from_this();
    if (!_binding.holds()) {
        // The cancel would go to whatever workspace or user is current now.
        _oldStillActive = oldId;
        if (!_stopTold) {
            _stopTold = true;
            _binding.reportStop(TR_KEY("ws_substitution_left_workspace"), TR_KEY("ws_substitution_session_ended"));
        }
        co_return false;
    }
    // During the wait below, retry and formClosed read this flag and start no second cancel.
    _running = true;
    std::exception_ptr failure;
    try {
        co_await _api->cancelSubstitution(oldId);
    } catch (...) {
        // Kept until after the block, so that the flag falls and the list reloads on failure too.
        failure = std::current_exception();
    }
    _running = false;
    // Said to the user who saved, whatever became of the form.
    const AppMessageScopeGuard within(_binding.messages());
    AppTooltipNotifier& notifier = AppTooltipNotifier::instance();
    if (!failure) {
        _oldStillActive.reset();
        const QString key = TR_KEY("ws_substitution_updated");
        notifier.showResolved(ResolvedAppMessage{AppMessageStatus::info, kitTranslate(key), key});
    } else {
        _oldStillActive = oldId;
        // A closed form cannot try again, so the user is told that both are active instead of the
        // service's error.
        if (_formClosed) {
            const QString key = TR_KEY("ws_substitution_both_active");
            notifier.showResolved(ResolvedAppMessage{AppMessageStatus::error, kitTranslate(key), key});
        } else {
            notifier.showErrorFromException(failure, ERR_KEY("substitutions.cancel.failed"));
        }
    }
    if (_reload) {
        _reload();
    }
    co_return !failure;
}

QCoro::Task<bool> SubstitutionEdit::retry()
{
    // With nothing owed the answer is true. While the owed cancel is in flight it is false and
    // nothing more is sent.
    if (!_oldStillActive || _running) {
        co_return !_oldStillActive;
    }
    const QString oldId = *_oldStillActive;
    co_return co_await cancelOld(oldId);
}

void SubstitutionEdit::formClosed()
{
    _formClosed = true;
    // A cancel in flight reads _formClosed after its wait, so it needs no second one.
    if (_oldStillActive && !_running) {
        detachTask(cancelOld(*_oldStillActive));
    }
}
