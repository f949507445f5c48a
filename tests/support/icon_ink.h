#pragma once

// The colour an icon is drawn in: its most opaque pixel at 24 px.
#include <QColor>
#include <QIcon>
#include <QImage>

namespace morlan::test {

inline QColor iconInk(const QIcon& icon, QIcon::Mode mode = QIcon::Normal)
{
    const QImage picture = icon.pixmap(QSize(24, 24), 1.0, mode).toImage();
    QColor best(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.alpha() > best.alpha()) {
                best = c;
            }
        }
    }
    return best;
}

} // namespace morlan::test
