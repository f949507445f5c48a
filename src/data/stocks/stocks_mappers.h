#pragma once

// Stock transfer objects to their entities.

#include "data/documents/documents_mappers.h"
#include "data/stocks/stock_journal_full_model.h"
#include "data/stocks/stock_journal_model.h"
#include "data/stocks/stock_model.h"
#include "data/stocks/stock_product_entry_model.h"
#include "data/units/unit_mappers.h"
#include "domain/stocks/stock.h"
#include "domain/stocks/stock_journal.h"
#include "domain/stocks/stock_journal_full.h"
#include "domain/stocks/stock_product_entry.h"

// Lets callers map optional units without testing them first: no value stays no value, and a
// present model goes to the plain UnitDataModel overload.
inline std::optional<UnitData> toDomain(const std::optional<UnitDataModel> &model) {
    return model ? std::optional(toDomain(*model)) : std::nullopt;
}

// The braces fill Stock by position. The first four values are all strings and the last three all
// bools, so a changed order would compile and mix them up. The workspace id and both timestamps
// are dropped.
inline Stock toDomain(const StockModel &m) {
    return Stock{m.id, m.inn, m.name, m.path, m.isProvider, m.isBlocked, m.hasChildren};
}

// Positional as well, with eight strings around the units, so the order must match the entity's.
inline StockProductEntry toDomain(const StockProductEntryModel &m) {
    return StockProductEntry{m.productId,       m.productName,      m.productFullName,
                             m.productModel,    m.productArticle,   m.manufacturerInn,
                             m.manufacturerName, toDomain(m.productUnits), m.balance};
}

// Leaves out workspaceId, userId and operationId.
inline StockJournal toDomain(const StockJournalModel &m) {
    StockJournal j;
    j.id = m.id;
    j.productId = m.productId;
    j.quantity = m.quantity;
    j.stockDtId = m.stockDtId;
    j.stockKtId = m.stockKtId;
    j.isActive = m.isActive;
    j.isInventory = m.isInventory;
    j.isCancelled = m.isCancelled;
    j.note = m.note;
    j.stornoId = m.stornoId;
    j.createdAt = m.createdAt;
    j.productName = m.productName;
    j.productModel = m.productModel;
    j.productArticle = m.productArticle;
    j.documents = toDomain(m.documents);
    return j;
}

// Leaves out the workspace, product and user ids and both stock paths, but keeps operationId,
// unlike the mapping above.
inline StockJournalFull toDomain(const StockJournalFullModel &m) {
    StockJournalFull j;
    j.id = m.id;
    j.quantity = m.quantity;
    j.stockDtId = m.stockDtId;
    j.stockKtId = m.stockKtId;
    j.isActive = m.isActive;
    j.isInventory = m.isInventory;
    j.note = m.note;
    j.stornoId = m.stornoId;
    j.createdAt = m.createdAt;
    j.productName = m.productName;
    j.productFullName = m.productFullName;
    j.productModel = m.productModel;
    j.productArticle = m.productArticle;
    j.manufacturerInn = m.manufacturerInn;
    j.manufacturerShortName = m.manufacturerShortName;
    j.stockDtName = m.stockDtName;
    j.stockDtInn = m.stockDtInn;
    j.stockDtOrgName = m.stockDtOrgName;
    j.stockKtName = m.stockKtName;
    j.stockKtInn = m.stockKtInn;
    j.stockKtOrgName = m.stockKtOrgName;
    j.userName = m.userName;
    j.userEmail = m.userEmail;
    j.productUnits = toDomain(m.productUnits);
    j.isCancelled = m.isCancelled;
    j.operationId = m.operationId;
    j.documents = toDomain(m.documents);
    return j;
}

// A list mapped item by item, in order.
template <typename Model>
auto toDomainItems(const QList<Model> &models) {
    // decltype does not evaluate its operand, so front() is not called and an empty input is fine:
    // it gives an empty list. The element type follows the overload, so a QList<StockModel> gives
    // a QList<Stock>.
    QList<decltype(toDomain(models.front()))> out;
    out.reserve(models.size());
    for (const Model &m : models)
        out.append(toDomain(m));
    return out;
}
