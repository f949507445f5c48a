/*
 * Sets up a text button without padding that keeps its label beside the spinner while loading. The
 * stored action and loading flag take effect through apply().
 */
#include "helpers/widgets/form_text_action_button.h"

#include "helpers/widgets/form_button_busy.h"
#include "helpers/widgets/kit_palette.h"

FormTextActionButton::FormTextActionButton(QWidget* child, std::function<void()> onPressed,
                                           std::optional<QColor> color, QWidget* parent)
    : MyButton(MyButtonType::text, child, parent)
    , _action(std::move(onPressed))
    , _color(color.value_or(KitPalette::current().primary))
{
    setPadding(QMargins());
    setBlock(false);
    setSplashColor(std::nullopt);
    setBorderColor(QColor(Qt::transparent));
    setElevation(4);
    setTapTargetSize(MyTapTargetSize::padded);
    apply();
}

void FormTextActionButton::setAction(std::function<void()> onPressed)
{
    // An action set during loading waits in _action until setLoading(false) attaches it.
    _action = std::move(onPressed);
    apply();
}

void FormTextActionButton::setLoading(bool loading)
{
    // Repeating the current state would only replace the spinner with a new one.
    if (_loading == loading) {
        return;
    }
    _loading = loading;
    apply();
}

void FormTextActionButton::apply()
{
    applyFormButtonBusy(this, _loading, _color, false, _action);
}
