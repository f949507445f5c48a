#include "ui/kit/pin_scroll_bottom_on_shrink.h"

#include "ui/kit/modal_metrics.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

PinScrollBottomOnShrink::PinScrollBottomOnShrink(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (content) {
        setWidget(content);
    }
    // At the bottom when the height changed, the area stays there while
    // what it shows settles (text wrapped anew for a new width grows it
    // later), until the user scrolls away.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (_holdBottom) {
            bar->setValue(maximum);
        }
    });
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (value < bar->maximum()) {
            _holdBottom = false;
        }
    });
}

void PinScrollBottomOnShrink::replaceWidget(QWidget* content)
{
    QScrollBar* bar = verticalScrollBar();
    const int offset = bar->value();
    // (The area empty for a moment scrolls to the top: that is no move of
    // the user's.)
    const bool hold = _holdBottom || (widget() && offset >= bar->maximum());
    QWidget* old = takeWidget();
    setWidget(content);
    if (old) {
        old->deleteLater();
    }
    _holdBottom = hold;
    bar->setValue(hold ? bar->maximum() : offset);
}

void PinScrollBottomOnShrink::resizeEvent(QResizeEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    const int previousOffset = bar->value();
    const bool atBottom = previousOffset >= bar->maximum();
    const int change = event->size().height() - event->oldSize().height();
    const bool changed = event->oldSize().height() >= 0 && change != 0;
    if (changed) {
        _holdBottom = atBottom;
    }
    // The viewport and the scroll range take the new height here.
    QScrollArea::resizeEvent(event);
    if (!changed) {
        return;
    }
    if (_holdBottom) {
        bar->setValue(bar->maximum());
    } else if (const auto next = keepScrollViewportBottom(previousOffset, viewport()->height() - change,
                                                          viewport()->height(), bar->maximum())) {
        bar->setValue(int(std::lround(*next)));
    }
}

#include "moc_pin_scroll_bottom_on_shrink.cpp"
