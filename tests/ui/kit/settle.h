#pragma once

#include <QApplication>

// Lets the event loop run `rounds` times, so shown widgets lay out and
// queued calls arrive.
inline void settle(int rounds = 6)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
    }
}
