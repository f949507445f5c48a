#pragma once

#include <QWidget>

class QPainter;

// What the entries of the left navigation share: the hand cursor, their
// height, the title as tooltip while condensed, the pointer-over state, how
// a lit entry is drawn and the tap with the left button.
class LeftBarEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 42;
    // The side of an entry's icon.
    static constexpr int kIconSize = 20;

protected:
    LeftBarEntry(const QString& title, bool condensed, QWidget* parent);

    bool hovered() const { return _hovered; }
    // The icon's place at the entry's left, after the indicator's room.
    QRectF iconRect() const;
    // The text and icon colour of a lit entry and of one that is not.
    static QColor foreground(bool lit);
    // The rounded background of a lit entry.
    void paintLitBackground(QPainter& p) const;
    // The bar at the left edge that marks a lit entry.
    void paintIndicator(QPainter& p) const;

    // A left-button click released over the entry.
    virtual void onTap() = 0;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _hovered = false;
};
