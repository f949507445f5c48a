#pragma once

#include "helpers/widgets/my_shadow.h"

#include <QColor>
#include <QFrame>
#include <QMargins>

#include <optional>

class QVBoxLayout;

// A card: a rounded box in the theme's card colour with one soft shadow.
// The widget keeps a thin margin around the card for the shadow.
class MyCard : public QFrame
{
    Q_OBJECT

public:
    explicit MyCard(const MyShadow& shadow, QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return _child; }
    void setBorderRadiusAll(double radius);
    void setPaddingAll(int padding);
    void setPadding(const QMargins& padding);
    void setColor(std::optional<QColor> color);
    void setShadow(const MyShadow& shadow);
    const MyShadow& shadow() const { return _shadow; }
    double borderRadiusAll() const { return _radius; }

    // The space kept around the card for its shadow.
    QMargins shadowMargins() const;
    // The card's own rectangle inside the widget.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateMargins();

    QVBoxLayout* _layout;
    QWidget* _child = nullptr;
    MyShadow _shadow;
    double _radius;
    QMargins _padding{16, 16, 16, 16};
    std::optional<QColor> _color;
};
