// Samples the rule must pass: every touch of the object after a wait is
// behind a liveness check, reads only what was copied before the wait, or
// is marked safe with its reason.
#include "screen.h"

#include <QPointer>
#include <QTimer>

QCoro::Task<void> SampleScreen::load()
{
    QPointer<SampleScreen> self(this);
    // The operand is read before the wait.
    co_await _useCases->save(_rows);
    if (!self)
        co_return;
    const QStringList rows = co_await _useCases->rows();
    if (!self || rows.isEmpty())
        co_return;
    _rows = rows;
    const std::shared_ptr<UseCases> useCases = _useCases;
    co_await useCases->save(rows);
    QTimer::singleShot(0, [self] {
        if (self)
            self->baseHelper();
    });
    co_await useCases->save(rows);
    if (self) {
        baseHelper();
        SampleBase::baseHelper();
    }
    co_await useCases->save(rows);
    if (self && !_rows.isEmpty())
        Q_EMIT loaded();
    co_await useCases->save(rows);
    const bool empty = self && _rows.isEmpty();
    const int count = self ? int(_rows.size()) : 0;
    co_await useCases->save(rows);
    if (self.isNull()) {
        qWarning("the screen is gone: %d %d", int(empty), count);
        co_return;
    }
    shown = 2;
    co_await useCases->save(rows);
    Q_EMIT loaded(); // lifetime-safe: a sample of a line's own marker with its reason
}

QCoro::Task<QStringList> SampleScreen::fetch()
{
    QPointer<SampleScreen> self = this;
    // Copied before the waits: the object is not touched after them.
    const std::shared_ptr<UseCases> useCases = _useCases;
    QStringList all = co_await useCases->rows();
    all += co_await useCases->rows();
    int shown = 0; // a local of a member's name
    co_await useCases->save(all);
    ++shown;
    all.append(label(shown));
    if (!self)
        co_return all;
    for (int n = 0; n < 3; ++n) {
        co_await next();
        if (!self)
            co_return all;
        _rows.append(label(n));
    }
    try {
        co_await next();
        if (!self)
            co_return all;
        _rows.clear();
    } catch (...) {
        if (!self)
            co_return all;
        _rows.clear();
    }
    do {
        co_await next();
        if (!self)
            break;
        _rows.clear();
    } while (all.isEmpty());
    co_return all;
}

// lifetime-safe: the only caller awaits this and keeps the screen alive
QCoro::Task<void> SampleScreen::next()
{
    co_await _useCases->rows();
    _rows.clear();
    auto later = [self = QPointer<SampleScreen>(this)]() -> QCoro::Task<void> {
        co_await self->load();
        if (self)
            self->baseHelper();
    };
    co_await later();
}

// Copies taken before the wait; a pointer copied from a pointer member
// (what it points to may live on); a callback called through a local copy.
QCoro::Task<void> SampleScreen::reload()
{
    QPointer<SampleScreen> self(this);
    const QStringList rows = _rows;
    QWidget *child = _child;
    QPointer<QWidget> childAlive(child);
    const auto onLoad = _onLoad;
    co_await onLoad();
    qWarning("%d", int(rows.size()));
    if (childAlive)
        child->update();
    auto again = onLoad();
    co_await std::move(again);
    if (self)
        _rows.clear();
}

QCoro::Task<void> SampleState::load()
{
    QPointer<QObject> alive(_owner);
    co_await SampleService::instance().refresh();
    if (!alive)
        co_return;
    ++_loaded;
}

QCoro::Task<void> showLater(SampleScreen *screen)
{
    QPointer<SampleScreen> alive(screen);
    co_await screen->load();
    if (!alive)
        co_return;
    screen->baseHelper();
    alive->baseHelper();
}

QCoro::Task<void> SampleService::refresh()
{
    const int generation = _generation;
    co_await SampleService::instance().refresh();
    if (generation == _generation)
        ++_generation;
}

QCoro::Task<void> SamplePlain::run()
{
    co_await SampleService::instance().refresh();
    ++_count;
}
