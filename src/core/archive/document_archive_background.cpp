/*
 * Moves blocking archive work to the thread pool and resumes the awaiting coroutine with its
 * result. Both public functions pack their arguments into a callable for one shared helper, which
 * turns exceptions into a message key on the worker and throws a new exception from that key after
 * the await.
 */
#include "core/archive/document_archive_background.h"

#include "core/archive/document_archive_exception.h"
#include "core/archive/document_archive_reader.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <variant>

namespace {

// Runs `read` on a worker and hands its result, or its refusal as a
// DocumentArchiveException, back to the awaiting thread (an exception does
// not cross the future as such).
template <typename T, typename Read>
QCoro::Task<T> onWorker(Read read) {
    using Outcome = std::variant<T, QString>;
    auto future = QtConcurrent::run([read = std::move(read)]() -> Outcome {
        try {
            return read();
        } catch (const DocumentArchiveException &e) {
            return e.messageKey;
        } catch (...) {
            // Other exceptions, std::bad_alloc included, lose their detail and become the general
            // failure key.
            return DocumentArchiveException::failed;
        }
    });
    const Outcome outcome = co_await future;
    // The alternative is picked by type, so T itself must not be QString.
    if (const auto *key = std::get_if<QString>(&outcome))
        throw DocumentArchiveException(*key);
    co_return std::get<T>(outcome);
}

} // namespace

QCoro::Task<QList<DocumentArchiveEntry>> decodeDocumentArchiveInBackground(QByteArray bytes, QString fileName,
                                                                           QString contentType,
                                                                           std::optional<QString> password,
                                                                           int depth) {
    // Captured by value, so the worker does not depend on the coroutine's parameters.
    auto read = [bytes, fileName, contentType, password, depth] {
        return decodeDocumentArchive(bytes, fileName, contentType, password, depth);
    };
    auto decoding = onWorker<QList<DocumentArchiveEntry>>(std::move(read));
    co_return co_await std::move(decoding);
}

QCoro::Task<QByteArray> readDocumentArchiveEntryInBackground(DocumentArchiveEntry entry) {
    // Calling an empty std::function would throw, so an entry without readBytes gives an empty
    // array.
    auto read = [entry] { return entry.readBytes ? entry.readBytes() : QByteArray(); };
    auto reading = onWorker<QByteArray>(std::move(read));
    co_return co_await std::move(reading);
}
