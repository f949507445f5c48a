#pragma once

#include <QString>

// One localized text of a service error ("en" or "ru").
struct AppErrorText {
    QString locale;
    QString text;

    QString toString() const { return locale + QStringLiteral(": ") + text; }
    bool operator==(const AppErrorText &) const = default;
};
