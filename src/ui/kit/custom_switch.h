#pragma once

#include <QWidget>

#include <functional>

// A compact two-state switch drawn with the settings drawer's colours. It
// keeps no state of its own: a tap calls the change callback with the
// opposite of the value, and the owner sets the new value (or not).
class CustomSwitch : public QWidget {
    Q_OBJECT

public:
    using ChangeCallback = std::function<void(bool value)>;

    CustomSwitch(bool value, ChangeCallback onChanged, double width, double height, double knobSize, double inset,
        QWidget* parent = nullptr);

    bool value() const { return _value; }
    void setValue(bool value);

    QSize sizeHint() const override;

    // The knob's rectangle for the current value (tests, painting).
    QRectF knobRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The press is the button's: a table or list under it sees none.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _value;
    ChangeCallback _onChanged;
    double _width;
    double _height;
    double _knobSize;
    double _inset;
};
