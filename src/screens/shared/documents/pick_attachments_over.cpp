/*
 * Awaits the user's pick of files and turns an exception from it into an empty list and an error
 * message, so a caller cannot tell a failed pick from a cancelled one by the result.
 */
#include "screens/shared/documents/pick_attachments_over.h"

#include "app/files/pick_document_attachments.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "ui/files/widgets_file_picker.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<QList<PickedAttachment>> pickAttachmentsOver(QWidget* context)
{
    // `context` may be destroyed while the pick is awaited; the raw pointer could not tell.
    QPointer<QWidget> guard(context);
    try {
        // Held by the coroutine, so the picker lives until the pick is over.
        std::shared_ptr<FilePicker> picker = getIt().isRegistered<FilePicker>()
                                                 ? getIt().getShared<FilePicker>()
                                                 : std::make_shared<WidgetsFilePicker>(context);
        QList<PickedAttachment> picked = co_await pickDocumentAttachments(picker);
        co_return picked;
    } catch (...) {
        if (guard) {
            AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                                  ERR_KEY("documents.file_read.failed"));
        }
    }
    co_return QList<PickedAttachment>{};
}
