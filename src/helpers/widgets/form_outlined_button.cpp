/*
 * Configures an outlined button in one of two ways, depending on whether a fixed height is given:
 * through a complete MyButtonStyle with one, through separate setters without. setAction() and
 * setLoading() then store their value and call apply(), which updates the button.
 */
#include "helpers/widgets/form_outlined_button.h"

#include "helpers/widgets/form_button_busy.h"
#include "helpers/widgets/kit_palette.h"

// The default colour is read from the palette once, here; a later palette change does not alter
// _color.
FormOutlinedButton::FormOutlinedButton(QWidget* child, std::function<void()> onPressed, Options options,
                                       QWidget* parent)
    : MyButton(MyButtonType::outlined, child, parent)
    , _action(std::move(onPressed))
    , _options(options)
    , _color(options.color.value_or(KitPalette::current().primary))
{
    const QPen border(_color, _options.borderWidth);
    QMargins padding;
    // Explicit padding wins. Otherwise a fixed width and height get none, a height alone gets 16
    // at the sides, and the remaining cases get 14 above and below.
    if (_options.padding) {
        padding = *_options.padding;
    } else if (_options.height && _options.width) {
        padding = QMargins();
    } else if (_options.height) {
        padding = QMargins(16, 0, 16, 0);
    } else {
        padding = QMargins(0, 14, 0, 14);
    }

    if (!_options.height) {
        setBorderColor(_color);
        setBorderSide(border);
        setBorderRadiusAll(8);
        setElevation(4);
        setPadding(padding);
        setTapTargetSize(MyTapTargetSize::padded);
        setBlock(_options.width.has_value());
    } else {
        setTapTargetSize(MyTapTargetSize::shrinkWrap);
        MyButtonStyle style;
        style.overlay = kitWithAlpha(_color, 40);
        style.padding = padding;
        // Without a width the minimum is 0 wide, so the width is left open and only the height is
        // fixed.
        style.minimumSize = QSize(_options.width.value_or(0), *_options.height);
        if (_options.width) {
            style.fixedSize = QSize(*_options.width, *_options.height);
        }
        style.border = border;
        style.radius = 8;
        setButtonStyle(style);
    }
    if (_options.width) {
        setFixedWidth(*_options.width);
    }
    if (_options.height) {
        setFixedHeight(*_options.height);
    }
    apply();
}

void FormOutlinedButton::setAction(std::function<void()> onPressed)
{
    // While loading, the new action is only stored; it is attached when loading ends.
    _action = std::move(onPressed);
    apply();
}

void FormOutlinedButton::setLoading(bool loading)
{
    // Prevents a repeated call from building another spinner.
    if (_loading == loading) {
        return;
    }
    _loading = loading;
    apply();
}

void FormOutlinedButton::apply()
{
    // With a fixed height the spinner takes the label's place.
    applyFormButtonBusy(this, _loading, _color, _options.height.has_value(), _action);
}
