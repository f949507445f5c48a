#pragma once

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

// Paints the cells of a data table: the row or cell colour, the active
// cell's tint, the row check boxes and the cell's text inside its inset.
// A click anywhere in a check-box cell toggles it.
class GenericTableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    struct Look
    {
        QColor text;
        QColor primary;
        QColor activeCell;
        QColor divider; // the thin line under each row
        QFont font;
    };

    explicit GenericTableItemDelegate(QObject* parent = nullptr);

    void setLook(const Look& look) { _look = look; }
    const Look& look() const { return _look; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The check box of a cell, drawn in the primary colour.
    static void paintCheckBox(QPainter* painter, const QRectF& box, Qt::CheckState state, const QColor& primary);
    static QRectF checkBoxRect(const QRect& cell, const QMargins& padding);

private:
    Look _look;
};
