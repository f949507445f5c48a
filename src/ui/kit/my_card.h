#pragma once

#include "ui/kit/kit_box.h"
#include "ui/kit/my_shadow.h"

// A card: a rounded box in the theme's card colour with one soft shadow.
// The widget keeps a thin margin around the card for the shadow.
class MyCard : public KitBox
{
    Q_OBJECT

public:
    explicit MyCard(const MyShadow& shadow, QWidget* child = nullptr, QWidget* parent = nullptr);

    void setShadow(const MyShadow& shadow);
    const MyShadow& shadow() const { return _shadow; }

    // The space kept around the card for its shadow.
    QMargins shadowMargins() const;
    // The card's own rectangle inside the widget.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MyShadow _shadow;
};
