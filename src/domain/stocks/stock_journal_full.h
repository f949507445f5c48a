#pragma once

#include "domain/documents/document.h"
#include "domain/units/unit_data.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One entry of the workspace's journal with the names the service resolved.
struct StockJournalFull {
    QString id;
    QString quantity;
    std::optional<QString> stockDtId;
    std::optional<QString> stockKtId;
    bool isActive = false;
    bool isInventory = false;
    std::optional<QString> note;
    std::optional<QString> stornoId;
    std::optional<QDateTime> createdAt;
    QString productName;
    QString productFullName;
    QString productModel;
    QString productArticle;
    QString manufacturerInn;
    QString manufacturerShortName;
    std::optional<QString> stockDtName;
    std::optional<QString> stockDtInn;
    std::optional<QString> stockDtOrgName;
    std::optional<QString> stockKtName;
    std::optional<QString> stockKtInn;
    std::optional<QString> stockKtOrgName;
    QString userName;
    QString userEmail;
    std::optional<UnitData> productUnits;
    bool isCancelled = false;
    // The stock operation that made the entry; its documents are linked to
    // the entity type "stock_operation" with this id.
    std::optional<QString> operationId;
    QList<Document> documents;
};
