/*
 * Reads local files in chunks up to a byte limit. The awaited form runs the blocking read on a
 * worker, takes failures back as values and throws them again in the awaiting coroutine, so both
 * forms report a FileReadFailure. Both read routes of the picked file use it with the same path
 * and limit.
 */
#include "core/files/local_picked_file.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <variant>

QCoro::Task<QByteArray> LocalPickedFile::readAsync(QString path, qint64 maxBytes) {
    using Outcome = std::variant<QByteArray, FileReadFailure>;
    // QtConcurrent would deliver an exception not derived from QException as a
    // QUnhandledException, so the failure travels as a variant to keep its type. The path is
    // captured by value for use on the other thread.
    auto future = QtConcurrent::run([path, maxBytes]() -> Outcome {
        try {
            return LocalPickedFile::readLocalFile(path, maxBytes);
        } catch (const FileReadFailure &e) {
            return e;
        } catch (const std::bad_alloc &) {
            // Running out of memory is reported as a file that is too large.
            return FileReadFailure(QStringLiteral("FileTooLargeException"), path);
        }
    });
    Outcome outcome = co_await future;
    if (auto *failure = std::get_if<FileReadFailure>(&outcome))
        throw FileReadFailure(*failure);
    QByteArray bytes = std::get<QByteArray>(std::move(outcome));
    co_return bytes;
}

LocalPickedFile::LocalPickedFile(QString path, qint64 maxBytes) : _path(std::move(path)), _maxBytes(maxBytes) {}

QString LocalPickedFile::name() const { return QFileInfo(_path).fileName(); }

QUrl LocalPickedFile::uri() const { return QUrl::fromLocalFile(_path); }

QCoro::Task<QByteArray> LocalPickedFile::readAllBytes() { return readAsync(_path, _maxBytes); }

QCoro::Task<QByteArray> LocalPickedFile::readStream() { return readAsync(_path, _maxBytes); }

QByteArray LocalPickedFile::readLocalFile(const QString &path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadFailure(QStringLiteral("FileSystemException"), file.errorString());
    // The recorded size only guides the first allocation; the read itself
    // stops at the limit whatever the file claims.
    QByteArray bytes;
    constexpr qint64 kChunk = 1 << 20;
    qint64 used = 0;
    while (true) {
        // Allows one byte beyond the limit, enough to tell a full file from an oversized one: with
        // maxBytes 10, a file of 10 bytes passes and a longer one reaches 11 and fails. The step
        // is zero or less only when maxBytes is negative.
        const qint64 step = qMin(kChunk, maxBytes + 1 - used);
        if (step <= 0)
            throw FileReadFailure(QStringLiteral("FileTooLargeException"), path);
        bytes.resize(used + step);
        const qint64 n = file.read(bytes.data() + used, step);
        if (n < 0)
            throw FileReadFailure(QStringLiteral("FileSystemException"), file.errorString());
        // A read may return less than asked, so only zero bytes ends the loop.
        if (n == 0)
            break;
        used += n;
        if (used > maxBytes)
            throw FileReadFailure(QStringLiteral("FileTooLargeException"), path);
    }
    // Cuts off the part of the last step that was not filled.
    bytes.resize(used);
    return bytes;
}
