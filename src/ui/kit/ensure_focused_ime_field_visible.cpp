/*
 * Walks outwards from the focused widget and scrolls each area that does not show it whole, inner
 * areas first, so that outer ones measure its new position.
 */
#include "ui/kit/ensure_focused_ime_field_visible.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

void ensureFocusedImeFieldVisible()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !focused->isVisible()) {
        return;
    }
    for (QWidget* w = focused->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(focused)) {
            continue;
        }
        const QRect inViewport(focused->mapTo(area->viewport(), QPoint(0, 0)), focused->size());
        // A field larger than the viewport can never pass this test, so its top edge is what gets
        // shown.
        if (area->viewport()->rect().contains(inViewport)) {
            continue;
        }
        const int top = focused->mapTo(area->widget(), QPoint(0, 0)).y();
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(std::clamp(top, bar->minimum(), bar->maximum()));
    }
}
