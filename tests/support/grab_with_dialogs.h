#pragma once

// A screenshot of a window as the user sees it: the window with every
// visible dialog drawn over it where it stands.

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace morlan::test {

inline QPixmap grabWithDialogs(QWidget* host)
{
    QPixmap picture = host->grab();
    QPainter painter(&picture);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != host && w->isVisible() && qobject_cast<QDialog*>(w))
            painter.drawPixmap(host->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    }
    painter.end();
    return picture;
}

} // namespace morlan::test
