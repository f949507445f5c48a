/*
 * Walks one snackbar at a time from Entering through Shown and Leaving back to Idle. enter begins
 * each of these three phases: it raises _generation, asks the scheduler for a timeout and emits
 * phaseChanged; onPhaseTimeout then picks the next phase. A timeout that carries an older
 * generation is ignored, so an early dismissal has no timer to cancel.
 */
#include "ui/kit/snackbar_queue.h"

#include <QPointer>
#include <QTimer>

#include <utility>

SnackbarQueue::SnackbarQueue(Scheduler scheduler, QObject* parent)
    : QObject(parent)
    , _scheduler(std::move(scheduler))
{
    if (!_scheduler) {
        _scheduler = [this](int ms, std::function<void()> callback) { QTimer::singleShot(ms, this, std::move(callback)); };
    }
}

void SnackbarQueue::enqueue(const QString& title, const ResolvedAppMessage& message)
{
    _waiting.append(Snackbar{title, message});
    if (_phase == Phase::Idle) {
        startNext();
    } else if ((_phase == Phase::Entering || _phase == Phase::Shown) && _current->message.keptUntilClosed) {
        // A kept message has no timeout once Shown, so the newcomer has to push it out here.
        _comesBack = true;
        enter(Phase::Leaving, animationMs);
    }
}

void SnackbarQueue::dismiss()
{
    if (_phase == Phase::Entering || _phase == Phase::Shown) {
        _comesBack = false;
        enter(Phase::Leaving, animationMs);
    }
}

void SnackbarQueue::removeIf(const std::function<bool(const Snackbar&)>& drop)
{
    _waiting.removeIf(drop);
    if (!_current || !drop(*_current)) {
        return;
    }
    // This also matters for a snackbar already Leaving: it cancels the return that enqueue had
    // promised.
    _comesBack = false;
    if (_phase == Phase::Entering || _phase == Phase::Shown) {
        enter(Phase::Leaving, animationMs);
    }
}

void SnackbarQueue::rewrite(const std::function<void(Snackbar&)>& change)
{
    if (_current) {
        change(*_current);
    }
    for (Snackbar& waiting : _waiting) {
        change(waiting);
    }
}

void SnackbarQueue::startNext()
{
    if (_waiting.isEmpty()) {
        return;
    }
    _current = _waiting.takeFirst();
    enter(Phase::Entering, animationMs);
}

void SnackbarQueue::enter(Phase phase, int durationMs)
{
    _phase = phase;
    const quint64 generation = ++_generation;
    // A copy, so that a slot which calls rewrite does not change the snackbar being reported.
    const Snackbar snackbar = *_current;
    QPointer<SnackbarQueue> self(this);
    if (phase != Phase::Shown || !snackbar.message.keptUntilClosed) {
        _scheduler(durationMs, [self, generation] {
            if (self) {
                self->onPhaseTimeout(generation);
            }
        });
    }
    Q_EMIT phaseChanged(phase, snackbar);
}

void SnackbarQueue::onPhaseTimeout(quint64 generation)
{
    if (generation != _generation || !_current) {
        return; // superseded by a dismissal
    }
    switch (_phase) {
    case Phase::Entering:
        enter(Phase::Shown, shownMs);
        break;
    case Phase::Shown:
        enter(Phase::Leaving, animationMs);
        break;
    case Phase::Leaving: {
        const Snackbar done = *_current;
        _current.reset();
        _phase = Phase::Idle;
        ++_generation;
        if (std::exchange(_comesBack, false)) {
            // It goes behind those waiting: with A leaving and B, C waiting, the list becomes B,
            // C, A.
            _waiting.append(done);
        }
        Q_EMIT phaseChanged(Phase::Idle, done);
        startNext();
        break;
    }
    case Phase::Idle:
        break;
    }
}

#include "moc_snackbar_queue.cpp"
