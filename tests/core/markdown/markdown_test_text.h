#pragma once

#include <QString>

// A UTF-8 literal of a test as text.
inline QString q(const char* s)
{
    return QString::fromUtf8(s);
}
