#pragma once

#include "core/archive/document_archive_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

// decodeDocumentArchive on a worker thread, awaited from the UI thread: the
// window stays responsive while a large archive is read. Throws
// DocumentArchiveException as the reader does.
QCoro::Task<QList<DocumentArchiveEntry>> decodeDocumentArchiveInBackground(
    QByteArray bytes, QString fileName, QString contentType, std::optional<QString> password = std::nullopt,
    int depth = 0);

// The entry's readBytes on a worker thread, awaited from the UI thread:
// opening a large entry (up to the reader's caps) leaves the window
// responsive. Throws DocumentArchiveException as readBytes does.
QCoro::Task<QByteArray> readDocumentArchiveEntryInBackground(DocumentArchiveEntry entry);
