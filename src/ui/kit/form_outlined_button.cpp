/*
 * Sets up an outlined button in one of two ways, chosen by whether a height is given: through
 * separate setters, or through one MyButtonStyle with exact sizes. The colour is fixed at
 * construction and serves the border and the spinner alike.
 */
#include "ui/kit/form_outlined_button.h"

#include "ui/kit/kit_palette.h"

FormOutlinedButton::FormOutlinedButton(QWidget* child, std::function<void()> onPressed, Options options,
                                       QWidget* parent)
    : FormButton(MyButtonType::outlined, child, std::move(onPressed), parent)
    , _options(options)
    , _color(options.color.value_or(KitPalette::current().primary))
{
    const QPen border(_color, _options.borderWidth);
    QMargins padding;
    // The caller's padding wins. Otherwise a button with both sizes fixed needs none, one with
    // only a height gets 16 at each side of the label, and one without a height gets 14 above and
    // below.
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
    // Last, because it can call spinnerColor() and spinnerOnly(), which read _color and _options.
    apply();
}

QColor FormOutlinedButton::spinnerColor() const
{
    return _color;
}

bool FormOutlinedButton::spinnerOnly() const
{
    // With a fixed height the spinner takes the label's place.
    return _options.height.has_value();
}

#include "moc_form_outlined_button.cpp"
