#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// An indeterminate circular progress indicator: a turning arc of the given
// diameter and stroke. It turns only while shown.
class KitProgressRing : public QWidget
{
    Q_OBJECT

public:
    explicit KitProgressRing(int diameter = 22, double stroke = 2.2, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return _color; }
    void setDiameter(int diameter);
    int diameter() const { return _diameter; }

    // The application's ring colour: the primary colour at alpha 170.
    static QColor defaultColor();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int _diameter;
    double _stroke;
    QColor _color;
    QVariantAnimation* _animation;
    double _phase = 0;
};
