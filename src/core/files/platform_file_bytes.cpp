/*
 * Gets a picked file's bytes by trying four routes in turn and repeating the round up to five
 * times. Non-empty bytes from a route end the search at once, while an empty result just leads on
 * to the next route. Exceptions from the guarded routes are remembered, the latest replacing the
 * one before, and decide at the end between throwing and returning none. The stricter entry point
 * turns that none into an exception too.
 */
#include "core/files/platform_file_bytes.h"

#include "core/errors/platform_file_read_exception.h"
#include "core/files/local_picked_file.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTimer>

Q_LOGGING_CATEGORY(lcPickedFiles, "morlan.files")

namespace {

const QString kFailed = QStringLiteral("Failed to read the selected file");

// Rethrows the failure to find its type, so the pointer must not be null; the caller checks this
// first.
QString failureName(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FileReadFailure &e) {
        return e.typeName;
    } catch (const PlatformFileReadException &) {
        return QStringLiteral("PlatformFileReadException");
    } catch (const std::bad_alloc &) {
        return QStringLiteral("OutOfMemory");
    } catch (...) {
        return QStringLiteral("Exception");
    }
}

} // namespace

PlatformFileBytes::Pause PlatformFileBytes::defaultPause() {
    // The lambda captures nothing and `delay` is copied into the coroutine frame, so the wait does
    // not depend on the lambda object staying alive.
    return [](std::chrono::milliseconds delay) -> QCoro::Task<void> { co_await QCoro::sleepFor(delay); };
}

QCoro::Task<std::optional<QByteArray>> readFilePathBytes(QString path, qint64 maxBytes) {
    if (path.isEmpty())
        co_return std::nullopt;
    auto future = QtConcurrent::run([path, maxBytes]() -> std::optional<QByteArray> {
        try {
            return LocalPickedFile::readLocalFile(path, maxBytes);
        } catch (...) {
            // Turns each failure into none on the worker, so no exception has to cross threads and
            // the cause is dropped.
            return std::nullopt;
        }
    });
    std::optional<QByteArray> bytes = co_await future;
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> readPlatformFileBytes(std::shared_ptr<PickedFile> file,
                                                             PlatformFileBytes::Pause pause) {
    std::exception_ptr lastFailure;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0) {
            // The waits are 200, 400, 600 and 800 ms, 2 seconds in all; the first attempt starts
            // at once.
            const std::chrono::milliseconds delay(200 * attempt);
            co_await pause(delay);
        }
        // 1. The picked file's own read.
        try {
            QByteArray bytes = co_await file->readAllBytes();
            if (!bytes.isEmpty())
                co_return bytes;
        } catch (...) {
            // Only recorded here, because co_await is not allowed inside a catch block and the
            // next routes must still run.
            lastFailure = std::current_exception();
        }
        // 2. The local path of a file: address.
        const QUrl uri = file->uri();
        if (uri.scheme() == u"file") {
            // This route gives none for an unreadable file, so it leaves `lastFailure` as it was.
            std::optional<QByteArray> bytes = co_await readFilePathBytes(uri.toLocalFile());
            if (bytes && !bytes->isEmpty())
                co_return bytes;
        }
        // 3. The handle's bytes in memory, else its local file.
        try {
            std::optional<QByteArray> bytes = file->handleBytes();
            // Only absent bytes lead to the disk read; bytes that are present but empty count as a
            // miss for this route.
            if (!bytes) {
                const QString path = file->handlePath();
                // Caught just below, so a handle with neither bytes nor a path counts as a
                // failure, not as an empty file.
                if (path.isEmpty())
                    throw FileReadFailure(QStringLiteral("FileSystemException"), QStringLiteral("no path"));
                bytes = co_await LocalPickedFile::readAsync(path, LocalPickedFile::defaultMaxBytes);
            }
            if (bytes && !bytes->isEmpty())
                co_return bytes;
        } catch (...) {
            lastFailure = std::current_exception();
        }
        // 4. The handle as a stream.
        try {
            QByteArray bytes = co_await file->readStream();
            if (!bytes.isEmpty())
                co_return bytes;
        } catch (...) {
            lastFailure = std::current_exception();
        }
    }
    // A failure from an early attempt still counts here, even if each later one merely gave empty
    // bytes.
    if (!lastFailure)
        co_return std::nullopt;
    const QString kind = failureName(lastFailure);
    // Logs the kind alone, which leaves the file's path and the detail text out of the log.
    qCWarning(lcPickedFiles) << "reading a picked file failed:" << kind;
    throw PlatformFileReadException(kFailed + QStringLiteral(" (") + kind + u')');
}

QCoro::Task<QByteArray> requirePlatformFileBytes(std::shared_ptr<PickedFile> file, PlatformFileBytes::Pause pause) {
    std::optional<QByteArray> bytes = co_await readPlatformFileBytes(std::move(file), std::move(pause));
    // The reader returns none when no route recorded a failure; here that is an error as well,
    // without a kind in its message.
    if (!bytes || bytes->isEmpty())
        throw PlatformFileReadException(kFailed);
    QByteArray out = *bytes;
    co_return out;
}
