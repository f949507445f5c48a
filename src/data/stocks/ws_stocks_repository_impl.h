/*
 * Declares the coroutine interface to stocks for the data layer: each operation returns a
 * QCoro::Task that the caller awaits. Reads give lists or pages of entities; edits give a QString,
 * a StockJournal or, for product moves, inventories, CSV uploads and batch deletes, a
 * MoveProductResult. Arguments are taken by value because a coroutine keeps its own copies across
 * a suspension, while a reference could dangle. The object itself isn't copied, so it has to
 * outlive its running tasks.
 */
#pragma once

#include "domain/stocks/ws_stocks_repository.h"

#include <memory>

// Forward declarations suffice because a shared_ptr picks its deleter when it first takes the
// pointer, so this header needs no client headers.
class ApiClient;
class AuthTokenManager;

// The stock tree, balances, operations and journal over
// "authorizedClient", which sends the workspace token while connected.
class WsStocksRepositoryImpl : public WsStocksRepository {
public:
    WsStocksRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    QCoro::Task<QList<Stock>> listTopLevelStocks() override;
    QCoro::Task<QList<Stock>> listNextLevelStocks(QString parentId) override;
    QCoro::Task<QList<Stock>> listStockSubtree(QString parentId) override;
    QCoro::Task<QString> createStock(QString inn, QString name, QString path, bool isProvider) override;
    QCoro::Task<QString> updateStock(QString id, QString name) override;
    // Both arguments are QString, so swapping the stock and its new parent would still compile.
    QCoro::Task<QString> moveStock(QString id, QString newParentId) override;
    QCoro::Task<QString> deleteStock(QString id) override;
    QCoro::Task<QString> blockStock(QString id) override;
    QCoro::Task<QString> unblockStock(QString id) override;
    QCoro::Task<QList<StockProductEntry>> getStockBalances(QString stockId) override;
    // page comes before limit, and both are int, so a swapped pair compiles;
    // listSupplyPlansPaginated() takes limit first.
    QCoro::Task<PaginatedStockProducts> listProductsPaginated(QString stockId, int page, int limit,
                                                              std::optional<QString> search,
                                                              std::optional<QString> sortBy,
                                                              std::optional<QString> sortOrder) override;
    // The quantity is text, so a decimal such as 0.1 passes through this interface without the
    // rounding of a double.
    QCoro::Task<QString> createJournalEntry(QString productId, QString quantity, QString stockDtId, QString userId,
                                            std::optional<QString> note,
                                            std::optional<QStringList> documentIds) override;
    QCoro::Task<MoveProductResult> moveProduct(QString fromStockId, QString toStockId, ProductQuantities quantities,
                                               QString userId, std::optional<QString> note,
                                               std::optional<QStringList> documentIds) override;
    QCoro::Task<MoveProductResult> inventoryStock(QString stockId, ProductQuantities quantities, QString userId,
                                                  std::optional<QString> note,
                                                  std::optional<QStringList> documentIds) override;
    QCoro::Task<MoveProductResult> addProductCSV(QString stockId, QString userId, QByteArray data,
                                                 std::optional<QStringList> documentIds) override;
    QCoro::Task<MoveProductResult> inventoryCSV(QString stockId, QString userId, QByteArray data,
                                                std::optional<QStringList> documentIds) override;
    // Sorting is mandatory here, while listJournalFull() makes it optional. For the filters,
    // std::nullopt and an empty string are distinct values.
    QCoro::Task<PaginatedJournal> listJournal(int page, int limit, QString sortBy, QString sortOrder,
                                              std::optional<QString> productId, std::optional<QString> stockId,
                                              std::optional<QString> supplyPlanId) override;
    QCoro::Task<PaginatedJournalFull> listJournalFull(int page, int limit, std::optional<QString> search,
                                                      std::optional<QString> sortBy,
                                                      std::optional<QString> sortOrder) override;
    QCoro::Task<QStringList> listJournalIDs() override;
    QCoro::Task<QString> deleteJournalEntry(QString id) override;
    QCoro::Task<MoveProductResult> deleteJournalBatch(QStringList ids) override;
    QCoro::Task<StockJournal> stornoJournalEntry(QString entryId, QString userId, std::optional<QString> note,
                                                 std::optional<QStringList> documentIds) override;

private:
    // Returns a plain QString, not a Task, so the token is available without awaiting.
    QString _token() const;

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
