/*
 * Declares the asynchronous operations on stocks and their journal that the use cases rely on.
 * Tree calls yield stocks whose ids feed the balance, movement and journal calls. Operations on
 * several items report through MoveProductResult, where a completed task can still carry failures
 * of single items, while paged reads return their rows together with a total. Optional arguments
 * distinguish "not given" from an empty value, and quantities travel as text.
 */
#pragma once

#include "domain/stocks/move_product_result.h"
#include "domain/stocks/paginated_journal.h"
#include "domain/stocks/paginated_journal_full.h"
#include "domain/stocks/paginated_stock_products.h"
#include "domain/stocks/stock.h"
#include "domain/stocks/stock_journal.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// Product quantities keyed by product id, in the caller's order.
using ProductQuantities = QList<QPair<QString, QString>>;

// The workspace's stock tree, balances, stock operations and journal.
// `userId` is the signed-in user's id; the service refuses any other.
class WsStocksRepository {
public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~WsStocksRepository() = default;

    // The three listing calls differ in reach: this one takes no parent, the next asks for one
    // level below a parent, and the third for the subtree.
    virtual QCoro::Task<QList<Stock>> listTopLevelStocks() = 0;
    virtual QCoro::Task<QList<Stock>> listNextLevelStocks(QString parentId) = 0;
    virtual QCoro::Task<QList<Stock>> listStockSubtree(QString parentId) = 0;
    // Placement is given as a path with one number per level, for example "2.5" for a second-level
    // stock. moveStock names the new place by the parent's id instead.
    virtual QCoro::Task<QString> createStock(QString inn, QString name, QString path, bool isProvider) = 0;
    virtual QCoro::Task<QString> updateStock(QString id, QString name) = 0;
    virtual QCoro::Task<QString> moveStock(QString id, QString newParentId) = 0;
    virtual QCoro::Task<QString> deleteStock(QString id) = 0;
    virtual QCoro::Task<QString> blockStock(QString id) = 0;
    virtual QCoro::Task<QString> unblockStock(QString id) = 0;
    virtual QCoro::Task<QList<StockProductEntry>> getStockBalances(QString stockId) = 0;
    // Search and both sort settings may each be left out. The page and the limit are required, and
    // the result repeats them beside the total.
    virtual QCoro::Task<PaginatedStockProducts> listProductsPaginated(QString stockId, int page, int limit,
                                                                      std::optional<QString> search,
                                                                      std::optional<QString> sortBy,
                                                                      std::optional<QString> sortOrder) = 0;
    // Only the stock whose balance increases is named; there is no parameter for a stock to
    // decrease. Moving between two stocks is the job of moveProduct.
    virtual QCoro::Task<QString> createJournalEntry(QString productId, QString quantity, QString stockDtId,
                                                    QString userId, std::optional<QString> note,
                                                    std::optional<QStringList> documentIds) = 0;
    // Quantities are a list of pairs, not a map, so the order is kept and the type does not stop a
    // product id from appearing twice.
    virtual QCoro::Task<MoveProductResult> moveProduct(QString fromStockId, QString toStockId,
                                                       ProductQuantities quantities, QString userId,
                                                       std::optional<QString> note,
                                                       std::optional<QStringList> documentIds) = 0;
    // Takes one stock where moveProduct takes two, but reports in the same way: a count of
    // finished items and the error texts of the others.
    virtual QCoro::Task<MoveProductResult> inventoryStock(QString stockId, ProductQuantities quantities,
                                                          QString userId, std::optional<QString> note,
                                                          std::optional<QStringList> documentIds) = 0;
    // The file arrives as raw bytes, so its text encoding is not settled by this signature. One
    // stock applies to the whole import.
    virtual QCoro::Task<MoveProductResult> addProductCSV(QString stockId, QString userId, QByteArray data,
                                                         std::optional<QStringList> documentIds) = 0;
    virtual QCoro::Task<MoveProductResult> inventoryCSV(QString stockId, QString userId, QByteArray data,
                                                        std::optional<QStringList> documentIds) = 0;
    // Sorting is required here but optional in listJournalFull. The three filters are optional and
    // can be given together.
    virtual QCoro::Task<PaginatedJournal> listJournal(int page, int limit, QString sortBy, QString sortOrder,
                                                      std::optional<QString> productId,
                                                      std::optional<QString> stockId,
                                                      std::optional<QString> supplyPlanId) = 0;
    virtual QCoro::Task<PaginatedJournalFull> listJournalFull(int page, int limit, std::optional<QString> search,
                                                              std::optional<QString> sortBy,
                                                              std::optional<QString> sortOrder) = 0;
    virtual QCoro::Task<QStringList> listJournalIDs() = 0;
    virtual QCoro::Task<QString> deleteJournalEntry(QString id) = 0;
    // Failures are reported per entry in the result, unlike the single deletion above, which
    // returns just a string.
    virtual QCoro::Task<MoveProductResult> deleteJournalBatch(QStringList ids) = 0;
    // Returns a whole journal entry, so the caller gets its fields without a second request.
    virtual QCoro::Task<StockJournal> stornoJournalEntry(QString entryId, QString userId, std::optional<QString> note,
                                                         std::optional<QStringList> documentIds) = 0;
};
