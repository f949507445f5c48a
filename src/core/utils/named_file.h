#pragma once

#include <QByteArray>
#include <QString>

// A file held in memory: its content and its name (possibly with a path).
struct NamedFile {
    QByteArray bytes;
    QString name;

    bool operator==(const NamedFile &) const = default;
};
