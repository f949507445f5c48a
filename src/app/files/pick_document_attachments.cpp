#include "app/files/pick_document_attachments.h"

#include "app/await_app_resumed.h"

QCoro::Task<QList<PickedFileBytes>> pickDocumentAttachments(std::shared_ptr<FilePicker> picker,
                                                            PlatformFileBytes::Pause pause) {
    const QList<std::shared_ptr<PickedFile>> files = co_await picker->pickFiles(true);
    if (files.isEmpty())
        co_return QList<PickedFileBytes>{};
    co_await awaitAppResumed();
    QList<PickedFileBytes> picked;
    for (const std::shared_ptr<PickedFile> &file : files) {
        QByteArray bytes = co_await requirePlatformFileBytes(file, pause);
        picked.append({std::move(bytes), file->name()});
    }
    co_return picked;
}
