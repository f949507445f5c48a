#pragma once

#include <QWidget>

// A shown window of 1200 × 800 that parents the dialogs under test.
struct Host : QWidget {
    Host() {
        resize(1200, 800);
        show();
    }
};
