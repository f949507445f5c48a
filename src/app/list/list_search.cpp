/*
 * Holds typed text until a single-shot timer runs out or a flush comes, then hands the latest to
 * its callback once; a set callback marks text as waiting.
 */
#include "app/list/list_search.h"

#include <QTimer>

ListSearch::ListSearch(int delayMs) : _timer(std::make_unique<QTimer>())
{
    _timer->setSingleShot(true);
    _timer->setInterval(delayMs);
    QObject::connect(_timer.get(), &QTimer::timeout, [this] { flush(); });
}

// Defined here because deleting the timer needs the complete QTimer type.
ListSearch::~ListSearch() = default;

void ListSearch::type(const QString& text, std::function<void(const QString&)> apply)
{
    _pending = text;
    _apply = std::move(apply);
    _timer->start();
}

void ListSearch::flush()
{
    if (!_apply) {
        return;
    }
    _timer->stop();
    const auto apply = std::move(_apply);
    // Emptied before the call, since a moved-from std::function is unspecified; a callback that
    // types again keeps its new text.
    _apply = nullptr;
    apply(_trimmed ? _pending.trimmed() : _pending);
}

void ListSearch::cancel()
{
    _timer->stop();
    _apply = nullptr;
}

bool ListSearch::isPending() const
{
    return _timer->isActive();
}

int ListSearch::delayMs() const
{
    return _timer->interval();
}
