#pragma once

#include <QString>

#include <ostream>

// A text in failure messages as itself, in quotes, instead of its bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A UTF-8 literal of a test as text.
inline QString q(const char* s)
{
    return QString::fromUtf8(s);
}
