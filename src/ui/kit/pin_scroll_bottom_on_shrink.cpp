#include "ui/kit/pin_scroll_bottom_on_shrink.h"

#include "ui/kit/modal_metrics.h"

#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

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
}

void PinScrollBottomOnShrink::resizeEvent(QResizeEvent* event)
{
    const double previousOffset = verticalScrollBar()->value();
    QScrollArea::resizeEvent(event);
    const double change = double(event->size().height() - event->oldSize().height());
    const double previousHeight = viewport()->height() - change;
    if (event->oldSize().height() < 0 || std::abs(change) <= 0.5 || _pending) {
        return;
    }
    _pending = true;
    QPointer<PinScrollBottomOnShrink> self(this);
    QTimer::singleShot(0, this, [self, previousHeight, previousOffset] {
        if (!self) {
            return;
        }
        self->_pending = false;
        QScrollBar* bar = self->verticalScrollBar();
        if (const auto next = keepScrollViewportBottom(previousOffset, previousHeight, self->viewport()->height(),
                                                       bar->maximum())) {
            bar->setValue(int(std::lround(*next)));
        }
    });
}

#include "moc_pin_scroll_bottom_on_shrink.cpp"
