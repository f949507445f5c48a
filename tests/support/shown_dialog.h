#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include "support/wait.h"

namespace morlan::test {

// The shown top-level window of type T (the last one found), waiting up to
// `timeoutMs` for it to appear; null when none did.
template <typename T>
T* shownDialog(int timeoutMs = kWaitMs)
{
    T* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
                    found = d;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The shown top-level window named `objectName` (the last one found),
// waiting up to `timeoutMs` for it to appear; null when none did.
inline QWidget* shownWindowNamed(const QString& objectName, int timeoutMs = kWaitMs)
{
    QWidget* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == objectName && w->isVisible())
                    found = w;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// Answers every shown dialog with "cancel".
inline void rejectShownDialogs()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
}

// Cancels the dialogs a flow shows, one after another, until `done` holds;
// false when it did not within `timeoutMs`.
template <typename Done>
bool rejectDialogsUntil(Done done, int timeoutMs = kWaitMs)
{
    return QTest::qWaitFor(
        [&] {
            rejectShownDialogs();
            return done();
        },
        timeoutMs);
}

} // namespace morlan::test
