#pragma once

#include "ui/kit/form_button.h"

#include <QMargins>

#include <functional>
#include <optional>

// The filled primary button of dialogs and forms (save, create, confirm,
// and the cancel of a confirmation). Without an action it is disabled;
// while loading it shows a spinner before the label and cannot be pressed.
struct FormPrimaryButtonOptions
{
    std::optional<int> width{};
    std::optional<int> height{};
    std::optional<QMargins> padding{};
};

// The padding of a primary button as wide as its label (a page's floating
// create button): the label keeps room on both sides.
inline constexpr QMargins kFormPrimaryLabelPadding{16, 14, 16, 14};

class FormPrimaryButton : public FormButton
{
    Q_OBJECT

public:
    using Options = FormPrimaryButtonOptions;

    FormPrimaryButton(QWidget* child, std::function<void()> onPressed = {}, Options options = {},
                      QWidget* parent = nullptr);
    FormPrimaryButton(QWidget* child, std::function<void()> onPressed, QWidget* parent)
        : FormPrimaryButton(child, std::move(onPressed), Options{}, parent)
    {
    }


protected:
    QColor spinnerColor() const override;

private:
    Options _options;
};
