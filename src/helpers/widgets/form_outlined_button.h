#pragma once

#include "helpers/widgets/my_button.h"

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

class FormOutlinedButton : public MyButton
{
    Q_OBJECT

public:
    using Options = FormOutlinedButtonOptions;

    FormOutlinedButton(QWidget* child, std::function<void()> onPressed = {}, Options options = {},
                       QWidget* parent = nullptr);

    void setAction(std::function<void()> onPressed);
    void setLoading(bool loading);
    bool isLoading() const { return _loading; }
    QColor color() const { return _color; }

private:
    void apply();

    std::function<void()> _action;
    Options _options;
    QColor _color;
    bool _loading = false;
};
