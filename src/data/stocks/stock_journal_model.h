#pragma once

#include "data/documents/document_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class StockJournalMessage;
}

// One entry of the stock journal, from StockJournalMessage. The debit
// stock gains the quantity, the credit stock loses it.
struct StockJournalModel {
    QString id;
    QString workspaceId;
    QString productId;
    QString quantity; // decimal text
    std::optional<QString> stockDtId;
    std::optional<QString> stockKtId;
    QString userId;
    bool isActive = false;
    bool isInventory = false;
    bool isCancelled = false;
    std::optional<QString> note;
    std::optional<QString> stornoId;
    std::optional<QDateTime> createdAt;
    std::optional<QString> operationId;
    std::optional<QString> productName;
    std::optional<QString> productModel;
    std::optional<QString> productArticle;
    QList<DocumentModel> documents;

    static StockJournalModel fromProto(const morlan::StockJournalMessage &message);
    QVariantMap toJson() const;
};
