#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows from the start, wrapping to a new row when the
// next one would not fit the width, with one spacing between items and
// rows; each item is centred in its row's height, and the rows together are
// centred vertically in the room given. An item wider than the room is
// given the room's width, and the height for that width when it has one.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 4);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override { return _items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` when `apply`; the height the rows take.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> _items;
};
