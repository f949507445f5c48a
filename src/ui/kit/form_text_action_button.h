#pragma once

#include "ui/kit/form_button.h"

#include <QColor>

#include <functional>
#include <optional>

// A plain text action (a destructive "delete" in red, for example): no
// background, no hover effect, as wide as its label. The label brings its
// own colour; `color` is the spinner's (the primary colour by default).
class FormTextActionButton : public FormButton
{
    Q_OBJECT

public:
    FormTextActionButton(QWidget* child, std::function<void()> onPressed = {},
                         std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);


protected:
    QColor spinnerColor() const override;

private:
    QColor _color;
};
