#pragma once

#include <functional>
#include <memory>

// The periodic timer of a live issue card. Tests put a clock they advance
// by hand in its place.
class IssuePollTimer {
public:
    virtual ~IssuePollTimer() = default;
    // Restarts the timer: `onTick` runs every `intervalMs` until stopped.
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // The running period; 0 when stopped.
    virtual int interval() const = 0;

    // A timer on the event loop.
    static std::unique_ptr<IssuePollTimer> create();
};
