/*
 * Requests the reports of the wsReports stub as coroutines and converts each reply to its DTO. The
 * methods build a request with the small helpers s, period and addAll, then hand it to
 * MORLAN_REPORTS_CALL, which awaits _callRpc and yields the reply that fromProto reads. Several
 * reports share a reply type, so their results look alike and only the method called tells them
 * apart. The macro exists only between its definition and the #undef at the end.
 */
#include "data/client/grpc_api_client_impl.h"

#include "ws_reports.grpc.pb.h"

// WsReportsService: read-only reports of the connected workspace. The
// texts of a period and every id are sent as the caller gave them.

namespace {

// Protobuf string fields hold UTF-8, which is what toStdString produces; the short name keeps the
// setters below readable.
std::string s(const QString &text) { return text.toStdString(); }

// Builds the range by value, and the callers assign it through mutable_period, which marks the
// period as present even when both texts are empty. The order of the two dates is not checked, so
// a range that ends before it starts is sent as it stands.
morlan::DateRange period(const QString &dateFrom, const QString &dateTo) {
    morlan::DateRange range;
    range.set_datefrom(s(dateFrom));
    range.set_dateto(s(dateTo));
    return range;
}

// Repeated is deduced from the pointer that a mutable_ accessor returns, so the helper never names
// protobuf's container type. It appends without clearing, keeping order and duplicates, and an
// empty list leaves the target as it was.
template <typename Repeated>
void addAll(Repeated *target, const QStringList &items) {
    for (const QString &item : items)
        target->Add(item.toStdString());
}

} // namespace

// Contains co_await and uses this and token by name, so it works only inside a member coroutine
// with a parameter called token. Method serves twice: GetTurnover gives the text
// "WsReportsService.GetTurnover" and also selects the stub method, so the two cannot drift apart.
// Reply is written without its namespace, which the macro adds. The request is moved from, so
// expand the macro once per request and last. The reply is a temporary that lives until the end of
// the full expression, long enough for the fromProto around it.
#define MORLAN_REPORTS_CALL(Reply, Method, request)                                                             \
    co_await _callRpc<morlan::Reply>(QStringLiteral("WsReportsService." #Method), std::move(request),         \
                                     [this, &token] { return _authOptions(token); },                          \
                                     MORLAN_GRPC_CALL(wsReports, Method))

// Pattern for the reports by stock and period: the stock id goes in as text, period fills the
// nested range, and the macro sends both.
QCoro::Task<AbcAnalysisResponseDto> GrpcApiClient::getAbcAnalysis(QString token, QString dateFrom, QString dateTo,
                                                                  QString stockId) {
    morlan::ReportAbcAnalysisRequest request;
    request.set_stockid(s(stockId));
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return AbcAnalysisResponseDto::fromProto(MORLAN_REPORTS_CALL(AbcAnalysisResponse, GetAbcAnalysis, request));
}

// Limited by period alone; no user id is sent to narrow it.
QCoro::Task<UserActivityResponseDto> GrpcApiClient::getUserActivity(QString token, QString dateFrom, QString dateTo) {
    morlan::ReportUserActivityRequest request;
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return UserActivityResponseDto::fromProto(
        MORLAN_REPORTS_CALL(UserActivityResponse, GetUserActivity, request));
}

// The period only: the request's stock is never set.
QCoro::Task<StornoReportResponseDto> GrpcApiClient::getStornoReport(QString token, QString dateFrom, QString dateTo) {
    morlan::ReportStornoRequest request;
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return StornoReportResponseDto::fromProto(MORLAN_REPORTS_CALL(StornoReportResponse, GetStornoReport, request));
}

// Sends the same inputs as getAbcAnalysis, but through its own request type, so the two requests
// are not interchangeable.
QCoro::Task<InventoryReportResponseDto> GrpcApiClient::getInventoryReport(QString token, QString dateFrom,
                                                                          QString dateTo, QString stockId) {
    morlan::ReportInventoryRequest request;
    request.set_stockid(s(stockId));
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return InventoryReportResponseDto::fromProto(
        MORLAN_REPORTS_CALL(InventoryReportResponse, GetInventoryReport, request));
}

// creditorId comes before targetId in the parameters, and both are texts, so swapped ids compile
// and ask for a different pair.
QCoro::Task<OrganizationDebtsResponseDto> GrpcApiClient::getOrganizationDebts(QString token, QString creditorId,
                                                                              QString targetId) {
    morlan::ReportOrganizationDebtsRequest request;
    request.set_targetid(s(targetId));
    request.set_creditorid(s(creditorId));
    co_return OrganizationDebtsResponseDto::fromProto(
        MORLAN_REPORTS_CALL(OrganizationDebtsResponse, GetOrganizationDebts, request));
}

// The request stays empty, so the token is the only input from the caller. The two methods below
// return the same DTO narrowed by one id.
QCoro::Task<SettlementResponseDto> GrpcApiClient::getSettlementSummary(QString token) {
    morlan::ReportSettlementSummaryRequest request;
    co_return SettlementResponseDto::fromProto(MORLAN_REPORTS_CALL(SettlementResponse, GetSettlementSummary, request));
}

// Fills targetid, where getSettlementByProvider fills providerid; pick the method by the kind of
// id at hand, because both accept plain text.
QCoro::Task<SettlementResponseDto> GrpcApiClient::getSettlementByTarget(QString token, QString targetId) {
    morlan::ReportSettlementTargetRequest request;
    request.set_targetid(s(targetId));
    co_return SettlementResponseDto::fromProto(
        MORLAN_REPORTS_CALL(SettlementResponse, GetSettlementByTarget, request));
}

QCoro::Task<SettlementResponseDto> GrpcApiClient::getSettlementByProvider(QString token, QString providerId) {
    morlan::ReportSettlementProviderRequest request;
    request.set_providerid(s(providerId));
    co_return SettlementResponseDto::fromProto(
        MORLAN_REPORTS_CALL(SettlementResponse, GetSettlementByProvider, request));
}

// Returns the same DTO type as getIncoming and getStockTransfers, so one consumer can handle all
// three. This one and getIncoming take a single stock.
QCoro::Task<StockTransfersResponseDto> GrpcApiClient::getOutgoing(QString token, QString dateFrom, QString dateTo,
                                                                  QString stockId) {
    morlan::ReportOutgoingRequest request;
    request.set_stockid(s(stockId));
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return StockTransfersResponseDto::fromProto(MORLAN_REPORTS_CALL(StockTransfersResponse, GetOutgoing, request));
}

QCoro::Task<StockTransfersResponseDto> GrpcApiClient::getIncoming(QString token, QString dateFrom, QString dateTo,
                                                                  QString stockId) {
    morlan::ReportIncomingRequest request;
    request.set_stockid(s(stockId));
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return StockTransfersResponseDto::fromProto(MORLAN_REPORTS_CALL(StockTransfersResponse, GetIncoming, request));
}

// Names both ends of the transfer, with the destination before the source in the parameters. To
// ask for transfers from "A" to "B", pass "B" first and "A" second.
QCoro::Task<StockTransfersResponseDto> GrpcApiClient::getStockTransfers(QString token, QString dateFrom,
                                                                        QString dateTo, QString destStockId,
                                                                        QString sourceStockId) {
    morlan::ReportStockTransfersRequest request;
    request.set_sourcestockid(s(sourceStockId));
    request.set_deststockid(s(destStockId));
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return StockTransfersResponseDto::fromProto(
        MORLAN_REPORTS_CALL(StockTransfersResponse, GetStockTransfers, request));
}

// Shares its DTO with getProductCard but sends no stock, only the product and the period.
QCoro::Task<ProductCardResponseDto> GrpcApiClient::getProductMovements(QString token, QString dateFrom, QString dateTo,
                                                                       QString productId) {
    morlan::ReportProductMovementsRequest request;
    request.set_productid(s(productId));
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return ProductCardResponseDto::fromProto(
        MORLAN_REPORTS_CALL(ProductCardResponse, GetProductMovements, request));
}

// The product id precedes the stock id in the parameters, although the stock is set first below.
QCoro::Task<ProductCardResponseDto> GrpcApiClient::getProductCard(QString token, QString dateFrom, QString dateTo,
                                                                  QString productId, QString stockId) {
    morlan::ReportProductCardRequest request;
    request.set_stockid(s(stockId));
    request.set_productid(s(productId));
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return ProductCardResponseDto::fromProto(MORLAN_REPORTS_CALL(ProductCardResponse, GetProductCard, request));
}

QCoro::Task<TurnoverResponseDto> GrpcApiClient::getTurnover(QString token, QString dateFrom, QString dateTo,
                                                            QString stockId) {
    morlan::ReportTurnoverRequest request;
    request.set_stockid(s(stockId));
    *request.mutable_period() = period(dateFrom, dateTo);
    co_return TurnoverResponseDto::fromProto(MORLAN_REPORTS_CALL(TurnoverResponse, GetTurnover, request));
}

// Takes an inn rather than a stock id, and no period.
QCoro::Task<ReportStockBalanceResponseDto> GrpcApiClient::getOrgBalance(QString token, QString inn) {
    morlan::ReportOrgBalanceRequest request;
    request.set_inn(s(inn));
    co_return ReportStockBalanceResponseDto::fromProto(
        MORLAN_REPORTS_CALL(ReportStockBalanceResponse, GetOrgBalance, request));
}

// One supply stock is set against a list of stocks: supplyStockId goes into its own field and is
// not added to stockIds.
QCoro::Task<SupplyStatementResponseDto> GrpcApiClient::getSupplyStatement(QString token, QStringList stockIds,
                                                                          QString supplyStockId) {
    morlan::ReportSupplyStatementRequest request;
    request.set_supplystockid(s(supplyStockId));
    addAll(request.mutable_stockids(), stockIds);
    co_return SupplyStatementResponseDto::fromProto(
        MORLAN_REPORTS_CALL(SupplyStatementResponse, GetSupplyStatement, request));
}

QCoro::Task<MultiStockBalanceResponseDto> GrpcApiClient::getMultiStockBalance(QString token, QStringList stockIds) {
    morlan::ReportMultiStockBalanceRequest request;
    addAll(request.mutable_stockids(), stockIds);
    // The reply type has a Report prefix that the DTO lacks, so the macro's first argument cannot
    // be guessed from the DTO's name.
    co_return MultiStockBalanceResponseDto::fromProto(
        MORLAN_REPORTS_CALL(ReportMultiStockBalanceResponse, GetMultiStockBalance, request));
}

// Returns the same DTO type as getSupplyFulfillment from the same single stock id; only the
// request type and the method called differ.
QCoro::Task<SupplyFulfillmentResponseDto> GrpcApiClient::getOverSupply(QString token, QString stockId) {
    morlan::ReportOverSupplyRequest request;
    request.set_stockid(s(stockId));
    co_return SupplyFulfillmentResponseDto::fromProto(
        MORLAN_REPORTS_CALL(SupplyFulfillmentResponse, GetOverSupply, request));
}

QCoro::Task<SupplyFulfillmentResponseDto> GrpcApiClient::getSupplyFulfillment(QString token, QString stockId) {
    morlan::ReportSupplyFulfillmentRequest request;
    request.set_stockid(s(stockId));
    co_return SupplyFulfillmentResponseDto::fromProto(
        MORLAN_REPORTS_CALL(SupplyFulfillmentResponse, GetSupplyFulfillment, request));
}

#undef MORLAN_REPORTS_CALL
