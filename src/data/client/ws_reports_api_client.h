/*
 * Declares the read-only report queries of a workspace, each returning its own or a shared
 * response type. One group covers a period and takes dateFrom and dateTo; the others, such as
 * settlements, debts, balances and supply fulfillment, take no dates. No report has a page or
 * limit parameter, so a caller cannot ask for the answer in parts.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/reports/abc_analysis_response_dto.h"
#include "data/reports/inventory_report_response_dto.h"
#include "data/reports/multi_stock_balance_response_dto.h"
#include "data/reports/organization_debts_response_dto.h"
#include "data/reports/product_card_response_dto.h"
#include "data/reports/report_stock_balance_response_dto.h"
#include "data/reports/settlement_response_dto.h"
#include "data/reports/stock_transfers_response_dto.h"
#include "data/reports/storno_report_response_dto.h"
#include "data/reports/supply_fulfillment_response_dto.h"
#include "data/reports/supply_statement_response_dto.h"
#include "data/reports/turnover_response_dto.h"
#include "data/reports/user_activity_response_dto.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

// The operations of WsReportsService. A period travels as two calendar
// dates ("2024-03-05"), as the caller wrote them.
#define MORLAN_WS_REPORTS_API_OPERATIONS(OP) \
    OP(QCoro::Task<AbcAnalysisResponseDto> getAbcAnalysis(QString token, QString dateFrom, QString dateTo, \
                                                          QString stockId)) \
    OP(QCoro::Task<UserActivityResponseDto> getUserActivity(QString token, QString dateFrom, QString dateTo)) \
    OP(QCoro::Task<StornoReportResponseDto> getStornoReport(QString token, QString dateFrom, QString dateTo)) \
    OP(QCoro::Task<InventoryReportResponseDto> getInventoryReport(QString token, QString dateFrom, QString dateTo, \
                                                                  QString stockId)) \
    OP(QCoro::Task<OrganizationDebtsResponseDto> getOrganizationDebts(QString token, QString creditorId, \
                                                                      QString targetId)) \
    OP(QCoro::Task<SettlementResponseDto> getSettlementSummary(QString token)) \
    OP(QCoro::Task<SettlementResponseDto> getSettlementByTarget(QString token, QString targetId)) \
    OP(QCoro::Task<SettlementResponseDto> getSettlementByProvider(QString token, QString providerId)) \
    OP(QCoro::Task<StockTransfersResponseDto> getOutgoing(QString token, QString dateFrom, QString dateTo, \
                                                          QString stockId)) \
    OP(QCoro::Task<StockTransfersResponseDto> getIncoming(QString token, QString dateFrom, QString dateTo, \
                                                          QString stockId)) \
    OP(QCoro::Task<StockTransfersResponseDto> getStockTransfers(QString token, QString dateFrom, QString dateTo, \
                                                                QString destStockId, QString sourceStockId)) \
    OP(QCoro::Task<ProductCardResponseDto> getProductMovements(QString token, QString dateFrom, QString dateTo, \
                                                               QString productId)) \
    OP(QCoro::Task<ProductCardResponseDto> getProductCard(QString token, QString dateFrom, QString dateTo, \
                                                          QString productId, QString stockId)) \
    OP(QCoro::Task<TurnoverResponseDto> getTurnover(QString token, QString dateFrom, QString dateTo, \
                                                    QString stockId)) \
    OP(QCoro::Task<ReportStockBalanceResponseDto> getOrgBalance(QString token, QString inn)) \
    OP(QCoro::Task<SupplyStatementResponseDto> getSupplyStatement(QString token, QStringList stockIds, \
                                                                  QString supplyStockId)) \
    OP(QCoro::Task<MultiStockBalanceResponseDto> getMultiStockBalance(QString token, QStringList stockIds)) \
    OP(QCoro::Task<SupplyFulfillmentResponseDto> getOverSupply(QString token, QString stockId)) \
    OP(QCoro::Task<SupplyFulfillmentResponseDto> getSupplyFulfillment(QString token, QString stockId))

// Reports with a common response type are easy to confuse, as the compiler sees no difference:
// getOutgoing and getIncoming, getSettlementByTarget and getSettlementByProvider, getOverSupply
// and getSupplyFulfillment match in parameter types and result. getStockTransfers takes the
// destination stock before the source: for goods going from "A" to "B" the last two arguments are
// "B", "A". getOrganizationDebts takes the creditor before the target.
class WsReportsApiClient {
public:
    virtual ~WsReportsApiClient() = default;

    // Dates are plain strings, so the types do not stop a period that runs backwards, such as
    // "2024-03-31" to "2024-03-01". No parameter in the list is optional; a first one also needs
    // the <optional> include, which this header does not have. getProductMovements differs from
    // getProductCard in having no stockId.
    MORLAN_WS_REPORTS_API_OPERATIONS(MORLAN_API_PURE)
};
