#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QWidget>

// An animated backdrop of floating bubbles that rise and sway for as long
// as the widget is shown. It paints nothing else and lets mouse events
// through to what lies under it.
class BubbleBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit BubbleBackdrop(QWidget* parent = nullptr, int count = 50);

    int bubbleCount() const { return static_cast<int>(_bubbles.size()); }
    bool isAnimating() const { return _timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Bubble {
        double x;     // 0..1 of the width
        double phase; // 0..1 of the rise, where it starts
        double size;  // diameter in logical pixels
        double speed; // rises per second
        double sway;  // horizontal swing in logical pixels
        QColor color;
    };
    QList<Bubble> _bubbles;
    QBasicTimer _timer;
    QElapsedTimer _clock;
};
