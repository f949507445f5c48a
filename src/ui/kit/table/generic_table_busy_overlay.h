#pragma once

#include <QWidget>

class KitProgressRing;

// The box shown over a table's grid while a next page loads: a rounded,
// translucent box in the content colours with a 28 px ring.
class GenericTableBusyOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit GenericTableBusyOverlay(QWidget* parent = nullptr);

    // Centres the box in the parent.
    void reposition();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitProgressRing* _ring;
};
