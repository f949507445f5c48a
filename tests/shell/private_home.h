#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A home folder of the test's own while it lives: the start-up reads and
// writes the preferences at their standard place under the home, which
// test executables running side by side would otherwise share (a stored
// signed-in flag of one would start another signed in).
class PrivateHome {
public:
    PrivateHome()
        : _previous(qgetenv("HOME"))
    {
        EXPECT_TRUE(_dir.isValid());
        qputenv("HOME", _dir.path().toLocal8Bit());
    }
    ~PrivateHome() { qputenv("HOME", _previous); }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    QByteArray _previous;
    QTemporaryDir _dir;
};
