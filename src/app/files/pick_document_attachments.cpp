/*
 * Turns one pick into a list with one entry per file. The dialog is awaited first, then the return
 * to the foreground, and then the files are read in sequence.
 */
#include "app/files/pick_document_attachments.h"

#include "app/await_app_resumed.h"
#include "core/errors/platform_file_read_exception.h"

#include <optional>

QCoro::Task<QList<PickedAttachment>> pickDocumentAttachments(std::shared_ptr<FilePicker> picker,
                                                             PlatformFileBytes::Pause pause) {
    const QList<std::shared_ptr<PickedFile>> files = co_await picker->pickFiles(true);
    if (files.isEmpty())
        co_return QList<PickedAttachment>{};
    co_await awaitAppResumed();
    QList<PickedAttachment> picked;
    for (const std::shared_ptr<PickedFile> &file : files) {
        PickedAttachment attachment;
        attachment.filename = file->name();
        // The try sits inside the loop, so a PlatformFileReadException costs this one entry its
        // bytes; an exception of another type leaves the coroutine and the list is lost.
        try {
            std::optional<QByteArray> bytes = co_await readPlatformFileBytes(file, pause);
            if (bytes && !bytes->isEmpty())
                attachment.bytes = std::move(*bytes);
            else
                attachment.unread = PickedAttachment::Unread::empty;
        } catch (const PlatformFileReadException &) {
            attachment.unread = PickedAttachment::Unread::unreadable;
        }
        picked.append(attachment);
    }
    co_return picked;
}
