#pragma once

#include <QByteArray>
#include <QString>

// A picked file read into memory: its content and its base name.
struct PickedFileBytes {
    QByteArray bytes;
    QString filename;

    bool operator==(const PickedFileBytes &) const = default;
};
