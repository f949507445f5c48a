#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace morlan::test {

// The shown top-level window of type T (the last one found), waiting up to
// `timeoutMs` for it to appear; null when none did.
template <typename T>
T* shownDialog(int timeoutMs = 5000)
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

} // namespace morlan::test
