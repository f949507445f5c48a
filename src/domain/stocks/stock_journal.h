#pragma once

#include "domain/documents/document.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One entry of a product's journal.
struct StockJournal {
    QString id;
    QString productId;
    QString quantity; // decimal text
    std::optional<QString> stockDtId; // the stock whose balance the entry increases
    std::optional<QString> stockKtId; // the stock whose balance the entry decreases
    bool isActive = false;
    bool isInventory = false;
    bool isCancelled = false;
    std::optional<QString> note;
    std::optional<QString> stornoId; // present and not empty on a reversal entry
    std::optional<QDateTime> createdAt;
    std::optional<QString> productName;
    std::optional<QString> productModel;
    std::optional<QString> productArticle;
    QList<Document> documents;
};
