#pragma once

#include <QCheckBox>

#include <functional>

// A compact check box with an optional small label; the whole row is the
// tap target. The owner holds the value: a tap reports the opposite of it
// through `onChanged` and the owner sets the value again. Without a
// callback the box is shown disabled.
class BroadcastLabeledCheckbox : public QCheckBox {
    Q_OBJECT
public:
    // `label`: shown as given (callers translate).
    BroadcastLabeledCheckbox(bool value, const QString &label, std::function<void(bool)> onChanged,
                             QWidget *parent = nullptr);

    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The box is drawn here in the theme's colours (the platform box
    // vanishes on the dark dialog surface); the whole row is the hit area.
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    std::function<void(bool)> _onChanged;
};
