#pragma once

#include <functional>

class QObject;

// An action run once after the events being handled, however often it is
// asked for until then (asked for while it runs, it runs once more). Kept
// as a member of `context`: the action is dropped with it.
class KitDeferredCall
{
public:
    KitDeferredCall(QObject* context, std::function<void()> action);

    void request();

private:
    QObject* _context;
    std::function<void()> _action;
    bool _pending = false;
};
