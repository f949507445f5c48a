/*
 * Declares a callback-style gRPC service whose unary calls each produce one workspace report.
 * Every handler overrides a virtual of the generated CallbackService: it receives the server
 * context, the request and the reply to fill, and returns the reactor through which gRPC completes
 * the call. The handlers are declared through one macro, so they differ only in name, request type
 * and reply type. HostedService holds the tie to the ServiceHost passed to the constructor.
 */
#pragma once

#include "hosted_service.h"

#include "ws_reports.grpc.pb.h"

namespace testservice {

// WsReportsService: every report computed from the workspace's stocks,
// journal and supply plans as they stand; a period is two calendar dates
// ("2024-03-05", UTC, both days included; an empty bound is open).
class WsReportsService final : public HostedService<morlan::WsReportsService::CallbackService> {
public:
    explicit WsReportsService(ServiceHost& host);

// The expansion must match the generated virtual exactly, and `override` turns a wrong request or
// reply type into a compile error. The macro is undefined after the list so that it does not leak
// into files that include this header.
#define MORLAN_TS_DECLARE(Method, Request, Reply)                                                               \
    grpc::ServerUnaryReactor* Method(grpc::CallbackServerContext* ctx, const morlan::Request* request,          \
                                     morlan::Reply* response) override;
    // Some reports share a reply message, for example fulfillment and over-supply, so changing
    // such a message affects several handlers.
    MORLAN_TS_DECLARE(GetSupplyFulfillment, ReportSupplyFulfillmentRequest, SupplyFulfillmentResponse)
    MORLAN_TS_DECLARE(GetOverSupply, ReportOverSupplyRequest, SupplyFulfillmentResponse)
    MORLAN_TS_DECLARE(GetSupplyStatement, ReportSupplyStatementRequest, SupplyStatementResponse)
    MORLAN_TS_DECLARE(GetMultiStockBalance, ReportMultiStockBalanceRequest, ReportMultiStockBalanceResponse)
    MORLAN_TS_DECLARE(GetOrgBalance, ReportOrgBalanceRequest, ReportStockBalanceResponse)
    MORLAN_TS_DECLARE(GetTurnover, ReportTurnoverRequest, TurnoverResponse)
    MORLAN_TS_DECLARE(GetProductCard, ReportProductCardRequest, ProductCardResponse)
    MORLAN_TS_DECLARE(GetProductMovements, ReportProductMovementsRequest, ProductCardResponse)
    MORLAN_TS_DECLARE(GetStockTransfers, ReportStockTransfersRequest, StockTransfersResponse)
    MORLAN_TS_DECLARE(GetIncoming, ReportIncomingRequest, StockTransfersResponse)
    MORLAN_TS_DECLARE(GetOutgoing, ReportOutgoingRequest, StockTransfersResponse)
    MORLAN_TS_DECLARE(GetSettlementByProvider, ReportSettlementProviderRequest, SettlementResponse)
    MORLAN_TS_DECLARE(GetSettlementByTarget, ReportSettlementTargetRequest, SettlementResponse)
    MORLAN_TS_DECLARE(GetSettlementSummary, ReportSettlementSummaryRequest, SettlementResponse)
    MORLAN_TS_DECLARE(GetOrganizationDebts, ReportOrganizationDebtsRequest, OrganizationDebtsResponse)
    MORLAN_TS_DECLARE(GetInventoryReport, ReportInventoryRequest, InventoryReportResponse)
    MORLAN_TS_DECLARE(GetStornoReport, ReportStornoRequest, StornoReportResponse)
    MORLAN_TS_DECLARE(GetUserActivity, ReportUserActivityRequest, UserActivityResponse)
    MORLAN_TS_DECLARE(GetAbcAnalysis, ReportAbcAnalysisRequest, AbcAnalysisResponse)
#undef MORLAN_TS_DECLARE
};

} // namespace testservice
