#pragma once

#include <QColor>
#include <QFrame>
#include <QMargins>
#include <QPen>

#include <functional>
#include <optional>

class QVBoxLayout;

// A decorated box around one child: background, optional border, rounded
// corners (or a circle), inner and outer spacing, and an optional tap
// action without visual feedback. Colours left unset follow the theme.
class MyContainer : public QFrame
{
    Q_OBJECT

public:
    enum class Shape { rectangle, circle };

    explicit MyContainer(QWidget* child = nullptr, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return _child; }

    void setBorderRadiusAll(double radius);
    double borderRadiusAll() const { return _radius; }
    void setPaddingAll(int padding);
    void setPadding(const QMargins& padding);
    void setMargin(const QMargins& margin);
    void setColor(std::optional<QColor> color);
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
    double tapRadius() const { return _shape == Shape::circle ? 0 : _radius; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateMargins();

    QVBoxLayout* _layout;
    QWidget* _child = nullptr;
    double _radius;
    QMargins _padding{16, 16, 16, 16};
    QMargins _margin;
    std::optional<QColor> _color;
    bool _bordered = false;
    std::optional<QPen> _border;
    std::optional<QColor> _borderColor;
    Shape _shape = Shape::rectangle;
    bool _clip = false;
    std::function<void()> _onTap;
    bool _pressed = false;
};
