/*
 * Sets up a filled button in the primary colour, through separate setters or, when a height is
 * given, through one MyButtonStyle. The spinner stands beside the label in both cases, as
 * spinnerOnly() is not overridden.
 */
#include "ui/kit/form_primary_button.h"

#include "ui/kit/kit_palette.h"

FormPrimaryButton::FormPrimaryButton(QWidget* child, std::function<void()> onPressed, Options options,
                                     QWidget* parent)
    : FormButton(MyButtonType::elevated, child, std::move(onPressed), parent)
    , _options(options)
{
    const QColor primary = KitPalette::current().primary;
    // A fixed height leaves no need for vertical padding; without one, 14 above and below the
    // label make up the height.
    const QMargins padding = _options.padding.value_or(_options.height ? QMargins() : QMargins(0, 14, 0, 14));
    if (!_options.height) {
        setBlock(true);
        setBackgroundColor(primary);
        setShadowColor(kitWithAlpha(primary, 90));
        setElevation(1.5);
        setBorderRadiusAll(8);
        setBorderColor(QColor(Qt::transparent));
        setPadding(padding);
        setTapTargetSize(MyTapTargetSize::padded);
    } else {
        setTapTargetSize(MyTapTargetSize::shrinkWrap);
        MyButtonStyle style;
        style.background = primary;
        style.disabledBackground = kitWithAlpha(primary, 100);
        style.shadowColor = kitWithAlpha(primary, 90);
        style.elevation = 1.5;
        style.padding = padding;
        style.minimumSize = QSize(0, *_options.height);
        // QWIDGETSIZE_MAX is Qt's value for no limit, so only the height is really bound and the
        // width stays free.
        style.fixedSize = QSize(QWIDGETSIZE_MAX, *_options.height);
        style.maximumSize = QSize(QWIDGETSIZE_MAX, *_options.height);
        style.radius = 8;
        setButtonStyle(style);
        setBlock(true);
    }
    if (_options.width) {
        setFixedWidth(*_options.width);
    }
    if (_options.height) {
        setFixedHeight(*_options.height);
    }
    apply();
}

QColor FormPrimaryButton::spinnerColor() const
{
    // Read anew for each spinner, while the background keeps the colour it got at construction.
    return KitPalette::current().onPrimary;
}

#include "moc_form_primary_button.cpp"
