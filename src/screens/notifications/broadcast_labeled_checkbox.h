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

private:
    std::function<void(bool)> _onChanged;
};
