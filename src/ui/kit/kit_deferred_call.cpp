/*
 * Merges repeated requests into one zero-delay timer call.
 */
#include "ui/kit/kit_deferred_call.h"

#include <QTimer>

KitDeferredCall::KitDeferredCall(QObject* context, std::function<void()> action)
    : _context(context)
    , _action(std::move(action))
{
}

void KitDeferredCall::request()
{
    if (_pending) {
        return;
    }
    _pending = true;
    QTimer::singleShot(0, _context, [this] {
        // Cleared before the action runs, so that a request made inside it is not swallowed.
        _pending = false;
        _action();
    });
}
