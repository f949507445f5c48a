/*
 * Gives the reports screen one object to call instead of the repository itself. It holds a shared
 * pointer to the repository and no other state, so calls may come in any order and a repeated call
 * asks again. The signatures mirror the repository's, and a change to one has to be made in the
 * other and in the forwarding body.
 */
#pragma once

#include "domain/reports/ws_reports_repository.h"

#include <memory>

// The reports screen's operations, forwarded to the repository.
class WsReportsUseCases {
public:
    // Needs a non-null repository. Being explicit, it keeps a repository pointer from turning into
    // this class by an implicit conversion.
    explicit WsReportsUseCases(std::shared_ptr<WsReportsRepository> repository);

    // The task has to be kept or awaited by the caller, as this class stores neither the task nor
    // its result.
    QCoro::Task<AbcAnalysisReport> getAbcAnalysis(QString dateFrom, QString dateTo, QString stockId);
    QCoro::Task<UserActivityReport> getUserActivity(QString dateFrom, QString dateTo);
    QCoro::Task<StornoReport> getStornoReport(QString dateFrom, QString dateTo);
    QCoro::Task<InventoryReport> getInventoryReport(QString dateFrom, QString dateTo, QString stockId);
    QCoro::Task<OrganizationDebtsReport> getOrganizationDebts(QString creditorId, QString targetId);
    QCoro::Task<SettlementReport> getSettlementSummary();
    QCoro::Task<SettlementReport> getSettlementByTarget(QString targetId);
    QCoro::Task<SettlementReport> getSettlementByProvider(QString providerId);
    QCoro::Task<StockTransfersReport> getOutgoing(QString dateFrom, QString dateTo, QString stockId);
    QCoro::Task<StockTransfersReport> getIncoming(QString dateFrom, QString dateTo, QString stockId);
    // The destination stock is the third argument and the source stock the fourth.
    QCoro::Task<StockTransfersReport> getStockTransfers(QString dateFrom, QString dateTo, QString destStockId, QString sourceStockId);
    QCoro::Task<ProductCardReport> getProductMovements(QString dateFrom, QString dateTo, QString productId);
    QCoro::Task<ProductCardReport> getProductCard(QString dateFrom, QString dateTo, QString productId, QString stockId);
    QCoro::Task<TurnoverReport> getTurnover(QString dateFrom, QString dateTo, QString stockId);
    QCoro::Task<StockBalanceReport> getOrgBalance(QString inn);
    QCoro::Task<StockBalanceReport> getMultiStockBalance(QStringList stockIds, QMap<QString, QString> stockNames);
    QCoro::Task<SupplyFulfillmentReport> getOverSupply(QString stockId);
    QCoro::Task<SupplyFulfillmentReport> getSupplyFulfillment(QString stockId);
    QCoro::Task<SupplyStatementReport> getSupplyStatement(QStringList stockIds, QMap<QString, QString> stockNames, QString supplyStockId, QString supplyStockName);

private:
    // Shared ownership keeps the repository alive as long as this object exists. Nothing here
    // extends that to a task that outlives the object.
    std::shared_ptr<WsReportsRepository> _repository;
};
