/*
 * Sets up a text button without padding that is not stretched to a block, and answers spinnerColor
 * with a colour fixed at construction: the one passed in, or else the palette's primary colour,
 * read once.
 */
#include "ui/kit/form_text_action_button.h"

#include "ui/kit/kit_palette.h"

FormTextActionButton::FormTextActionButton(QWidget* child, std::function<void()> onPressed,
                                           std::optional<QColor> color, QWidget* parent)
    : FormButton(MyButtonType::text, child, std::move(onPressed), parent)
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

QColor FormTextActionButton::spinnerColor() const
{
    return _color;
}

#include "moc_form_text_action_button.cpp"
