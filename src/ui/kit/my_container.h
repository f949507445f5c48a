#pragma once

#include "ui/kit/kit_box.h"

#include <QPen>

#include <functional>

// A decorated box around one child: background, optional border, rounded
// corners (or a circle), inner and outer spacing, and an optional tap
// action without visual feedback. Colours left unset follow the theme.
class MyContainer : public KitBox
{
    Q_OBJECT

public:
    enum class Shape { rectangle, circle };

    explicit MyContainer(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setMargin(const QMargins& margin);
    void setBordered(bool bordered);
    // An explicit border; drawn only when bordered.
    void setBorder(std::optional<QPen> border);
    void setBorderColor(std::optional<QColor> color);
    void setShape(Shape shape);
    void setClip(bool clip) { _clip = clip; }
    void setAlignment(Qt::Alignment alignment);
    void setOnTap(std::function<void()> onTap);

    QColor effectiveColor() const;
    bool drawsBorder() const { return _bordered; }
    // The rounding the tap area uses: none for a circle.
    double tapRadius() const { return _shape == Shape::circle ? 0 : borderRadiusAll(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _bordered = false;
    std::optional<QPen> _border;
    std::optional<QColor> _borderColor;
    Shape _shape = Shape::rectangle;
    bool _clip = false;
    std::function<void()> _onTap;
    bool _pressed = false;
};
