#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace morlan::test {

// Runs `action` on the shown top-level window of type T (the last one
// found) once the event loop runs, that is once the coroutine that shows it
// waits on it.
template <typename T, typename F>
void whenOpen(F action)
{
    QTimer::singleShot(0, [action] {
        T* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                found = d;
            }
        }
        ASSERT_NE(found, nullptr);
        action(found);
    });
}

// The button named `name` inside `parent`; null when there is none.
inline QAbstractButton* button(QWidget* parent, const char* name)
{
    return parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

} // namespace morlan::test
