#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// One file of a decoded archive. readBytes gives the content: held decoded,
// or extracted on demand (within the reader's limits; a failure throws
// DocumentArchiveException) from archive bytes the entry keeps alive.
struct DocumentArchiveEntry {
    QString path;
    qint64 size = 0;
    std::function<QByteArray()> readBytes;
    // How deep this file sits: 1 for a file of an archive opened directly.
    // Pass it to decodeDocumentArchive when the file is opened as an archive.
    int nestingDepth = 1;

    QString name() const {
        const qsizetype slash = path.lastIndexOf(u'/');
        return slash < 0 ? path : path.mid(slash + 1);
    }
};
