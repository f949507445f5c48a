#pragma once

#include <QString>

// One entry of the error catalog: its key and its text in the current language.
struct AppErrorMessage {
    QString key;
    QString text;
};
