#pragma once

#include <QColor>
#include <QWidget>

// A small coloured label on a linked item (a substitution's status, say):
// the text in `color` on a tint of it, with a thin border of it.
class LinkedItemBadge : public QWidget
{
    Q_OBJECT

public:
    LinkedItemBadge(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return _text; }
    QColor color() const { return _color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    QString _text;
    QColor _color;
};
