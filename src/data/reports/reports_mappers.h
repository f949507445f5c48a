#pragma once

// Report transfer objects to their entities.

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
#include "domain/reports/abc_analysis_entry.h"
#include "domain/reports/abc_analysis_report.h"
#include "domain/reports/inventory_report.h"
#include "domain/reports/inventory_report_entry.h"
#include "domain/reports/organization_debt_entry.h"
#include "domain/reports/organization_debts_report.h"
#include "domain/reports/product_card_entry.h"
#include "domain/reports/product_card_report.h"
#include "domain/reports/report_manufacturer.h"
#include "domain/reports/report_product_info.h"
#include "domain/reports/report_unit_data.h"
#include "domain/reports/report_unit_item.h"
#include "domain/reports/settlement_entry.h"
#include "domain/reports/settlement_report.h"
#include "domain/reports/stock_balance_entry.h"
#include "domain/reports/stock_balance_report.h"
#include "domain/reports/stock_transfer_entry.h"
#include "domain/reports/stock_transfers_report.h"
#include "domain/reports/storno_report.h"
#include "domain/reports/storno_report_entry.h"
#include "domain/reports/supply_fulfillment_entry.h"
#include "domain/reports/supply_fulfillment_report.h"
#include "domain/reports/supply_statement_entry.h"
#include "domain/reports/supply_statement_report.h"
#include "domain/reports/turnover_entry.h"
#include "domain/reports/turnover_report.h"
#include "domain/reports/user_activity_entry.h"
#include "domain/reports/user_activity_report.h"

#include <QMap>

// Only the name crosses over; fullName and toBase stop here.
inline ReportUnitItem toDomain(const ReportUnitItemDto &dto) {
    return ReportUnitItem{dto.name};
}

// Drops additional and precision. The test must precede the dereference, since reading an empty
// optional is undefined, and naming std::optional gives both branches a common type.
inline ReportUnitData toDomain(const ReportUnitDataDto &dto) {
    return ReportUnitData{dto.base ? std::optional(toDomain(*dto.base)) : std::nullopt};
}

inline ReportManufacturer toDomain(const ReportManufacturerDto &dto) {
    return ReportManufacturer{dto.shortName};
}

// Leaves out productId, productFullName and productDescription. No unit gives nullopt, while a
// unit without a base stays a present unit whose own base is empty.
inline ReportProductInfo toDomain(const ReportProductInfoDto &dto) {
    return ReportProductInfo{dto.productName, dto.productModel, dto.productArticle, toDomain(dto.manufacturer),
                             dto.unit ? std::optional(toDomain(*dto.unit)) : std::nullopt};
}

// The share and the cumulative share are neighbours in a positional list, so take care to keep
// their order.
inline AbcAnalysisEntry toDomain(const AbcAnalysisEntryDto &dto) {
    return AbcAnalysisEntry{toDomain(dto.product), dto.totalMovement, dto.operationCount, dto.sharePct, dto.cumulativePct, dto.category};
}

// The one row kind besides the product card that has no product. The userId is dropped, leaving
// name and e-mail to tell users apart.
inline UserActivityEntry toDomain(const UserActivityEntryDto &dto) {
    return UserActivityEntry{dto.userName, dto.userEmail, dto.operationCount, dto.totalQuantity, dto.moveCount, dto.inventoryCount, dto.stornoCount};
}

// Both users were already reduced to an e-mail or a name by userOf, and either date may be empty.
inline StornoReportEntry toDomain(const StornoReportEntryDto &dto) {
    return StornoReportEntry{toDomain(dto.product), dto.originalDate, dto.stornoDate, dto.quantity, dto.sourceStockName, dto.destStockName, dto.originalUser, dto.stornoUser, dto.note};
}

// The difference is copied from the DTO, not worked out from beforeQty and afterQty.
inline InventoryReportEntry toDomain(const InventoryReportEntryDto &dto) {
    return InventoryReportEntry{toDomain(dto.product), dto.date, dto.beforeQty, dto.afterQty, dto.diffQty, dto.user, dto.stockName};
}

// Drops sourceStockId and debtorId, so the domain row knows stocks and debtors by path only.
inline OrganizationDebtEntry toDomain(const OrganizationDebtEntryDto &dto) {
    return OrganizationDebtEntry{toDomain(dto.product), dto.targetPath, dto.creditorPath, dto.sourceStockPath, dto.debtQty, dto.debtorPath};
}

// Drops providerId and targetId. The debt is taken as sent, not computed as planned minus
// delivered.
inline SettlementEntry toDomain(const SettlementEntryDto &dto) {
    return SettlementEntry{toDomain(dto.product), dto.providerName, dto.targetName, dto.plannedQty, dto.deliveredQty, dto.debtQty, dto.actualSource};
}

// Drops both stock ids; two stocks with the same name can no longer be told apart after this.
inline StockTransferEntry toDomain(const StockTransferEntryDto &dto) {
    return StockTransferEntry{toDomain(dto.product), dto.date, dto.quantity, dto.sourceStockName, dto.destStockName, dto.note, dto.user};
}

// Converts no product, as the card's product is set once on the report.
inline ProductCardEntry toDomain(const ProductCardEntryDto &dto) {
    return ProductCardEntry{dto.date, dto.sourceStockName, dto.destStockName, dto.quantity, dto.isIncoming, dto.balanceAfter, dto.note, dto.user};
}

// The closing balance is copied, not checked against opening plus incoming minus outgoing.
inline TurnoverEntry toDomain(const TurnoverEntryDto &dto) {
    return TurnoverEntry{toDomain(dto.product), dto.openingBalance, dto.incoming, dto.outgoing, dto.closingBalance};
}

inline StockBalanceEntry toDomain(const ReportStockBalanceEntryDto &dto) {
    return StockBalanceEntry{toDomain(dto.product), dto.balance};
}

// All five quantities are text and are copied unparsed.
inline SupplyStatementEntry toDomain(const SupplyStatementEntryDto &dto) {
    return SupplyStatementEntry{toDomain(dto.product), dto.plannedQty, dto.deliveredQty, dto.remainingQty, dto.onStocksQty, dto.needQty};
}

inline SupplyFulfillmentEntry toDomain(const SupplyFulfillmentEntryDto &dto) {
    return SupplyFulfillmentEntry{toDomain(dto.product), dto.plannedQty, dto.balanceQty, dto.diffQty, dto.fulfillmentPct};
}

// The report overloads below follow this pattern: rows keep their order and duplicates, and an
// empty response gives a report with no rows.
inline AbcAnalysisReport toDomain(const AbcAnalysisResponseDto &dto) {
    AbcAnalysisReport r;
    // The final size is known, so reserving avoids repeated growth while appending.
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

inline UserActivityReport toDomain(const UserActivityResponseDto &dto) {
    UserActivityReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

inline StornoReport toDomain(const StornoReportResponseDto &dto) {
    StornoReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

inline InventoryReport toDomain(const InventoryReportResponseDto &dto) {
    InventoryReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

inline OrganizationDebtsReport toDomain(const OrganizationDebtsResponseDto &dto) {
    OrganizationDebtsReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

inline SettlementReport toDomain(const SettlementResponseDto &dto) {
    SettlementReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

inline StockTransfersReport toDomain(const StockTransfersResponseDto &dto) {
    StockTransfersReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

// The only report here that also converts a product at its top level; the response's stockName is
// not carried over.
inline ProductCardReport toDomain(const ProductCardResponseDto &dto) {
    ProductCardReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    r.product = toDomain(dto.product);
    return r;
}

// The response's stockName is dropped, so a caller that shows it must get it elsewhere.
inline TurnoverReport toDomain(const TurnoverResponseDto &dto) {
    TurnoverReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

// Drops stockName as well, which leaves a result of the same shape as the multi-stock overload
// gives.
inline StockBalanceReport toDomain(const ReportStockBalanceResponseDto &dto) {
    StockBalanceReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

inline SupplyFulfillmentReport toDomain(const SupplyFulfillmentResponseDto &dto) {
    SupplyFulfillmentReport r;
    r.entries.reserve(dto.entries.size());
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

// The multi-stock balance keeps only its rows; the names play no part.
inline StockBalanceReport toDomain(const MultiStockBalanceResponseDto &dto, const QMap<QString, QString> &) {
    StockBalanceReport r;
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    return r;
}

// The stocks with rows, in the service's order, named from the caller's
// map; ids the map does not know are left out.
inline SupplyStatementReport toDomain(const SupplyStatementResponseDto &dto, const QMap<QString, QString> &stockNames,
                                      const QString &supplyStockName) {
    // Rows do not depend on the name map: a stock left out below removes no row.
    SupplyStatementReport r;
    for (const auto &e : dto.entries)
        r.entries.append(toDomain(e));
    // The name has to come from the caller, since the response carries stock ids but no stock
    // names.
    r.supplyStockName = supplyStockName;
    for (const QString &id : dto.stockIdsWithEntries) {
        // One lookup answers both whether the id is known and what its name is; value() would give
        // an empty name for an unknown id. With ids 7, 9, 4 and a map of 7 to A and 4 to B, the
        // result is A, B. The list can thus be shorter than stockIdsWithEntries, so the two must
        // not be matched by index.
        const auto it = stockNames.constFind(id);
        if (it != stockNames.constEnd())
            r.stockNames.append(*it);
    }
    return r;
}
