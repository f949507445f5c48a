/*
 * Implements the poll timer on a QTimer, so ticks arrive through the event loop of the timer's
 * thread. One connection made at construction serves each start() and calls whichever callback is
 * stored at that moment.
 */
#include "screens/support/issue_poll_timer.h"

#include <QTimer>

namespace {

class QtIssuePollTimer final : public IssuePollTimer {
public:
    QtIssuePollTimer() { QObject::connect(&_timer, &QTimer::timeout, [this] {
            // A tick may stop or restart the timer: call a copy.
            const auto onTick = _onTick;
            if (onTick)
                onTick();
        }); }
    void start(int intervalMs, std::function<void()> onTick) override
    {
        _onTick = std::move(onTick);
        _timer.start(intervalMs);
    }
    void stop() override
    {
        _timer.stop();
        // Dropping the callback also releases whatever it had captured.
        _onTick = {};
    }
    bool isActive() const override { return _timer.isActive(); }
    int interval() const override { return _timer.isActive() ? _timer.interval() : 0; }

private:
    QTimer _timer;
    std::function<void()> _onTick;
};

} // namespace

std::unique_ptr<IssuePollTimer> IssuePollTimer::create()
{
    return std::make_unique<QtIssuePollTimer>();
}
