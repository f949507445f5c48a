#pragma once

#include <QChar>

// A character that continues a word: a letter, a digit or an underscore.
inline bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
