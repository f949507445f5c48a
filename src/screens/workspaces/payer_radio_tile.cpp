#include "screens/workspaces/payer_radio_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

PayerRadioTile::PayerRadioTile(const QString& label, YooKassaPayerType value, QWidget* parent)
    : QWidget(parent), _value(value)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    _radio = new QRadioButton;
    _radio->setAutoExclusive(false);
    _label = new QLabel(label);
    row->addWidget(_radio);
    row->addWidget(_label, 1);
    setCursor(Qt::PointingHandCursor);
    connect(_radio, &QRadioButton::clicked, this, [this] { tap(); });
}

void PayerRadioTile::update(YooKassaPayerType groupValue, OnChange onChange)
{
    _selected = groupValue == _value;
    _onChange = std::move(onChange);
    _radio->setChecked(_selected);
    QFont f = _label->font();
    f.setWeight(_selected ? QFont::DemiBold : QFont::Medium);
    _label->setFont(f);
    setEnabled(bool(_onChange));
}

void PayerRadioTile::tap()
{
    if (_onChange) {
        _onChange(_value);
    } else {
        _radio->setChecked(_selected);
    }
}

void PayerRadioTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
    QWidget::mouseReleaseEvent(event);
}
