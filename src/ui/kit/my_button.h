#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QPen>

#include <functional>
#include <optional>

class QHBoxLayout;

enum class MyButtonType { elevated, outlined, text };

// padded: at least 48 high, the button drawn centred in it (up to 4 px
// around); shrinkWrap: exactly the button.
enum class MyTapTargetSize { padded, shrinkWrap };

// An explicit style that replaces the computed one of elevated and
// outlined buttons.
struct MyButtonStyle
{
    std::optional<QColor> background{};
    std::optional<QColor> disabledBackground{};
    std::optional<QColor> overlay{}; // hover and press
    std::optional<QColor> shadowColor{};
    std::optional<double> elevation{}; // in every state
    std::optional<QMargins> padding{};
    std::optional<QSize> minimumSize{};
    std::optional<QSize> fixedSize{}; // QWIDGETSIZE_MAX for an unbounded side
    std::optional<QSize> maximumSize{};
    std::optional<QPen> border{};
    double radius = 8;
};

// The kit's button in three looks. The label is a widget of the caller's
// (usually a MyText); a press runs the action; without an action the button
// is disabled.
class MyButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit MyButton(MyButtonType type, QWidget* child = nullptr, QWidget* parent = nullptr);

    MyButtonType buttonType() const { return _type; }
    void setOnPressed(std::function<void()> onPressed);
    bool hasAction() const { return bool(_onPressed); }

    void setChild(QWidget* child);
    QWidget* child() const { return _child; }
    // A widget shown before the label (a busy spinner), with a gap.
    void setLeading(QWidget* leading, int gap);
    void setChildVisible(bool visible);

    void setButtonStyle(std::optional<MyButtonStyle> style);
    void setBlock(bool block);
    bool block() const { return _block; }
    void setPadding(const QMargins& padding);
    void setElevation(double elevation);
    void setBorderRadiusAll(double radius);
    void setBackgroundColor(std::optional<QColor> color);
    void setBorderSide(std::optional<QPen> side);
    void setBorderColor(std::optional<QColor> color);
    void setShadowColor(std::optional<QColor> color);
    void setSplashColor(std::optional<QColor> color);
    void setTapTargetSize(MyTapTargetSize size);

    // What the button is drawn with in its current state.
    double currentElevation() const;
    QColor currentBackground() const;
    QColor currentOverlay() const;
    // The drawn button inside the widget (the tap target may be larger).
    QRectF buttonRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyLayout();
    bool hovered() const;
    double radius() const;
    QMargins padding() const;
    int tapInset(int naturalHeight) const;

    MyButtonType _type;
    std::function<void()> _onPressed;
    QHBoxLayout* _layout;
    QWidget* _child = nullptr;
    QWidget* _leading = nullptr;
    int _leadingGap = 0;
    std::optional<MyButtonStyle> _style;
    bool _block = false;
    QMargins _padding;
    double _elevation = 4;
    double _radius;
    std::optional<QColor> _background;
    std::optional<QPen> _borderSide;
    std::optional<QColor> _borderColor;
    std::optional<QColor> _shadowColor;
    std::optional<QColor> _splashColor;
    MyTapTargetSize _tapTarget = MyTapTargetSize::padded;
};
