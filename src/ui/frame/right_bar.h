#pragma once

#include <QWidget>

class CustomSwitch;

// The settings drawer of the wide frame: switches between the light and
// the dark theme. It has no button of its own: it opens with a drag from
// the window's right edge and closes with its close control or on every
// theme change.
class RightBar : public QWidget {
    Q_OBJECT
public:
    explicit RightBar(QWidget* parent = nullptr);

    CustomSwitch* lightSwitch() const { return _light; }
    CustomSwitch* darkSwitch() const { return _dark; }
    QWidget* closeControl() const { return _close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomSwitch* _light = nullptr;
    CustomSwitch* _dark = nullptr;
    QWidget* _close = nullptr;
};
