/*
 * Gets one image by up to two routes and ends both in the same JPEG step. The image picker is
 * tried first and its file read with retries; a failure there, other than a
 * PlatformFileReadException, sets a flag that leads to the file dialog. Whichever route fills
 * `picked`, its bytes are then normalized and its name adjusted.
 */
#include "app/files/pick_gallery_image_bytes.h"

#include "app/await_app_resumed.h"
#include "app/files/normalize_image_bytes_for_pdf.h"
#include "core/errors/platform_file_read_exception.h"
#include "core/files/local_picked_file.h"

#include <QDateTime>

namespace {

QString failureName(std::exception_ptr failure) {
    try {
        // Rethrowing is how the type behind an exception_ptr is reached; anything but a
        // FileReadFailure gets a generic name.
        std::rethrow_exception(failure);
    } catch (const FileReadFailure &e) {
        return e.typeName;
    } catch (...) {
        return QStringLiteral("Exception");
    }
}

// The image's bytes: in memory, else from its local file; five attempts.
QCoro::Task<QByteArray> readImageWithRetry(std::shared_ptr<PickedFile> image, PlatformFileBytes::Pause pause) {
    std::exception_ptr lastFailure;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0)
        {
            // Asks for pauses of 200, 400, 600 and 800 ms before the second to fifth attempts, 2
            // seconds in all.
            const std::chrono::milliseconds delay(200 * attempt);
            co_await pause(delay);
        }
        try {
            std::optional<QByteArray> bytes = image->handleBytes();
            if (!bytes)
                bytes = co_await LocalPickedFile::readAsync(image->handlePath(), LocalPickedFile::defaultMaxBytes);
            if (bytes && !bytes->isEmpty()) {
                QByteArray out = *bytes;
                co_return out;
            }
        } catch (...) {
            // Kept across attempts: a later empty read does not reset it, so the final message
            // says "empty" when no attempt threw.
            lastFailure = std::current_exception();
        }
    }
    throw PlatformFileReadException(QStringLiteral("Failed to read the selected file (") +
                                    (lastFailure ? failureName(lastFailure) : QStringLiteral("empty")) + u')');
}

} // namespace

QString withJpgExtension(const QString &name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // "a.b.png" gives "a.b.jpg" and ".png" gives ".png.jpg"; without a dot the index is -1 and the
    // whole name is kept.
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".jpg");
}

QCoro::Task<std::optional<PickedFileBytes>> pickGalleryImageBytes(std::shared_ptr<FilePicker> picker,
                                                                  PlatformFileBytes::Pause pause) {
    std::optional<PickedFileBytes> picked;
    // C++ forbids co_await inside a catch handler, so the handler sets this flag and the dialog is
    // opened after it.
    bool useFileDialog = false;
    try {
        std::shared_ptr<PickedFile> image = co_await picker->pickGalleryImage();
        if (!image)
            co_return std::nullopt;
        co_await awaitAppResumed();
        QByteArray bytes = co_await readImageWithRetry(image, pause);
        const QString path = image->handlePath();
        // Without a backslash lastIndexOf gives -1 and the tail is the whole path, so the
        // generated name is used when the path is blank or nothing but blanks follows its last
        // backslash.
        const QString tail = path.mid(path.lastIndexOf(u'\\') + 1).trimmed();
        const QString name = !tail.isEmpty() ? image->name()
                                             : QStringLiteral("avatar_") +
                                                   QString::number(QDateTime::currentMSecsSinceEpoch()) +
                                                   QStringLiteral(".jpg");
        picked = PickedFileBytes{std::move(bytes), name};
    } catch (const PlatformFileReadException &) {
        // Without this clause the catch-all below would answer an unreadable image by opening a
        // second dialog.
        throw;
    } catch (...) {
        useFileDialog = true; // no image picker here, or it failed
    }
    if (useFileDialog) {
        const QList<std::shared_ptr<PickedFile>> files = co_await picker->pickFiles(false);
        if (files.isEmpty())
            co_return std::nullopt;
        co_await awaitAppResumed();
        QByteArray bytes = co_await requirePlatformFileBytes(files.first(), pause);
        picked = PickedFileBytes{std::move(bytes), files.first()->name()};
    }
    // `picked` is set here: the paths that leave it empty have returned or thrown.
    QByteArray jpeg = co_await normalizeImageBytesForPdf(picked->bytes, 1024);
    co_return PickedFileBytes{std::move(jpeg), withJpgExtension(picked->filename)};
}
