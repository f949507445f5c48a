// Samples the rule must flag: each line that touches the object after a
// wait with no check between ends in a comment that says it is flagged.
#include "screen.h"

#include <QPointer>
#include <QTimer>

QCoro::Task<void> SampleScreen::load()
{
    QPointer<SampleScreen> self(this);
    const QStringList rows = co_await _useCases->rows();
    _rows = rows; // flagged
    _rows = co_await _useCases->rows(); // flagged
    _rows.append(co_await fetch()); // flagged
    baseHelper(); // flagged
    ++_baseCount; // flagged
    shown = 1; // flagged
    this->update(); // flagged
    Q_EMIT loaded(); // flagged
    close(); // flagged
    QTimer::singleShot(0, [this] { baseHelper(); }); // flagged
    co_return;
}

QCoro::Task<QStringList> SampleScreen::fetch()
{
    QPointer<SampleScreen> self(this);
    co_await next();
    if (!self)
        qWarning("the screen is gone");
    _rows.clear(); // flagged
    co_await next(); // flagged
    if (!self)
        co_return {};
    _rows.clear();
    co_await next();
    co_return _rows; // flagged
}

QCoro::Task<void> SampleScreen::next()
{
    QPointer<SampleScreen> self(this);
    for (int n = 0; n < 3; ++n) {
        co_await next(); // flagged (the next round)
        _rows.append(label(n)); // flagged
    }
    bool more = true;
    while (more) {
        _rows.append(label(0)); // flagged
        more = co_await fetch() != QStringList(); // flagged (the next round)
        if (!self)
            co_return;
    }
    while (true) {
        co_await fetch(); // flagged (the next round, after the loop above)
        if (!self)
            break;
        _rows.append(label(1));
    }
    _rows.clear(); // flagged
    if (!self)
        co_return;
    try {
        co_await fetch();
        if (!self)
            co_return;
    } catch (...) {
        _rows.clear(); // flagged
    }
    if (!self)
        co_return;
    switch (shown) {
    case 1:
        co_await fetch();
        break;
    default:
        break;
    }
    _rows.clear(); // flagged
    if (!self)
        co_return;
    auto later = [this]() -> QCoro::Task<void> {
        co_await fetch();
        _onDone(QString()); // flagged
    };
    co_await later();
    auto again = [self = QPointer<SampleScreen>(this)]() -> QCoro::Task<void> {
        co_await self->fetch();
        self->baseHelper(); // flagged
    };
    co_await again();
}

// What is reached through the object after the wait: a reference or a
// pointer into it taken before, a callback it holds (the call runs in its
// closure, freed with the object).
QCoro::Task<void> SampleScreen::reload()
{
    QPointer<SampleScreen> self(this);
    QStringList &rows = _rows;
    QStringList *all = &_rows;
    const QStringList &first = _rows.isEmpty() ? _rows : _rows;
    co_await _useCases->rows();
    rows.clear(); // flagged
    all->clear(); // flagged
    qWarning("%d", int(first.size())); // flagged
    if (!self)
        co_return;
    co_await _onLoad(); // flagged
    if (!self)
        co_return;
    auto loading = _onLoad(); // flagged
    co_await std::move(loading);
}

QCoro::Task<void> SampleState::load()
{
    co_await SampleService::instance().refresh();
    ++_loaded; // flagged
}

QCoro::Task<void> showLater(SampleScreen *screen)
{
    QPointer<SampleScreen> guard(screen);
    co_await screen->load();
    guard->baseHelper(); // flagged
    screen->baseHelper(); // flagged
}

// lifetime-safe:
void unexplained(); // flagged above: a marker needs its reason

// lifetime-safe: the only caller awaits this and keeps the screen alive
QCoro::Task<void> staleMarker(SampleScreen *screen) // flagged above: nothing to silence
{
    co_await screen->load();
}
