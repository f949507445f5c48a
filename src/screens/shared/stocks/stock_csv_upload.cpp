/*
 * Checks a picked CSV file, sends it with its documents, and discards those documents when the
 * file did not go through. Normalising comes first, then the check that the binding still holds,
 * then the request; a failure at one step leaves sent false and falls through to the clean-up.
 */
#include "screens/shared/stocks/stock_csv_upload.h"

#include "core/csv/csv_header_controller.h"
#include "core/csv/csv_import_result.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "screens/shared/catalogue/catalogue_files.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/documents/unsent_documents.h"
#include "screens/shared/stocks/stock_csv.h"

#include <utility>

QCoro::Task<bool> StockCsvUpload::run(std::optional<QByteArray> picked, QStringList documentIds, FlowBinding binding,
                                      std::shared_ptr<DocumentsUseCases> documents, Send send)
{
    std::optional<CsvImportResult> normalised;
    // The message scope guard lives in this block, which has no co_await, so it is released before
    // the coroutine can suspend.
    if (picked) {
        // Refusals go through the notifier, so they are also in the support log.
        const AppMessageScopeGuard within(binding.messages());
        normalised = CatalogueFiles::normaliseCsvImport(
            *picked,
            [](const QByteArray& bytes) {
                return CsvHeaderController::stockAndPlanColumns().normalizeImportForUpload(bytes);
            },
            &StockCsv::headerMismatchText);
    }
    bool sent = false;
    if (normalised && !binding.holds()) {
        binding.reportStop(TR_KEY("ws_operation_not_sent_left_workspace"), TR_KEY("ws_operation_not_sent_session_ended"));
    } else if (normalised) {
        // The ids are passed without being moved, because the clean-up below needs them if the
        // request answers false.
        QCoro::Task<bool> request = send(normalised->bytes, documentIdsOrNull(documentIds));
        sent = co_await std::move(request);
    }
    if (!sent && !documentIds.isEmpty()) {
        // Moving the arguments is fine here, as nothing after this reads them.
        co_await UnsentDocuments::discard(std::move(documents), std::move(documentIds), std::move(binding));
    }
    co_return sent;
}
