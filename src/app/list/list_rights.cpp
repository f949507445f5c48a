/*
 * Answers whether an action is permitted through one rule, with allows() as the shared test behind
 * the reporting check() and the throwing require().
 */
#include "app/list/list_rights.h"

#include "core/errors/refusal_exception.h"
#include "core/messages/app_tooltip_notifier.h"

#include <utility>

ListRights::ListRights(Rule rule, QString refusalKey) : _rule(std::move(rule)), _refusalKey(std::move(refusalKey)) {}

ListRights ListRights::writeWhen(std::function<bool()> mayWrite, QString refusalKey)
{
    // The wrapped rule is never empty, so mayWrite must hold a callable. It is asked on each use
    // and ignores which action is meant.
    return ListRights([mayWrite = std::move(mayWrite)](Action) { return mayWrite(); }, std::move(refusalKey));
}

ListRights ListRights::readOnly(QString refusalKey)
{
    return ListRights([](Action) { return false; }, std::move(refusalKey));
}

bool ListRights::allows(Action action) const
{
    // A default-constructed object has no rule, which means everything is allowed.
    return !_rule || _rule(action);
}

bool ListRights::check(Action action) const
{
    if (allows(action)) {
        return true;
    }
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, _refusalKey);
    return false;
}

void ListRights::require(Action action) const
{
    if (!allows(action)) {
        throw RefusalException(_refusalKey);
    }
}
