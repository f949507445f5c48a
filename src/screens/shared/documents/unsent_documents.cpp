/*
 * Deletes the documents of an unsent operation one after another, counts those that stay behind
 * and tells the user of them once, at the end. The binding is asked again before each delete,
 * since the workspace or session may change while the previous one is awaited.
 */
#include "screens/shared/documents/unsent_documents.h"

#include "core/i18n/localization_extension.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/documents/documents_use_cases.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUnsentDocuments, "morlan.screens.documents")

QCoro::Task<int> UnsentDocuments::discard(std::shared_ptr<DocumentsUseCases> documents, QStringList documentIds,
                                          FlowBinding binding)
{
    int left = 0;
    for (const QString& id : documentIds) {
        // The loop runs on just to count: if the binding ends after 2 of 5 deletes, the other 3
        // are added to `left`.
        if (!binding.holds() || !documents) {
            // A delete now would go to another workspace or user.
            ++left;
            continue;
        }
        try {
            co_await documents->deleteDocument(id);
        } catch (...) {
            // One failed delete does not stop the rest.
            qCWarning(lcUnsentDocuments) << "document" << id << "of an operation not sent was not deleted";
            ++left;
        }
    }
    if (left == 0) {
        co_return left;
    }
    if (!binding.holds()) {
        binding.reportStop(TR_KEY("ws_import_documents_left_workspace"), TR_KEY("ws_import_documents_session_ended"),
                           {{QStringLiteral("count"), left}});
        co_return left;
    }
    // Stays in force to the end of the function, so the warning is made within the binding's
    // scope.
    const AppMessageScopeGuard within(binding.messages());
    AppTooltipNotifier::instance().showMade(
        AppMessageStatus::warn,
        [left]() -> QString {
            // The count is captured by value, so the text can still be made after this coroutine
            // has ended.
            return LocalizationExtension::key(TR_KEY("ws_import_documents_left")) + QStringLiteral(": ") +
                   QString::number(left);
        },
        TR_KEY("ws_import_documents_left"));
    co_return left;
}
