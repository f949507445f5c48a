#pragma once

#include <QColor>

#include <functional>

class MyButton;

// The busy content the three form buttons share: while loading, a 14 px
// spinner (stroke 2) and a gap of 8 before the label (or the spinner alone),
// and no action, so the button is disabled and cannot be pressed twice.
void applyFormButtonBusy(MyButton* button, bool loading, const QColor& spinnerColor, bool spinnerOnly,
                         const std::function<void()>& action);
