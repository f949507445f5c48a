#pragma once

#include <QColor>
#include <QWidget>

// A small coloured label on a linked item (a substitution's status, say):
// the text of a translation key in `color` on a tint of it, with a thin
// border of it. The text follows a change of language.
class LinkedItemBadge : public QWidget
{
    Q_OBJECT

public:
    LinkedItemBadge(const QString& textKey, const QColor& color, QWidget* parent = nullptr);

    // The text as shown.
    QString text() const { return _text; }
    QColor color() const { return _color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    QString _textKey;
    QString _text;
    QColor _color;
};
