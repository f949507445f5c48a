#pragma once

#include <QColor>
#include <QWidget>

// A veil over the whole window: draws one colour and reports a tap.
class OverlayVeil : public QWidget {
    Q_OBJECT

public:
    explicit OverlayVeil(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return _color; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor _color;
};
