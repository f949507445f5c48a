#pragma once

#include "app/session/flow_binding.h"

#include <QByteArray>
#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DocumentsUseCases;

// The upload of a file in the product-and-plan columns with the documents
// attached for it: an arrival or an inventory of a stock, the positions of
// a supply plan.
class StockCsvUpload {
public:
    // Makes the request for the file's normalised bytes and its documents
    // (none when there are none); answers whether it went through.
    using Send = std::function<QCoro::Task<bool>(QByteArray bytes, std::optional<QStringList> documentIds)>;

    // A file not picked (none), empty, with another header or without rows
    // is refused with a message; one the workspace or the session of
    // `binding` no longer holds for is not sent, and the user is told so.
    // The documents of a file not sent are deleted again (UnsentDocuments).
    // Whatever became of the page that started it, all it says is said
    // within the binding's scope. Answers whether the file was sent.
    static QCoro::Task<bool> run(std::optional<QByteArray> picked, QStringList documentIds, FlowBinding binding,
                                 std::shared_ptr<DocumentsUseCases> documents, Send send);
};
