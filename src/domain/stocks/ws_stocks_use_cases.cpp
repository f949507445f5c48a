/*
 * Forwards the stock screens' requests to the repository and fixes the paging and sorting choices
 * the screens do not make. Most methods pass their arguments on unchanged; the product list and
 * the two paged journal reads add values of their own. Nothing is awaited here, so the
 * repository's task goes straight to the caller, who receives its result or failure. There is no
 * shared state beyond the repository pointer, and no refresh of lists after a change.
 */
#include "domain/stocks/ws_stocks_use_cases.h"

// Expects a non-null pointer: the methods use it without testing it.
WsStocksUseCases::WsStocksUseCases(std::shared_ptr<WsStocksRepository> repository)
    : _repository(std::move(repository)) {}

QCoro::Task<QList<Stock>> WsStocksUseCases::listTopLevelStocks() {
    return _repository->listTopLevelStocks();
}

QCoro::Task<QList<Stock>> WsStocksUseCases::listNextLevelStocks(QString parentId) {
    return _repository->listNextLevelStocks(parentId);
}

QCoro::Task<QList<Stock>> WsStocksUseCases::listStockSubtree(QString parentId) {
    return _repository->listStockSubtree(parentId);
}

// The path is sent as received. Working out a free position under the intended parent is up to the
// caller, as no existing stock is looked up here.
QCoro::Task<QString> WsStocksUseCases::createStock(QString inn, QString name, QString path, bool isProvider) {
    return _repository->createStock(inn, name, path, isProvider);
}

QCoro::Task<QString> WsStocksUseCases::updateStock(QString id, QString name) {
    return _repository->updateStock(id, name);
}

// The parent id is not compared with the stock's own id or its descendants before the call; the
// request simply goes on.
QCoro::Task<QString> WsStocksUseCases::moveStock(QString id, QString newParentId) {
    return _repository->moveStock(id, newParentId);
}

QCoro::Task<QString> WsStocksUseCases::deleteStock(QString id) {
    return _repository->deleteStock(id);
}

QCoro::Task<QString> WsStocksUseCases::blockStock(QString id) {
    return _repository->blockStock(id);
}

QCoro::Task<QString> WsStocksUseCases::unblockStock(QString id) {
    return _repository->unblockStock(id);
}

QCoro::Task<QList<StockProductEntry>> WsStocksUseCases::getStockBalances(QString stockId) {
    return _repository->getStockBalances(stockId);
}

QCoro::Task<PaginatedStockProducts> WsStocksUseCases::listProductsPaginated(QString stockId, int page, int limit,
                                                                            std::optional<QString> search) {
    // Both sort settings are left unset, so the order is the repository's default. Offering a
    // choice to screens means adding parameters to this method, since the repository already
    // accepts them.
    return _repository->listProductsPaginated(stockId, page, limit, search, std::nullopt, std::nullopt);
}

QCoro::Task<QString> WsStocksUseCases::createJournalEntry(QString productId, QString quantity, QString stockDtId,
                                                          QString userId, std::optional<QString> note,
                                                          std::optional<QStringList> documentIds) {
    return _repository->createJournalEntry(productId, quantity, stockDtId, userId, note, documentIds);
}

// The source stock comes first and the destination second, both as strings; a swap would reverse
// the move without a compile error. An empty quantity list is not short-circuited and still
// reaches the repository.
QCoro::Task<MoveProductResult> WsStocksUseCases::moveProduct(QString fromStockId, QString toStockId,
                                                             ProductQuantities quantities, QString userId,
                                                             std::optional<QString> note,
                                                             std::optional<QStringList> documentIds) {
    return _repository->moveProduct(fromStockId, toStockId, quantities, userId, note, documentIds);
}

QCoro::Task<MoveProductResult> WsStocksUseCases::inventoryStock(QString stockId, ProductQuantities quantities,
                                                                QString userId, std::optional<QString> note,
                                                                std::optional<QStringList> documentIds) {
    return _repository->inventoryStock(stockId, quantities, userId, note, documentIds);
}

// The bytes are neither decoded nor parsed here, so a malformed or empty file is not noticed at
// this step.
QCoro::Task<MoveProductResult> WsStocksUseCases::addProductCSV(QString stockId, QString userId, QByteArray data,
                                                               std::optional<QStringList> documentIds) {
    return _repository->addProductCSV(stockId, userId, data, documentIds);
}

QCoro::Task<MoveProductResult> WsStocksUseCases::inventoryCSV(QString stockId, QString userId, QByteArray data,
                                                              std::optional<QStringList> documentIds) {
    return _repository->inventoryCSV(stockId, userId, data, documentIds);
}

QCoro::Task<PaginatedJournal> WsStocksUseCases::listJournal(std::optional<QString> productId,
                                                            std::optional<QString> stockId,
                                                            std::optional<QString> supplyPlanId) {
    // The page and the order are fixed together: page 1 means the newest entries only because the
    // sort is descending by creation time. If 250 entries match and 100 come back, total is 250
    // and isIncomplete() is true, which is how a screen learns that older entries were left out.
    return _repository->listJournal(1, kProductJournalLimit, QStringLiteral("created_at"), QStringLiteral("desc"),
                                    productId, stockId, supplyPlanId);
}

// The page number is passed on without a range check. For 45 entries at 20 a page, page 3 holds
// the last 5; the result's totalPages gives a screen its upper bound.
QCoro::Task<PaginatedJournalFull> WsStocksUseCases::listJournalFull(int page, std::optional<QString> search) {
    return _repository->listJournalFull(page, kJournalPageSize, search, std::nullopt, std::nullopt);
}

QCoro::Task<QStringList> WsStocksUseCases::listJournalIDs() {
    return _repository->listJournalIDs();
}

QCoro::Task<QString> WsStocksUseCases::deleteJournalEntry(QString id) {
    return _repository->deleteJournalEntry(id);
}

// The list is passed on whole, with duplicates and order kept. An empty list also results in a
// repository call.
QCoro::Task<MoveProductResult> WsStocksUseCases::deleteJournalBatch(QStringList ids) {
    return _repository->deleteJournalBatch(ids);
}

// The entry to reverse is named by its id alone; its quantity and stocks are not arguments, so a
// caller cannot ask for a partial reversal here.
QCoro::Task<StockJournal> WsStocksUseCases::stornoJournalEntry(QString entryId, QString userId,
                                                               std::optional<QString> note,
                                                               std::optional<QStringList> documentIds) {
    return _repository->stornoJournalEntry(entryId, userId, note, documentIds);
}
