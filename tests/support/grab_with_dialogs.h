#pragma once

// A screenshot of a window as the user sees it: the window with every
// visible dialog drawn over it where it stands, parents first, and the
// frameless windows floating above them.

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace morlan::test {

inline QPixmap grabWithDialogs(QWidget* host)
{
    QPixmap picture = host->grab();
    QPainter painter(&picture);
    QList<QWidget*> dialogs;
    QList<QWidget*> floating; // frameless windows over the dialogs (a message)
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == host || !w->isVisible())
            continue;
        if (qobject_cast<QDialog*>(w))
            dialogs.append(w);
        else if (w->windowFlags() & Qt::FramelessWindowHint)
            floating.append(w);
    }
    // A dialog opened over another is drawn after it.
    const auto depth = [](QWidget* w) {
        int d = 0;
        for (QObject* p = w->parent(); p; p = p->parent())
            ++d;
        return d;
    };
    std::stable_sort(dialogs.begin(), dialogs.end(), [&](QWidget* a, QWidget* b) { return depth(a) < depth(b); });
    dialogs += floating;
    for (QWidget* w : dialogs)
        painter.drawPixmap(host->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    painter.end();
    return picture;
}

} // namespace morlan::test
