/*
 * Declares the report queries as coroutines that override WsReportsRepository, so callers can work
 * against the interface without knowing of the client or the tokens. Parameters are values, not
 * references, because a coroutine frame keeps its own copy of a value parameter, while a reference
 * could dangle once the caller's temporary is gone during a suspension.
 */
#pragma once

#include "domain/reports/ws_reports_repository.h"

#include <memory>

// Forward declarations are enough for the shared_ptr members, and they keep both headers out of
// the files that include this one.
class ApiClient;
class AuthTokenManager;

// The reports over "authorizedClient", which runs every report with the
// workspace token.
class WsReportsRepositoryImpl : public WsReportsRepository {
public:
    WsReportsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    QCoro::Task<AbcAnalysisReport> getAbcAnalysis(QString dateFrom, QString dateTo, QString stockId) override;
    QCoro::Task<UserActivityReport> getUserActivity(QString dateFrom, QString dateTo) override;
    QCoro::Task<StornoReport> getStornoReport(QString dateFrom, QString dateTo) override;
    QCoro::Task<InventoryReport> getInventoryReport(QString dateFrom, QString dateTo, QString stockId) override;
    QCoro::Task<OrganizationDebtsReport> getOrganizationDebts(QString creditorId, QString targetId) override;
    QCoro::Task<SettlementReport> getSettlementSummary() override;
    QCoro::Task<SettlementReport> getSettlementByTarget(QString targetId) override;
    QCoro::Task<SettlementReport> getSettlementByProvider(QString providerId) override;
    QCoro::Task<StockTransfersReport> getOutgoing(QString dateFrom, QString dateTo, QString stockId) override;
    QCoro::Task<StockTransfersReport> getIncoming(QString dateFrom, QString dateTo, QString stockId) override;
    // Takes the destination stock first, then the source.
    QCoro::Task<StockTransfersReport> getStockTransfers(QString dateFrom, QString dateTo, QString destStockId, QString sourceStockId) override;
    QCoro::Task<ProductCardReport> getProductMovements(QString dateFrom, QString dateTo, QString productId) override;
    QCoro::Task<ProductCardReport> getProductCard(QString dateFrom, QString dateTo, QString productId, QString stockId) override;
    QCoro::Task<TurnoverReport> getTurnover(QString dateFrom, QString dateTo, QString stockId) override;
    QCoro::Task<StockBalanceReport> getOrgBalance(QString inn) override;
    // stockNames is not part of the request; it supplies names when the reply is mapped.
    QCoro::Task<StockBalanceReport> getMultiStockBalance(QStringList stockIds, QMap<QString, QString> stockNames) override;
    QCoro::Task<SupplyFulfillmentReport> getOverSupply(QString stockId) override;
    QCoro::Task<SupplyFulfillmentReport> getSupplyFulfillment(QString stockId) override;
    QCoro::Task<SupplyStatementReport> getSupplyStatement(QStringList stockIds, QMap<QString, QString> stockNames, QString supplyStockId, QString supplyStockName) override;

private:
    // Reads through _tokens and changes no member, hence const.
    QString _token() const;

    // Both pointers are set in the constructor and not reassigned by the queries, so one client
    // and one token manager serve the object throughout.
    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
