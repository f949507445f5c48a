/*
 * Passes work on the stock tree, product balances and the stock journal to ApiClient through
 * call(). Tree methods address a stock by its id or its parent's id, while the product methods
 * move, count or import goods and take the acting user's id as an explicit argument. That userId
 * is forwarded as given and is not compared with any token here. Optional notes and document ids
 * keep their unset state on the way down.
 */
#include "data/client/refreshing_api_client.h"

// WsStocksService: the workspace token while a workspace is connected,
// else the global one.

QCoro::Task<QList<StockModel>> RefreshingApiClient::listTopLevelStocks(QString) {
    return call(QStringLiteral("listTopLevelStocks"), &ApiClient::listTopLevelStocks);
}

// Differs from listStockSubtree in name and member pointer alone; both take a parent id and yield
// a flat list of StockModel.
QCoro::Task<QList<StockModel>> RefreshingApiClient::listNextLevelStocks(QString, QString parentId) {
    return call(QStringLiteral("listNextLevelStocks"), &ApiClient::listNextLevelStocks, parentId);
}

QCoro::Task<QList<StockModel>> RefreshingApiClient::listStockSubtree(QString, QString parentId) {
    return call(QStringLiteral("listStockSubtree"), &ApiClient::listStockSubtree, parentId);
}

// Three strings in a row, inn, name and path, are followed by the flag, so the compiler can't tell
// a swapped name and path.
QCoro::Task<QString> RefreshingApiClient::createStock(QString, QString inn, QString name, QString path, bool isProvider) {
    return call(QStringLiteral("createStock"), &ApiClient::createStock, inn, name, path, isProvider);
}

QCoro::Task<QString> RefreshingApiClient::updateStock(QString, QString id, QString name) {
    return call(QStringLiteral("updateStock"), &ApiClient::updateStock, id, name);
}

// The stock to move comes first, its new parent second. No check here stops a caller from giving
// the same id for both.
QCoro::Task<QString> RefreshingApiClient::moveStock(QString, QString id, QString newParentId) {
    return call(QStringLiteral("moveStock"), &ApiClient::moveStock, id, newParentId);
}

QCoro::Task<QString> RefreshingApiClient::deleteStock(QString, QString id) {
    return call(QStringLiteral("deleteStock"), &ApiClient::deleteStock, id);
}

QCoro::Task<QString> RefreshingApiClient::blockStock(QString, QString id) {
    return call(QStringLiteral("blockStock"), &ApiClient::blockStock, id);
}

QCoro::Task<QString> RefreshingApiClient::unblockStock(QString, QString id) {
    return call(QStringLiteral("unblockStock"), &ApiClient::unblockStock, id);
}

QCoro::Task<QList<StockProductEntryModel>> RefreshingApiClient::getStockBalances(QString, QString stockId) {
    return call(QStringLiteral("getStockBalances"), &ApiClient::getStockBalances, stockId);
}

// page stands before limit, the reverse of listUsers and listUnits. A caller wanting page 2 with
// 50 rows passes 2, 50 here but 50, 2 there, and a mix-up compiles because both are int.
QCoro::Task<ListStockProductsResponseDto> RefreshingApiClient::listProductsPaginated(QString, QString stockId, int page, int limit, std::optional<QString> search, std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    return call(QStringLiteral("listProductsPaginated"), &ApiClient::listProductsPaginated, stockId, page, limit, search, sortBy, sortOrder);
}

// quantity is a string and is forwarded as text, so no rounding or numeric check takes place at
// this layer.
QCoro::Task<QString> RefreshingApiClient::createJournalEntry(QString, QString productId, QString quantity, QString stockDtId, QString userId, std::optional<QString> note, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("createJournalEntry"), &ApiClient::createJournalEntry, productId, quantity, stockDtId, userId, note, documentIds);
}

// Source first, then destination, then the items. An unset documentIds differs from a set but
// empty list, and that difference is preserved.
QCoro::Task<MoveProductResult> RefreshingApiClient::moveProduct(QString, QString fromStockId, QString toStockId, QList<MoveProductItemDto> items, QString userId, std::optional<QString> note, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("moveProduct"), &ApiClient::moveProduct, fromStockId, toStockId, items, userId, note, documentIds);
}

QCoro::Task<MoveProductResult> RefreshingApiClient::inventoryStock(QString, QString stockId, QList<InventoryItemDto> items, QString userId, std::optional<QString> note, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("inventoryStock"), &ApiClient::inventoryStock, stockId, items, userId, note, documentIds);
}

// The CSV goes on as raw bytes without being parsed. There is no note parameter, unlike in
// moveProduct and inventoryStock.
QCoro::Task<MoveProductResult> RefreshingApiClient::addProductCSV(QString, QString stockId, QString userId, QByteArray data, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("addProductCSV"), &ApiClient::addProductCSV, stockId, userId, data, documentIds);
}

// Same parameter list and result type as addProductCSV, so pairing the wrong member pointer with
// this name would compile and run the other import.
QCoro::Task<MoveProductResult> RefreshingApiClient::inventoryCSV(QString, QString stockId, QString userId, QByteArray data, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("inventoryCSV"), &ApiClient::inventoryCSV, stockId, userId, data, documentIds);
}

// Sorting is required and the three filters are optional, the reverse of listJournalFull, whose
// sort values may be unset. The filters are all optional strings, so their order, product, stock,
// supply plan, must be kept.
QCoro::Task<ListJournalResponseDto> RefreshingApiClient::listJournal(QString, int page, int limit, QString sortBy, QString sortOrder, std::optional<QString> productId, std::optional<QString> stockId, std::optional<QString> supplyPlanId) {
    return call(QStringLiteral("listJournal"), &ApiClient::listJournal, page, limit, sortBy, sortOrder, productId, stockId, supplyPlanId);
}

QCoro::Task<ListJournalFullResponseDto> RefreshingApiClient::listJournalFull(QString, int page, int limit, std::optional<QString> search, std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    return call(QStringLiteral("listJournalFull"), &ApiClient::listJournalFull, page, limit, search, sortBy, sortOrder);
}

QCoro::Task<QStringList> RefreshingApiClient::listJournalIDs(QString) {
    return call(QStringLiteral("listJournalIDs"), &ApiClient::listJournalIDs);
}

QCoro::Task<QString> RefreshingApiClient::deleteJournalEntry(QString, QString id) {
    return call(QStringLiteral("deleteJournalEntry"), &ApiClient::deleteJournalEntry, id);
}

// Yields a MoveProductResult, the type also used by the move and inventory calls, where
// deleteJournalEntry yields a QString.
QCoro::Task<MoveProductResult> RefreshingApiClient::deleteJournalBatch(QString, QStringList ids) {
    return call(QStringLiteral("deleteJournalBatch"), &ApiClient::deleteJournalBatch, ids);
}

// Takes the entry's id before the acting user's id and yields a StockJournalModel instead of the
// QString that createJournalEntry gives.
QCoro::Task<StockJournalModel> RefreshingApiClient::stornoJournalEntry(QString, QString entryId, QString userId, std::optional<QString> note, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("stornoJournalEntry"), &ApiClient::stornoJournalEntry, entryId, userId, note, documentIds);
}
