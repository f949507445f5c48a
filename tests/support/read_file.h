#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace morlan::test {

// The bytes of the file at path, or none when it cannot be read.
inline QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace morlan::test
