#pragma once

#include <QColor>
#include <QFrame>
#include <QMargins>

#include <optional>

class QVBoxLayout;

// What the kit's boxes (MyCard, MyContainer) share: one child in a column
// layout, rounded corners, an inner padding, a fill colour that follows the
// theme when left unset, and room kept outside the padding (a shadow, an
// outer margin). Subclasses paint the box.
class KitBox : public QFrame
{
    Q_OBJECT

public:
    void setChild(QWidget* child);
    QWidget* child() const { return _child; }

    void setBorderRadiusAll(double radius);
    double borderRadiusAll() const { return _radius; }
    void setPaddingAll(int padding);
    void setPadding(const QMargins& padding);
    void setColor(std::optional<QColor> color);

protected:
    KitBox(double radius, QWidget* parent);

    QVBoxLayout* boxLayout() const { return _layout; }
    const std::optional<QColor>& color() const { return _color; }
    // The room between the widget's edge and the padding.
    const QMargins& outerMargins() const { return _outer; }
    void setOuterMargins(const QMargins& margins);

private:
    void updateMargins();

    QVBoxLayout* _layout;
    QWidget* _child = nullptr;
    double _radius;
    QMargins _padding{16, 16, 16, 16};
    QMargins _outer;
    std::optional<QColor> _color;
};
