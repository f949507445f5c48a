/*
 * Gives the stock screens a narrower interface than the repository: sorting is not offered,
 * journal page sizes are constants, and notes, documents and searches have defaults. A screen
 * typically lists stocks, uses their ids to read balances or run an operation, and then reads the
 * journal. Results are not cached, so lists obtained before a change stay as they were until they
 * are requested again. Operations on several items need their error list read even when the task
 * completes normally.
 */
#pragma once

#include "domain/stocks/ws_stocks_repository.h"

#include <memory>

// The stock screens' operations. A product's journal is read as one page
// of the 100 newest entries (its `total` tells when there are more); the
// workspace's journal 20 entries a page.
class WsStocksUseCases {
public:
    // Also the limit of what a screen can reach in a product's journal, because listJournal takes
    // no page argument. Entries past it need a larger value or a narrower filter.
    static constexpr int kProductJournalLimit = 100;
    // Changing this changes which entries a given page number covers: entry 21 is the first of
    // page 2 at 20 a page, but would fall on page 1 at 25.
    static constexpr int kJournalPageSize = 20;

    // Takes a share in the repository, which must not be null.
    explicit WsStocksUseCases(std::shared_ptr<WsStocksRepository> repository);

    QCoro::Task<QList<Stock>> listTopLevelStocks();
    QCoro::Task<QList<Stock>> listNextLevelStocks(QString parentId);
    QCoro::Task<QList<Stock>> listStockSubtree(QString parentId);
    QCoro::Task<QString> createStock(QString inn, QString name, QString path, bool isProvider);
    QCoro::Task<QString> updateStock(QString id, QString name);
    QCoro::Task<QString> moveStock(QString id, QString newParentId);
    QCoro::Task<QString> deleteStock(QString id);
    QCoro::Task<QString> blockStock(QString id);
    QCoro::Task<QString> unblockStock(QString id);
    QCoro::Task<QList<StockProductEntry>> getStockBalances(QString stockId);
    // Here the caller chooses the page size. An omitted search is passed on as no value, which is
    // not the same as an empty string.
    QCoro::Task<PaginatedStockProducts> listProductsPaginated(QString stockId, int page, int limit,
                                                              std::optional<QString> search = std::nullopt);
    QCoro::Task<QString> createJournalEntry(QString productId, QString quantity, QString stockDtId, QString userId,
                                            std::optional<QString> note = std::nullopt,
                                            std::optional<QStringList> documentIds = std::nullopt);
    // Check both parts of the result: if one of three items fails, count is 2 and errors holds one
    // text. The defaults allow a move with neither a note nor documents.
    QCoro::Task<MoveProductResult> moveProduct(QString fromStockId, QString toStockId, ProductQuantities quantities,
                                               QString userId, std::optional<QString> note = std::nullopt,
                                               std::optional<QStringList> documentIds = std::nullopt);
    QCoro::Task<MoveProductResult> inventoryStock(QString stockId, ProductQuantities quantities, QString userId,
                                                  std::optional<QString> note = std::nullopt,
                                                  std::optional<QStringList> documentIds = std::nullopt);
    QCoro::Task<MoveProductResult> addProductCSV(QString stockId, QString userId, QByteArray data,
                                                 std::optional<QStringList> documentIds = std::nullopt);
    // Has the same parameter types as addProductCSV, so the compiler will not catch a call to the
    // wrong one of the two.
    QCoro::Task<MoveProductResult> inventoryCSV(QString stockId, QString userId, QByteArray data,
                                                std::optional<QStringList> documentIds = std::nullopt);
    // Page 1 of 100 entries, newest first.
    QCoro::Task<PaginatedJournal> listJournal(std::optional<QString> productId, std::optional<QString> stockId,
                                              std::optional<QString> supplyPlanId);
    // The caller controls only the page and the search; the page size comes from kJournalPageSize.
    QCoro::Task<PaginatedJournalFull> listJournalFull(int page, std::optional<QString> search = std::nullopt);
    QCoro::Task<QStringList> listJournalIDs();
    QCoro::Task<QString> deleteJournalEntry(QString id);
    QCoro::Task<MoveProductResult> deleteJournalBatch(QStringList ids);
    QCoro::Task<StockJournal> stornoJournalEntry(QString entryId, QString userId,
                                                 std::optional<QString> note = std::nullopt,
                                                 std::optional<QStringList> documentIds = std::nullopt);

private:
    // The only member. It keeps the repository alive while this object lives, so an owner should
    // hold on to this object until its pending tasks finish.
    std::shared_ptr<WsStocksRepository> _repository;
};
