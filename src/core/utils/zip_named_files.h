#pragma once

#include "core/utils/named_file.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <stdexcept>

// Packs files held in memory into one ZIP archive (DEFLATE, CRC-32, UTF-8
// names), flat, in list order. Every file lands under its base name; a
// repeated name gets " (2)", " (3)", ... before its extension. Entries get
// the permissions 0644 and the current time. Safe on any thread.
// Throws ZipWriteError when the archive cannot be written.
QByteArray zipNamedFiles(const QList<NamedFile> &files);

// The entry name for a file, given the names already given out: the base
// name after the last "/" or "\" ("file" when blank), made unique with a
// counter in brackets. The caller adds the result to `used`.
QString uniqueArchiveEntryName(const QString &name, const QSet<QString> &used);

class ZipWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
