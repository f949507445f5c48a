#pragma once

// How a failing assertion shows Qt's texts: a QString as its text in
// quotes, a QByteArray as its bytes in quotes (those that are not printable
// ASCII escaped), a QChar as the character; lists of them (QStringList,
// QList<QByteArray>) as GoogleTest shows any container, each item so.
// Without these GoogleTest prints a QString as a list of two-byte objects.
//
// Every test program sees these declarations in every source (the tests'
// precompiled header, or included ahead of each source where there is
// none: tests/CMakeLists.txt). They are found by argument-dependent lookup,
// so they live in the namespace of Qt's classes.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <iosfwd>

void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
void PrintTo(QChar c, std::ostream* os);
