/*
 * Swaps the widget that `slot` tracks and updates that pointer itself; the new widget joins at the
 * layout's end, and null just empties the slot.
 */
#include "ui/kit/kit_layout_slot.h"

#include <QBoxLayout>
#include <QWidget>

bool kitReplaceInLayout(QBoxLayout* layout, QWidget*& slot, QWidget* widget, Qt::Alignment alignment)
{
    if (slot == widget) {
        return false;
    }
    if (slot) {
        layout->removeWidget(slot);
        slot->deleteLater();
    }
    slot = widget;
    if (widget) {
        layout->addWidget(widget, 0, alignment);
    }
    return true;
}
