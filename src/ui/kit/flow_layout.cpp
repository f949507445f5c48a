/*
 * Breaks a list of layout items into rows. Both the height query and the real placement run
 * through arrange(), so the height reported for a width matches the rows that setGeometry() then
 * builds. The layout owns its items and deletes them at the end.
 */
#include "ui/kit/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    // takeAt() answers null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item)
{
    _items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

// The largest minimum on each axis: with one item per row, the layout can get as narrow as its
// widest item.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : _items) {
        size = size.expandedTo(item->minimumSize());
    }
    return size;
}

QSize FlowLayout::sizeHint() const
{
    // One row of everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        const QSize hint = item->sizeHint();
        width += (width > 0 ? spacing() : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    return {width, height};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    struct Placed {
        QLayoutItem* item;
        QPoint at;
        QSize size;
        int row;
    };
    // Placement waits for a second pass, because an item can be centred only once the tallest one
    // in its row is known.
    QList<Placed> placed;
    QList<int> rowHeights{0};
    int x = 0;
    int y = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) {
            continue;
        }
        const int room = std::max(rect.width(), 0);
        QSize size = item->sizeHint();
        if (size.width() > room) {
            // Wider than the whole row: as wide as the row, and as tall as
            // it then needs when its content wraps (a word-wrapped label).
            size.setWidth(room);
            if (item->hasHeightForWidth()) {
                size.setHeight(std::max(size.height(), item->heightForWidth(room)));
            }
        }
        // The first item of a row never wraps, whatever its width. With a width of 100, spacing 4
        // and items 40, 50 and 30 wide, the second ends at 94 and the third would end at 128, so
        // it starts a new row.
        if (x > 0 && x + size.width() > rect.width()) {
            x = 0;
            y += rowHeights.last() + spacing();
            rowHeights.append(0);
        }
        placed.append({item, QPoint(x, y), size, int(rowHeights.size()) - 1});
        x += size.width() + spacing();
        rowHeights.last() = std::max(rowHeights.last(), size.height());
    }
    const int height = placed.isEmpty() ? 0 : y + rowHeights.last();
    if (apply) {
        // Each item centred in its row's height (a label beside buttons).
        const int top = rect.top() + std::max(0, (rect.height() - height) / 2);
        for (const Placed& p : placed) {
            const int inRow = (rowHeights.at(p.row) - p.size.height()) / 2;
            p.item->setGeometry(QRect(QPoint(rect.left() + p.at.x(), top + p.at.y() + inRow), p.size));
        }
    }
    return height;
}
