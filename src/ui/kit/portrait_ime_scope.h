#pragma once

#include <QWidget>

// Wraps a form so that a tap on its empty space hides the soft keyboard,
// while taps on fields, their labels and borders keep it.
class PortraitImeScope : public QWidget
{
    Q_OBJECT

public:
    explicit PortraitImeScope(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return _child; }

private:
    QWidget* _child;
};
