/*
 * Draws a check box whose enabled state follows from whether a callback is held, and passes the
 * user's clicks on to that callback.
 */
#include "screens/notifications/broadcast_labeled_checkbox.h"


BroadcastLabeledCheckbox::BroadcastLabeledCheckbox(bool value, const QString &label,
                                                   std::function<void(bool)> onChanged, QWidget *parent)
    : QCheckBox(label, parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setWeight(QFont::Medium);
    f.setPointSizeF(f.pointSizeF() * 0.92);
    setFont(f);
    setChecked(value);
    // clicked, unlike toggled, is not emitted by setChecked(), so a value set by the owner does
    // not call back into it.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        if (_onChanged)
            _onChanged(checked);
    });
    setOnChanged(std::move(onChanged));
}

void BroadcastLabeledCheckbox::setValue(bool value)
{
    if (isChecked() != value)
        setChecked(value);
}

void BroadcastLabeledCheckbox::setOnChanged(std::function<void(bool)> onChanged)
{
    _onChanged = std::move(onChanged);
    setEnabled(bool(_onChanged));
}

