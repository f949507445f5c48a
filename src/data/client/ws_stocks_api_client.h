/*
 * Declares the operations on the stock tree, on the products held in it and on the journal of
 * their movements. A caller can start from listTopLevelStocks, which needs no parent, and pass a
 * returned stock's id as parentId to go deeper. Bookings come one at a time, as item lists or as
 * CSV bytes, and the list and CSV forms share MoveProductResult. Single quantities are passed as
 * text, which avoids the rounding a binary double would bring to a value such as 0.1.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/stocks/inventory_item_dto.h"
#include "data/stocks/list_journal_full_response_dto.h"
#include "data/stocks/list_journal_response_dto.h"
#include "data/stocks/list_stock_products_response_dto.h"
#include "data/stocks/move_product_item_dto.h"
#include "data/stocks/stock_model.h"
#include "domain/stocks/move_product_result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The operations of WsStocksService.
#define MORLAN_WS_STOCKS_API_OPERATIONS(OP) \
    OP(QCoro::Task<QList<StockModel>> listTopLevelStocks(QString token)) \
    OP(QCoro::Task<QList<StockModel>> listNextLevelStocks(QString token, QString parentId)) \
    OP(QCoro::Task<QList<StockModel>> listStockSubtree(QString token, QString parentId)) \
    OP(QCoro::Task<QString> createStock(QString token, QString inn, QString name, QString path, bool isProvider)) \
    OP(QCoro::Task<QString> updateStock(QString token, QString id, QString name)) \
    OP(QCoro::Task<QString> moveStock(QString token, QString id, QString newParentId)) \
    OP(QCoro::Task<QString> deleteStock(QString token, QString id)) \
    OP(QCoro::Task<QString> blockStock(QString token, QString id)) \
    OP(QCoro::Task<QString> unblockStock(QString token, QString id)) \
    OP(QCoro::Task<QList<StockProductEntryModel>> getStockBalances(QString token, QString stockId)) \
    OP(QCoro::Task<ListStockProductsResponseDto> listProductsPaginated( \
        QString token, QString stockId, int page, int limit, std::optional<QString> search, \
        std::optional<QString> sortBy, std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QString> createJournalEntry(QString token, QString productId, QString quantity, \
                                               QString stockDtId, QString userId, std::optional<QString> note, \
                                               std::optional<QStringList> documentIds)) \
    OP(QCoro::Task<MoveProductResult> moveProduct(QString token, QString fromStockId, QString toStockId, \
                                                  QList<MoveProductItemDto> items, QString userId, \
                                                  std::optional<QString> note, \
                                                  std::optional<QStringList> documentIds)) \
    OP(QCoro::Task<MoveProductResult> inventoryStock(QString token, QString stockId, QList<InventoryItemDto> items, \
                                                     QString userId, std::optional<QString> note, \
                                                     std::optional<QStringList> documentIds)) \
    OP(QCoro::Task<MoveProductResult> addProductCSV(QString token, QString stockId, QString userId, QByteArray data, \
                                                    std::optional<QStringList> documentIds)) \
    OP(QCoro::Task<MoveProductResult> inventoryCSV(QString token, QString stockId, QString userId, QByteArray data, \
                                                   std::optional<QStringList> documentIds)) \
    OP(QCoro::Task<ListJournalResponseDto> listJournal(QString token, int page, int limit, QString sortBy, \
                                                       QString sortOrder, std::optional<QString> productId, \
                                                       std::optional<QString> stockId, \
                                                       std::optional<QString> supplyPlanId)) \
    OP(QCoro::Task<ListJournalFullResponseDto> listJournalFull(QString token, int page, int limit, \
                                                               std::optional<QString> search, \
                                                               std::optional<QString> sortBy, \
                                                               std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QStringList> listJournalIDs(QString token)) \
    OP(QCoro::Task<QString> deleteJournalEntry(QString token, QString id)) \
    OP(QCoro::Task<MoveProductResult> deleteJournalBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<StockJournalModel> stornoJournalEntry(QString token, QString entryId, QString userId, \
                                                         std::optional<QString> note, \
                                                         std::optional<QStringList> documentIds))

// In listProductsPaginated, listJournal and listJournalFull the page comes before the limit. Both
// are int, so a swap compiles: (2, 50) asks for page 2 with 50 rows, (50, 2) for page 50 with 2
// rows. listJournal requires a sort field and order and filters by ids, while listJournalFull
// leaves the sort optional and takes a search text instead.
class WsStocksApiClient {
public:
    virtual ~WsStocksApiClient() = default;

    // Booking operations, including stornoJournalEntry, take a userId besides the token; the two
    // journal delete operations do not. Its place varies: after the items in moveProduct and
    // inventoryStock, but before the data in the CSV forms. StockProductEntryModel and
    // StockJournalModel have no include named after them and arrive through the headers listed
    // above, so dropping one that looks unneeded can break this list.
    MORLAN_WS_STOCKS_API_OPERATIONS(MORLAN_API_PURE)
};
