#pragma once

#include "hosted_service.h"

#include "ws_stocks.grpc.pb.h"

namespace testservice {

// WsStocksService: each workspace's stock tree, and a journal from which
// balances are computed. Receipts, moves, inventories, CSV imports and
// reversals append entries; the documents of an operation are linked to
// "stock_operation" with the operation's id. Operations that take a user
// id refuse any other than the signed-in user's.
class WsStocksService final : public HostedService<morlan::WsStocksService::CallbackService> {
public:
    explicit WsStocksService(ServiceHost& host);

#define MORLAN_TS_DECLARE(Method, Request, Reply)                                                               \
    grpc::ServerUnaryReactor* Method(grpc::CallbackServerContext* ctx, const morlan::Request* request,          \
                                     morlan::Reply* response) override;
    MORLAN_TS_DECLARE(ListTopLevelStocks, ListTopLevelStocksRequest, ListStocksArrayResponse)
    MORLAN_TS_DECLARE(ListNextLevelStocks, ListNextLevelStocksRequest, ListStocksArrayResponse)
    MORLAN_TS_DECLARE(ListProductsPaginated, ListStockProductsRequest, ListStockProductsResponse)
    MORLAN_TS_DECLARE(ListStockSubtree, ListStockSubtreeRequest, ListStocksArrayResponse)
    MORLAN_TS_DECLARE(CreateStock, CreateStockRequest, MessageResponse)
    MORLAN_TS_DECLARE(UpdateStock, UpdateStockRequest, MessageResponse)
    MORLAN_TS_DECLARE(MoveStock, MoveStockRequest, MessageResponse)
    MORLAN_TS_DECLARE(DeleteStock, DeleteStockRequest, MessageResponse)
    MORLAN_TS_DECLARE(BlockStock, BlockStockRequest, MessageResponse)
    MORLAN_TS_DECLARE(UnblockStock, UnblockStockRequest, MessageResponse)
    MORLAN_TS_DECLARE(CreateJournalEntry, CreateJournalEntryRequest, MessageResponse)
    MORLAN_TS_DECLARE(MoveProduct, MoveProductRequest, MoveProductResponse)
    MORLAN_TS_DECLARE(InventoryStock, InventoryStockRequest, InventoryStockResponse)
    MORLAN_TS_DECLARE(StornoJournalEntry, StornoJournalEntryRequest, StockJournalResponse)
    MORLAN_TS_DECLARE(ListJournal, ListJournalRequest, ListJournalResponse)
    MORLAN_TS_DECLARE(ListJournalFull, ListJournalFullRequest, ListJournalFullResponse)
    MORLAN_TS_DECLARE(GetStockBalances, GetStockBalancesRequest, BalanceEntriesResponse)
    MORLAN_TS_DECLARE(AddProductCSV, StockCSVRequest, InventoryStockResponse)
    MORLAN_TS_DECLARE(InventoryCSV, StockCSVRequest, InventoryStockResponse)
    MORLAN_TS_DECLARE(ListJournalIDs, ListJournalIDsRequest, UUIDArrayResponse)
    MORLAN_TS_DECLARE(DeleteJournalEntry, DeleteJournalEntryRequest, MessageResponse)
    MORLAN_TS_DECLARE(DeleteJournalBatch, UUIDArrayRequest, JournalBatchResponse)
#undef MORLAN_TS_DECLARE
};

} // namespace testservice
