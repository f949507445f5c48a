/*
 * Passes each report request to the repository method of the same name, with the arguments in the
 * same order, and returns the task it receives. No method here is a coroutine: nothing is awaited,
 * so the result, or a failure stored in the task, surfaces where the caller awaits it. Arguments
 * are taken by value on both sides of the call, which matters because the local copies are gone
 * once a method returns while the task may still be running.
 */
#include "domain/reports/ws_reports_use_cases.h"

// The pointer must not be null, since every method dereferences it without a check. Moving it into
// the member avoids an extra reference count change.
WsReportsUseCases::WsReportsUseCases(std::shared_ptr<WsReportsRepository> repository)
    : _repository(std::move(repository)) {}

// The dates go on as plain text, with no check that dateFrom precedes dateTo or that either one
// parses; a caller that needs such a check makes it beforehand.
QCoro::Task<AbcAnalysisReport> WsReportsUseCases::getAbcAnalysis(QString dateFrom, QString dateTo, QString stockId) {
    return _repository->getAbcAnalysis(dateFrom, dateTo, stockId);
}

QCoro::Task<UserActivityReport> WsReportsUseCases::getUserActivity(QString dateFrom, QString dateTo) {
    return _repository->getUserActivity(dateFrom, dateTo);
}

QCoro::Task<StornoReport> WsReportsUseCases::getStornoReport(QString dateFrom, QString dateTo) {
    return _repository->getStornoReport(dateFrom, dateTo);
}

QCoro::Task<InventoryReport> WsReportsUseCases::getInventoryReport(QString dateFrom, QString dateTo, QString stockId) {
    return _repository->getInventoryReport(dateFrom, dateTo, stockId);
}

// Both ids are strings, creditor first; keep that order here, because a swap would still compile
// and ask for the opposite relation.
QCoro::Task<OrganizationDebtsReport> WsReportsUseCases::getOrganizationDebts(QString creditorId, QString targetId) {
    return _repository->getOrganizationDebts(creditorId, targetId);
}

QCoro::Task<SettlementReport> WsReportsUseCases::getSettlementSummary() {
    return _repository->getSettlementSummary();
}

QCoro::Task<SettlementReport> WsReportsUseCases::getSettlementByTarget(QString targetId) {
    return _repository->getSettlementByTarget(targetId);
}

QCoro::Task<SettlementReport> WsReportsUseCases::getSettlementByProvider(QString providerId) {
    return _repository->getSettlementByProvider(providerId);
}

QCoro::Task<StockTransfersReport> WsReportsUseCases::getOutgoing(QString dateFrom, QString dateTo, QString stockId) {
    return _repository->getOutgoing(dateFrom, dateTo, stockId);
}

QCoro::Task<StockTransfersReport> WsReportsUseCases::getIncoming(QString dateFrom, QString dateTo, QString stockId) {
    return _repository->getIncoming(dateFrom, dateTo, stockId);
}

// Destination precedes source in both signatures. Changing the order in only one of them would
// silently reverse the direction of the filter.
QCoro::Task<StockTransfersReport> WsReportsUseCases::getStockTransfers(QString dateFrom, QString dateTo, QString destStockId, QString sourceStockId) {
    return _repository->getStockTransfers(dateFrom, dateTo, destStockId, sourceStockId);
}

QCoro::Task<ProductCardReport> WsReportsUseCases::getProductMovements(QString dateFrom, QString dateTo, QString productId) {
    return _repository->getProductMovements(dateFrom, dateTo, productId);
}

QCoro::Task<ProductCardReport> WsReportsUseCases::getProductCard(QString dateFrom, QString dateTo, QString productId, QString stockId) {
    return _repository->getProductCard(dateFrom, dateTo, productId, stockId);
}

QCoro::Task<TurnoverReport> WsReportsUseCases::getTurnover(QString dateFrom, QString dateTo, QString stockId) {
    return _repository->getTurnover(dateFrom, dateTo, stockId);
}

QCoro::Task<StockBalanceReport> WsReportsUseCases::getOrgBalance(QString inn) {
    return _repository->getOrgBalance(inn);
}

// The list and the map are handed over as given: nothing here checks that each id has a name or
// that the map has no extra ids.
QCoro::Task<StockBalanceReport> WsReportsUseCases::getMultiStockBalance(QStringList stockIds, QMap<QString, QString> stockNames) {
    return _repository->getMultiStockBalance(stockIds, stockNames);
}

QCoro::Task<SupplyFulfillmentReport> WsReportsUseCases::getOverSupply(QString stockId) {
    return _repository->getOverSupply(stockId);
}

QCoro::Task<SupplyFulfillmentReport> WsReportsUseCases::getSupplyFulfillment(QString stockId) {
    return _repository->getSupplyFulfillment(stockId);
}

// An empty stock list is passed on like any other, and the supply stock is not compared with the
// chosen stocks, so an id present in both stays in both.
QCoro::Task<SupplyStatementReport> WsReportsUseCases::getSupplyStatement(QStringList stockIds, QMap<QString, QString> stockNames, QString supplyStockId, QString supplyStockName) {
    return _repository->getSupplyStatement(stockIds, stockNames, supplyStockId, supplyStockName);
}
