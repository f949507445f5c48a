#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Texts by locale code ("en", "ru"), in the order they were given; the
// order matters where no text of the wanted language exists.
using LocaleTexts = QList<QPair<QString, QString>>;

// The text under `code`, or "" when there is none.
inline QString localeTextOf(const LocaleTexts &texts, const QString &code) {
    for (const auto &[key, value] : texts) {
        if (key == code)
            return value;
    }
    return {};
}
