/*
 * Sends report requests to ApiClient through call() and returns tasks that yield typed response
 * DTOs. Periods, stock ids and organization ids are taken as text and forwarded as they are, with
 * no date parsing and no check that dateFrom precedes dateTo. Several reports share both signature
 * and result type, so the name string and member pointer of a method have to be kept in step by
 * hand.
 */
#include "data/client/refreshing_api_client.h"

// WsReportsService: the workspace token only; without a workspace pair
// a report fails before anything is sent.

QCoro::Task<AbcAnalysisResponseDto> RefreshingApiClient::getAbcAnalysis(QString, QString dateFrom, QString dateTo, QString stockId) {
    // The period comes first and the stock last. stockId is a plain string, so it can't be left
    // unset, only empty, and an empty one is forwarded.
    return call(QStringLiteral("getAbcAnalysis"), &ApiClient::getAbcAnalysis, dateFrom, dateTo, stockId);
}

QCoro::Task<UserActivityResponseDto> RefreshingApiClient::getUserActivity(QString, QString dateFrom, QString dateTo) {
    return call(QStringLiteral("getUserActivity"), &ApiClient::getUserActivity, dateFrom, dateTo);
}

QCoro::Task<StornoReportResponseDto> RefreshingApiClient::getStornoReport(QString, QString dateFrom, QString dateTo) {
    return call(QStringLiteral("getStornoReport"), &ApiClient::getStornoReport, dateFrom, dateTo);
}

QCoro::Task<InventoryReportResponseDto> RefreshingApiClient::getInventoryReport(QString, QString dateFrom, QString dateTo, QString stockId) {
    return call(QStringLiteral("getInventoryReport"), &ApiClient::getInventoryReport, dateFrom, dateTo, stockId);
}

// The creditor comes before the target. Both are ids of type QString, and exchanging them would
// compile while asking about the reverse relation.
QCoro::Task<OrganizationDebtsResponseDto> RefreshingApiClient::getOrganizationDebts(QString, QString creditorId, QString targetId) {
    return call(QStringLiteral("getOrganizationDebts"), &ApiClient::getOrganizationDebts, creditorId, targetId);
}

// Takes no filter at all; getSettlementByTarget and getSettlementByProvider return the same type
// but need one id each.
QCoro::Task<SettlementResponseDto> RefreshingApiClient::getSettlementSummary(QString) {
    return call(QStringLiteral("getSettlementSummary"), &ApiClient::getSettlementSummary);
}

QCoro::Task<SettlementResponseDto> RefreshingApiClient::getSettlementByTarget(QString, QString targetId) {
    return call(QStringLiteral("getSettlementByTarget"), &ApiClient::getSettlementByTarget, targetId);
}

QCoro::Task<SettlementResponseDto> RefreshingApiClient::getSettlementByProvider(QString, QString providerId) {
    return call(QStringLiteral("getSettlementByProvider"), &ApiClient::getSettlementByProvider, providerId);
}

// Matches getIncoming in parameters and result type, so a mixed-up member pointer would give the
// opposite direction without any compile error.
QCoro::Task<StockTransfersResponseDto> RefreshingApiClient::getOutgoing(QString, QString dateFrom, QString dateTo, QString stockId) {
    return call(QStringLiteral("getOutgoing"), &ApiClient::getOutgoing, dateFrom, dateTo, stockId);
}

QCoro::Task<StockTransfersResponseDto> RefreshingApiClient::getIncoming(QString, QString dateFrom, QString dateTo, QString stockId) {
    return call(QStringLiteral("getIncoming"), &ApiClient::getIncoming, dateFrom, dateTo, stockId);
}

// The destination stock stands before the source. For a transfer from A to B, a caller passes the
// dates, then B, then A. moveProduct uses the other order, source first.
QCoro::Task<StockTransfersResponseDto> RefreshingApiClient::getStockTransfers(QString, QString dateFrom, QString dateTo, QString destStockId, QString sourceStockId) {
    return call(QStringLiteral("getStockTransfers"), &ApiClient::getStockTransfers, dateFrom, dateTo, destStockId, sourceStockId);
}

QCoro::Task<ProductCardResponseDto> RefreshingApiClient::getProductMovements(QString, QString dateFrom, QString dateTo, QString productId) {
    return call(QStringLiteral("getProductMovements"), &ApiClient::getProductMovements, dateFrom, dateTo, productId);
}

// Adds a stock id to the arguments of getProductMovements and yields the same
// ProductCardResponseDto, with the product still ahead of the stock.
QCoro::Task<ProductCardResponseDto> RefreshingApiClient::getProductCard(QString, QString dateFrom, QString dateTo, QString productId, QString stockId) {
    return call(QStringLiteral("getProductCard"), &ApiClient::getProductCard, dateFrom, dateTo, productId, stockId);
}

QCoro::Task<TurnoverResponseDto> RefreshingApiClient::getTurnover(QString, QString dateFrom, QString dateTo, QString stockId) {
    return call(QStringLiteral("getTurnover"), &ApiClient::getTurnover, dateFrom, dateTo, stockId);
}

QCoro::Task<ReportStockBalanceResponseDto> RefreshingApiClient::getOrgBalance(QString, QString inn) {
    return call(QStringLiteral("getOrgBalance"), &ApiClient::getOrgBalance, inn);
}

// The list of stocks comes first and the single supply stock second; the differing types let the
// compiler catch a swap here.
QCoro::Task<SupplyStatementResponseDto> RefreshingApiClient::getSupplyStatement(QString, QStringList stockIds, QString supplyStockId) {
    return call(QStringLiteral("getSupplyStatement"), &ApiClient::getSupplyStatement, stockIds, supplyStockId);
}

QCoro::Task<MultiStockBalanceResponseDto> RefreshingApiClient::getMultiStockBalance(QString, QStringList stockIds) {
    return call(QStringLiteral("getMultiStockBalance"), &ApiClient::getMultiStockBalance, stockIds);
}

// Has the same signature and result type as getSupplyFulfillment, so callers can handle both with
// the same code, but must pick the right method themselves.
QCoro::Task<SupplyFulfillmentResponseDto> RefreshingApiClient::getOverSupply(QString, QString stockId) {
    return call(QStringLiteral("getOverSupply"), &ApiClient::getOverSupply, stockId);
}

QCoro::Task<SupplyFulfillmentResponseDto> RefreshingApiClient::getSupplyFulfillment(QString, QString stockId) {
    return call(QStringLiteral("getSupplyFulfillment"), &ApiClient::getSupplyFulfillment, stockId);
}
