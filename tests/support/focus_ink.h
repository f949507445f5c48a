#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace morlan::test {

// How many pixels of `window` the focus of `control` changes clearly (by
// more than a faint tint): the window drawn with the control focused, then
// with the focus nowhere. A focus shown by a frame or a ring changes about
// twice the control's perimeter; a caret alone, a few dozen.
inline int focusInk(QWidget* window, QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage focused = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    control->clearFocus();
    QApplication::processEvents();
    const QImage plain = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (focused.size() != plain.size()) {
        return 0;
    }
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(focused.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        for (int x = 0; x < focused.width(); ++x) {
            const int d = std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x]))
                          + std::abs(qBlue(a[x]) - qBlue(b[x]));
            changed += d >= 90 ? 1 : 0;
        }
    }
    return changed;
}

} // namespace morlan::test
