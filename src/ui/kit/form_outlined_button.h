#pragma once

#include "ui/kit/form_button.h"

#include <QColor>
#include <QMargins>

#include <functional>
#include <optional>

// The outlined secondary button of dialogs. Border, spinner and (with a
// fixed height) hover colour follow `color`, the primary colour by default.
struct FormOutlinedButtonOptions
{
    std::optional<int> width{};
    std::optional<int> height{};
    std::optional<QMargins> padding{};
    std::optional<QColor> color{};
    double borderWidth = 1;
};

// The padding of an outlined button that stands in a toolbar row, as wide
// as its label: room on both sides of the label (the default has none).
inline constexpr QMargins kOutlinedToolbarPadding{12, 14, 12, 14};

class FormOutlinedButton : public FormButton
{
    Q_OBJECT

public:
    using Options = FormOutlinedButtonOptions;

    FormOutlinedButton(QWidget* child, std::function<void()> onPressed = {}, Options options = {},
                       QWidget* parent = nullptr);

    QColor color() const { return _color; }

protected:
    QColor spinnerColor() const override;
    bool spinnerOnly() const override;

private:
    Options _options;
    QColor _color;
};
