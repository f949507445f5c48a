#pragma once

#include "screens/workspaces/yoo_kassa_top_up_input.h"

#include <QWidget>

#include <functional>

class QLabel;
class QRadioButton;

// One choice of payer: a radio and its label, bolder when chosen. Tapping
// the row or the radio reports the row's value; without an action the row
// is disabled.
class PayerRadioTile : public QWidget
{
    Q_OBJECT

public:
    using OnChange = std::function<void(YooKassaPayerType)>;
    PayerRadioTile(const QString& label, YooKassaPayerType value, QWidget* parent = nullptr);

    void update(YooKassaPayerType groupValue, OnChange onChange);
    bool isSelected() const { return _selected; }
    QRadioButton* radio() const { return _radio; }
    QLabel* label() const { return _label; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    YooKassaPayerType _value;
    bool _selected = false;
    OnChange _onChange;
    QRadioButton* _radio;
    QLabel* _label;
};
