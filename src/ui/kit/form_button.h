#pragma once

#include "ui/kit/my_button.h"

#include <QColor>

#include <functional>

// What the form buttons (primary, outlined, text action) share: an action
// that can be replaced, and a busy state. While loading, a 14 px spinner
// (stroke 2) and a gap of 8 stand before the label (or the spinner alone),
// and there is no action, so the button is disabled and cannot be pressed
// twice.
class FormButton : public MyButton
{
    Q_OBJECT

public:
    void setAction(std::function<void()> onPressed);
    void setLoading(bool loading);
    bool isLoading() const { return _loading; }

protected:
    FormButton(MyButtonType type, QWidget* child, std::function<void()> onPressed, QWidget* parent);

    // The spinner's colour, and whether the spinner takes the label's place.
    virtual QColor spinnerColor() const = 0;
    virtual bool spinnerOnly() const { return false; }
    // Shows the busy state and the action; subclasses call it once set up.
    void apply();

private:
    std::function<void()> _action;
    bool _loading = false;
};
