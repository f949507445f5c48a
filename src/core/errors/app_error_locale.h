#pragma once

#include <QString>

#include <functional>

// The locale ("en" or "ru") in which the server's error texts are shown.

// "en" when the lower-cased language code starts with "en", else "ru".
QString normalizeAppErrorLocale(const QString &languageCode);

// The locale of the current interface language; "ru" when it cannot be read.
QString defaultAppErrorLocale();

// Read once per converted error; replaceable (tests, start-up).
extern std::function<QString()> readAppErrorLocale;
