#include "data/reports/ws_reports_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/reports/reports_mappers.h"
#include "data/tokens/auth_token_manager.h"

// Shares ownership of both objects, so they live at least as long as the repository. Neither
// pointer may be null, since the queries dereference both without a test.
WsReportsRepositoryImpl::WsReportsRepositoryImpl(std::shared_ptr<ApiClient> client,
                                                 std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens)) {}

// Goes back to RepositoryTokens on each call instead of storing the result, which leaves the token
// manager as the one place that owns the token.
QString WsReportsRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

QCoro::Task<AbcAnalysisReport> WsReportsRepositoryImpl::getAbcAnalysis(QString dateFrom, QString dateTo, QString stockId) {
    co_return toDomain(co_await _client->getAbcAnalysis(_token(), dateFrom, dateTo, stockId));
}

QCoro::Task<UserActivityReport> WsReportsRepositoryImpl::getUserActivity(QString dateFrom, QString dateTo) {
    co_return toDomain(co_await _client->getUserActivity(_token(), dateFrom, dateTo));
}

QCoro::Task<StornoReport> WsReportsRepositoryImpl::getStornoReport(QString dateFrom, QString dateTo) {
    co_return toDomain(co_await _client->getStornoReport(_token(), dateFrom, dateTo));
}

QCoro::Task<InventoryReport> WsReportsRepositoryImpl::getInventoryReport(QString dateFrom, QString dateTo, QString stockId) {
    co_return toDomain(co_await _client->getInventoryReport(_token(), dateFrom, dateTo, stockId));
}

QCoro::Task<OrganizationDebtsReport> WsReportsRepositoryImpl::getOrganizationDebts(QString creditorId, QString targetId) {
    co_return toDomain(co_await _client->getOrganizationDebts(_token(), creditorId, targetId));
}

// The three settlement queries yield the same report type and differ in the client call and in the
// id that narrows it; this one sends nothing but the token.
QCoro::Task<SettlementReport> WsReportsRepositoryImpl::getSettlementSummary() {
    co_return toDomain(co_await _client->getSettlementSummary(_token()));
}

QCoro::Task<SettlementReport> WsReportsRepositoryImpl::getSettlementByTarget(QString targetId) {
    co_return toDomain(co_await _client->getSettlementByTarget(_token(), targetId));
}

QCoro::Task<SettlementReport> WsReportsRepositoryImpl::getSettlementByProvider(QString providerId) {
    co_return toDomain(co_await _client->getSettlementByProvider(_token(), providerId));
}

QCoro::Task<StockTransfersReport> WsReportsRepositoryImpl::getOutgoing(QString dateFrom, QString dateTo, QString stockId) {
    co_return toDomain(co_await _client->getOutgoing(_token(), dateFrom, dateTo, stockId));
}

QCoro::Task<StockTransfersReport> WsReportsRepositoryImpl::getIncoming(QString dateFrom, QString dateTo, QString stockId) {
    co_return toDomain(co_await _client->getIncoming(_token(), dateFrom, dateTo, stockId));
}

// The destination comes before the source, here and in the client call. Both are QString, so
// swapped ids would still compile and ask for the opposite direction.
QCoro::Task<StockTransfersReport> WsReportsRepositoryImpl::getStockTransfers(QString dateFrom, QString dateTo, QString destStockId, QString sourceStockId) {
    co_return toDomain(co_await _client->getStockTransfers(_token(), dateFrom, dateTo, destStockId, sourceStockId));
}

QCoro::Task<ProductCardReport> WsReportsRepositoryImpl::getProductMovements(QString dateFrom, QString dateTo, QString productId) {
    co_return toDomain(co_await _client->getProductMovements(_token(), dateFrom, dateTo, productId));
}

QCoro::Task<ProductCardReport> WsReportsRepositoryImpl::getProductCard(QString dateFrom, QString dateTo, QString productId, QString stockId) {
    co_return toDomain(co_await _client->getProductCard(_token(), dateFrom, dateTo, productId, stockId));
}

QCoro::Task<TurnoverReport> WsReportsRepositoryImpl::getTurnover(QString dateFrom, QString dateTo, QString stockId) {
    co_return toDomain(co_await _client->getTurnover(_token(), dateFrom, dateTo, stockId));
}

QCoro::Task<StockBalanceReport> WsReportsRepositoryImpl::getOrgBalance(QString inn) {
    co_return toDomain(co_await _client->getOrgBalance(_token(), inn));
}

// Only the ids go into the request. stockNames waits in the coroutine frame and joins the reply at
// the mapping step.
QCoro::Task<StockBalanceReport> WsReportsRepositoryImpl::getMultiStockBalance(QStringList stockIds, QMap<QString, QString> stockNames) {
    co_return toDomain(co_await _client->getMultiStockBalance(_token(), stockIds), stockNames);
}

QCoro::Task<SupplyFulfillmentReport> WsReportsRepositoryImpl::getOverSupply(QString stockId) {
    co_return toDomain(co_await _client->getOverSupply(_token(), stockId));
}

QCoro::Task<SupplyFulfillmentReport> WsReportsRepositoryImpl::getSupplyFulfillment(QString stockId) {
    co_return toDomain(co_await _client->getSupplyFulfillment(_token(), stockId));
}

QCoro::Task<SupplyStatementReport> WsReportsRepositoryImpl::getSupplyStatement(QStringList stockIds, QMap<QString, QString> stockNames, QString supplyStockId, QString supplyStockName) {
    co_return toDomain(co_await _client->getSupplyStatement(_token(), stockIds, supplyStockId), stockNames,
                       supplyStockName);
}
