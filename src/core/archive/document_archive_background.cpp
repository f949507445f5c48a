#include "core/archive/document_archive_background.h"

#include "core/archive/document_archive_exception.h"
#include "core/archive/document_archive_reader.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <variant>

QCoro::Task<QList<DocumentArchiveEntry>> decodeDocumentArchiveInBackground(QByteArray bytes, QString fileName,
                                                                           QString contentType,
                                                                           std::optional<QString> password,
                                                                           int depth) {
    using Outcome = std::variant<QList<DocumentArchiveEntry>, QString>;
    auto future = QtConcurrent::run([bytes, fileName, contentType, password, depth]() -> Outcome {
        try {
            return decodeDocumentArchive(bytes, fileName, contentType, password, depth);
        } catch (const DocumentArchiveException &e) {
            return e.messageKey;
        } catch (...) {
            return DocumentArchiveException::failed;
        }
    });
    const Outcome outcome = co_await future;
    if (const auto *key = std::get_if<QString>(&outcome))
        throw DocumentArchiveException(*key);
    co_return std::get<QList<DocumentArchiveEntry>>(outcome);
}

QCoro::Task<QByteArray> readDocumentArchiveEntryInBackground(DocumentArchiveEntry entry) {
    using Outcome = std::variant<QByteArray, QString>;
    auto future = QtConcurrent::run([entry]() -> Outcome {
        try {
            return entry.readBytes ? entry.readBytes() : QByteArray();
        } catch (const DocumentArchiveException &e) {
            return e.messageKey;
        } catch (...) {
            return DocumentArchiveException::failed;
        }
    });
    const Outcome outcome = co_await future;
    if (const auto *key = std::get_if<QString>(&outcome))
        throw DocumentArchiveException(*key);
    co_return std::get<QByteArray>(outcome);
}
