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

#include <variant>

// The result of any workspace report; std::monostate stands for a value of
// no known report type.
using WsReport = std::variant<std::monostate, AbcAnalysisReport, UserActivityReport, StornoReport, InventoryReport,
                              OrganizationDebtsReport, SettlementReport, StockTransfersReport, ProductCardReport,
                              TurnoverReport, StockBalanceReport, SupplyStatementReport, SupplyFulfillmentReport>;
