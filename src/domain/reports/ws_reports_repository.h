/*
 * Defines the asynchronous boundary between the report operations and whatever fetches their data.
 * Each call takes its filters by value and gives a task that yields a complete report structure,
 * so a caller awaits one result and reads its rows. Several calls share a report type and differ
 * only in their filters, which lets the same display code serve them. No call depends on an
 * earlier one, and the interface itself holds no state.
 */
#pragma once

#include "domain/reports/abc_analysis_report.h"
#include "domain/reports/inventory_report.h"
#include "domain/reports/organization_debts_report.h"
#include "domain/reports/product_card_report.h"
#include "domain/reports/settlement_report.h"
#include "domain/reports/stock_balance_report.h"
#include "domain/reports/stock_transfers_report.h"
#include "domain/reports/storno_report.h"
#include "domain/reports/supply_fulfillment_report.h"
#include "domain/reports/supply_statement_report.h"
#include "domain/reports/turnover_report.h"
#include "domain/reports/user_activity_report.h"

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>

// The workspace's reports, fetched anew each time. They need a global and
// a workspace session: the workspace token is the one that reaches the
// service. Periods are calendar dates ("2024-03-05").
class WsReportsRepository {
public:
    // Virtual because implementations are owned through a pointer to this interface, and deleting
    // one that way needs the derived destructor to run.
    virtual ~WsReportsRepository() = default;

    virtual QCoro::Task<AbcAnalysisReport> getAbcAnalysis(QString dateFrom, QString dateTo, QString stockId) = 0;
    virtual QCoro::Task<UserActivityReport> getUserActivity(QString dateFrom, QString dateTo) = 0;
    virtual QCoro::Task<StornoReport> getStornoReport(QString dateFrom, QString dateTo) = 0;
    virtual QCoro::Task<InventoryReport> getInventoryReport(QString dateFrom, QString dateTo, QString stockId) = 0;
    virtual QCoro::Task<OrganizationDebtsReport> getOrganizationDebts(QString creditorId, QString targetId) = 0;
    // This and the next two calls give the same row type; they differ in whether the rows are
    // asked for without a filter, for one target or for one provider.
    virtual QCoro::Task<SettlementReport> getSettlementSummary() = 0;
    virtual QCoro::Task<SettlementReport> getSettlementByTarget(QString targetId) = 0;
    virtual QCoro::Task<SettlementReport> getSettlementByProvider(QString providerId) = 0;
    virtual QCoro::Task<StockTransfersReport> getOutgoing(QString dateFrom, QString dateTo, QString stockId) = 0;
    virtual QCoro::Task<StockTransfersReport> getIncoming(QString dateFrom, QString dateTo, QString stockId) = 0;
    // The destination comes before the source, the reverse of the field order in
    // StockTransferEntry. Both are strings, so swapped arguments compile without a warning.
    virtual QCoro::Task<StockTransfersReport> getStockTransfers(QString dateFrom, QString dateTo, QString destStockId, QString sourceStockId) = 0;
    virtual QCoro::Task<ProductCardReport> getProductMovements(QString dateFrom, QString dateTo, QString productId) = 0;
    // Shares its report type with getProductMovements but adds a stock filter. The product is
    // stored once on the report, not on each row.
    virtual QCoro::Task<ProductCardReport> getProductCard(QString dateFrom, QString dateTo, QString productId, QString stockId) = 0;
    virtual QCoro::Task<TurnoverReport> getTurnover(QString dateFrom, QString dateTo, QString stockId) = 0;
    // Selects by the organisation's tax number, not by a stock id as the other balance call does.
    virtual QCoro::Task<StockBalanceReport> getOrgBalance(QString inn) = 0;
    virtual QCoro::Task<StockBalanceReport> getMultiStockBalance(QStringList stockIds, QMap<QString, QString> stockNames) = 0;
    virtual QCoro::Task<SupplyFulfillmentReport> getOverSupply(QString stockId) = 0;
    virtual QCoro::Task<SupplyFulfillmentReport> getSupplyFulfillment(QString stockId) = 0;
    // The ids and names of the chosen stocks come first, then the id and name of the supply stock.
    // The last two are both plain strings, so their order is not checked by the compiler.
    virtual QCoro::Task<SupplyStatementReport> getSupplyStatement(QStringList stockIds, QMap<QString, QString> stockNames, QString supplyStockId, QString supplyStockName) = 0;
};
