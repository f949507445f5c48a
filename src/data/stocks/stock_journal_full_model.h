/*
 * Gathers an entry with its product, stock and user details, so that it can be shown without
 * looking up each id. The stock details form a dt group and a kt group, and each of those fields
 * is optional on its own.
 */
#pragma once

#include "data/documents/document_model.h"
#include "data/units/unit_data_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class StockJournalFullMessage;
}

// A journal entry with the names the service resolved, from
// StockJournalFullMessage.
struct StockJournalFullModel {
    QString id;
    QString workspaceId;
    QString productId;
    // Kept as the text that was received; no arithmetic is done on it here.
    QString quantity;
    // No value means the message did not set the field, which differs from an empty string.
    std::optional<QString> stockDtId;
    std::optional<QString> stockKtId;
    QString userId;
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
    // Written by toJson, but not carried into the domain entity, and the same holds for
    // stockKtPath.
    std::optional<QString> stockDtPath;
    std::optional<QString> stockDtInn;
    std::optional<QString> stockDtOrgName;
    std::optional<QString> stockKtName;
    std::optional<QString> stockKtPath;
    std::optional<QString> stockKtInn;
    std::optional<QString> stockKtOrgName;
    QString userName;
    QString userEmail;
    std::optional<UnitDataModel> productUnits;
    bool isCancelled = false;
    std::optional<QString> operationId;
    QList<DocumentModel> documents;

    static StockJournalFullModel fromProto(const morlan::StockJournalFullMessage &message);
    QVariantMap toJson() const;
};
