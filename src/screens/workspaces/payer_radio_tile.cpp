/*
 * Shows one payer option as a radio with a label and reports taps through a callback. The tile
 * does not choose itself: update() gives it the group's value and the action, and restyle() draws
 * the result.
 */
#include "screens/workspaces/payer_radio_tile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QMouseEvent>
#include <QRadioButton>

PayerRadioTile::PayerRadioTile(const QString& label, YooKassaPayerType value, QWidget* parent)
    : QWidget(parent), _value(value)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    _radio = new QRadioButton;
    // Leaves the choice to groupValue instead of Qt's grouping of sibling radios.
    _radio->setAutoExclusive(false);
    _label = new QLabel(label);
    row->addWidget(_radio);
    row->addWidget(_label, 1);
    setCursor(Qt::PointingHandCursor);
    connect(_radio, &QRadioButton::clicked, this, [this] { tap(); });
}

// Hides QWidget::update(), so a repaint needs the qualified name. An empty onChange disables the
// tile.
void PayerRadioTile::update(YooKassaPayerType groupValue, OnChange onChange)
{
    _selected = groupValue == _value;
    _onChange = std::move(onChange);
    _radio->setChecked(_selected);
    setEnabled(bool(_onChange));
    restyle();
}

void PayerRadioTile::restyle()
{
    // Drawn from the theme's palette, so the radio shows on a dark surface.
    const QPalette p = palette();
    const QColor on = p.color(QPalette::Highlight);
    const QColor off = p.color(QPalette::PlaceholderText);
    const QColor ring = _selected ? on : off;
    // 14 px plus a 2 px border on both sides makes 18, and the radius of 9 turns that into a
    // circle.
    const QString sheet =
        QStringLiteral("QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px; "
                       "border: 2px solid %1; background: transparent; } "
                       "QRadioButton::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, "
                       "fx:0.5, fy:0.5, stop:0 %2, stop:0.45 %2, stop:0.55 transparent, stop:1 transparent); }")
            .arg(ring.name(), on.name());
    if (_radio->styleSheet() != sheet) {
        _radio->setStyleSheet(sheet);
    }
    const QString label = QStringLiteral("QLabel { font-size: 14px; font-weight: %1; }").arg(_selected ? 600 : 500);
    if (_label->styleSheet() != label) {
        _label->setStyleSheet(label);
    }
}

void PayerRadioTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void PayerRadioTile::tap()
{
    if (_onChange) {
        _onChange(_value);
    } else {
        // The click has already flipped the radio, so the stored state is put back.
        _radio->setChecked(_selected);
    }
}

void PayerRadioTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the tile cancels the tap, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
    QWidget::mouseReleaseEvent(event);
}

#include "moc_payer_radio_tile.cpp"
