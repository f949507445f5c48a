#pragma once

// How far the label of a kit button stands from the button's left and right
// borders (a label flush with them reads as cut).
#include "ui/kit/my_text.h"

#include <QRect>
#include <QWidget>

#include <utility>

namespace morlan::test {

inline std::pair<int, int> labelRoom(QWidget* button)
{
    auto* label = button->findChild<MyText*>();
    if (label == nullptr) {
        return {-1, -1};
    }
    const QRect inButton(label->mapTo(button, QPoint(0, 0)), label->size());
    return {inButton.left(), button->width() - 1 - inButton.right()};
}

} // namespace morlan::test
