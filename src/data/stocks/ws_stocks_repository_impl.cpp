#include "data/stocks/ws_stocks_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/stocks/stocks_mappers.h"
#include "data/tokens/auth_token_manager.h"

// Shares ownership of both objects for the repository's lifetime; neither may be null, as they are
// dereferenced without a test.
WsStocksRepositoryImpl::WsStocksRepositoryImpl(std::shared_ptr<ApiClient> client,
                                               std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens)) {}

// Fetches the token anew for each operation and stores nothing, so the repository has no token of
// its own to refresh.
QString WsStocksRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

QCoro::Task<QList<Stock>> WsStocksRepositoryImpl::listTopLevelStocks() {
    co_return toDomainItems(co_await _client->listTopLevelStocks(_token()));
}

QCoro::Task<QList<Stock>> WsStocksRepositoryImpl::listNextLevelStocks(QString parentId) {
    co_return toDomainItems(co_await _client->listNextLevelStocks(_token(), parentId));
}

QCoro::Task<QList<Stock>> WsStocksRepositoryImpl::listStockSubtree(QString parentId) {
    co_return toDomainItems(co_await _client->listStockSubtree(_token(), parentId));
}

// The inn, name and path are adjacent strings, so their order must match the client's. The reply
// is handed on untouched, as in the other calls that change a stock.
QCoro::Task<QString> WsStocksRepositoryImpl::createStock(QString inn, QString name, QString path, bool isProvider) {
    co_return co_await _client->createStock(_token(), inn, name, path, isProvider);
}

QCoro::Task<QString> WsStocksRepositoryImpl::updateStock(QString id, QString name) {
    co_return co_await _client->updateStock(_token(), id, name);
}

QCoro::Task<QString> WsStocksRepositoryImpl::moveStock(QString id, QString newParentId) {
    co_return co_await _client->moveStock(_token(), id, newParentId);
}

QCoro::Task<QString> WsStocksRepositoryImpl::deleteStock(QString id) {
    co_return co_await _client->deleteStock(_token(), id);
}

QCoro::Task<QString> WsStocksRepositoryImpl::blockStock(QString id) {
    co_return co_await _client->blockStock(_token(), id);
}

QCoro::Task<QString> WsStocksRepositoryImpl::unblockStock(QString id) {
    co_return co_await _client->unblockStock(_token(), id);
}

// Returns the whole reply as one list, with no paging; listProductsPaginated is the variant that
// takes a page and a limit.
QCoro::Task<QList<StockProductEntry>> WsStocksRepositoryImpl::getStockBalances(QString stockId) {
    co_return toDomainItems(co_await _client->getStockBalances(_token(), stockId));
}

QCoro::Task<PaginatedStockProducts> WsStocksRepositoryImpl::listProductsPaginated(QString stockId, int page,
                                                                                  int limit,
                                                                                  std::optional<QString> search,
                                                                                  std::optional<QString> sortBy,
                                                                                  std::optional<QString> sortOrder) {
    // The DTO gets a name because several of its fields are read after the await.
    const ListStockProductsResponseDto dto =
        co_await _client->listProductsPaginated(_token(), stockId, page, limit, search, sortBy, sortOrder);
    // Braces refuse an implicit narrowing from qint64 to int, hence the explicit int(); the total
    // has to fit in an int to keep its value. Page and limit are taken from the reply, not from
    // the arguments.
    co_return PaginatedStockProducts{toDomainItems(dto.products), int(dto.total), dto.page, dto.limit,
                                     dto.totalPages};
}

// Names a debit stock only, the side that gains the quantity, so no stock is given that would lose
// it. Moving goods between two stocks is the job of moveProduct.
QCoro::Task<QString> WsStocksRepositoryImpl::createJournalEntry(QString productId, QString quantity,
                                                                QString stockDtId, QString userId,
                                                                std::optional<QString> note,
                                                                std::optional<QStringList> documentIds) {
    co_return co_await _client->createJournalEntry(_token(), productId, quantity, stockDtId, userId, note,
                                                   documentIds);
}

// Turns the quantities into transfer items and sends them in one call, so the whole move is a
// single request however many products it has.
QCoro::Task<MoveProductResult> WsStocksRepositoryImpl::moveProduct(QString fromStockId, QString toStockId,
                                                                   ProductQuantities quantities, QString userId,
                                                                   std::optional<QString> note,
                                                                   std::optional<QStringList> documentIds) {
    const QString token = _token();
    QList<MoveProductItemDto> items;
    items.reserve(quantities.size());
    // Makes one item per pair in the container's order: two pairs give two items. With no pairs an
    // empty list is sent, since nothing here rejects it.
    for (const auto &[productId, quantity] : quantities)
        items.append(MoveProductItemDto{productId, quantity});
    co_return co_await _client->moveProduct(token, fromStockId, toStockId, items, userId, note, documentIds);
}

// Built like moveProduct but for one stock, and the quantities mean something else: each is the
// amount counted, not an amount to add or take away.
QCoro::Task<MoveProductResult> WsStocksRepositoryImpl::inventoryStock(QString stockId, ProductQuantities quantities,
                                                                      QString userId, std::optional<QString> note,
                                                                      std::optional<QStringList> documentIds) {
    const QString token = _token();
    QList<InventoryItemDto> items;
    items.reserve(quantities.size());
    // The productId and quantity are both text, so the braces must keep the order in which
    // InventoryItemDto declares them.
    for (const auto &[productId, quantity] : quantities)
        items.append(InventoryItemDto{productId, quantity});
    co_return co_await _client->inventoryStock(token, stockId, items, userId, note, documentIds);
}

// The bytes are passed on unparsed, so a malformed file is not noticed at this point.
QCoro::Task<MoveProductResult> WsStocksRepositoryImpl::addProductCSV(QString stockId, QString userId,
                                                                     QByteArray data,
                                                                     std::optional<QStringList> documentIds) {
    co_return co_await _client->addProductCSV(_token(), stockId, userId, data, documentIds);
}

// Has the same parameters as addProductCSV, so only the method name decides whether the data is
// treated as an inventory.
QCoro::Task<MoveProductResult> WsStocksRepositoryImpl::inventoryCSV(QString stockId, QString userId, QByteArray data,
                                                                    std::optional<QStringList> documentIds) {
    co_return co_await _client->inventoryCSV(_token(), stockId, userId, data, documentIds);
}

// The sort field and order are required here, whereas listJournalFull lets both be left out. The
// product, stock and supply plan filters are each optional.
QCoro::Task<PaginatedJournal> WsStocksRepositoryImpl::listJournal(int page, int limit, QString sortBy,
                                                                  QString sortOrder, std::optional<QString> productId,
                                                                  std::optional<QString> stockId,
                                                                  std::optional<QString> supplyPlanId) {
    const ListJournalResponseDto dto = co_await _client->listJournal(_token(), page, limit, sortBy, sortOrder,
                                                                     productId, stockId, supplyPlanId);
    // Keeps only the entries and the total, which is passed without a cast; the page, limit and
    // page count of the reply are not carried over.
    co_return PaginatedJournal{toDomainItems(dto.entries), dto.total};
}

QCoro::Task<PaginatedJournalFull> WsStocksRepositoryImpl::listJournalFull(int page, int limit,
                                                                          std::optional<QString> search,
                                                                          std::optional<QString> sortBy,
                                                                          std::optional<QString> sortOrder) {
    const ListJournalFullResponseDto dto =
        co_await _client->listJournalFull(_token(), page, limit, search, sortBy, sortOrder);
    // The reply's limit is not passed on, unlike in listProductsPaginated, and the total is
    // narrowed to int explicitly because of the braces.
    co_return PaginatedJournalFull{toDomainItems(dto.entries), int(dto.total), dto.page, dto.totalPages};
}

// Takes no page or filter and returns the ids as the client gives them.
QCoro::Task<QStringList> WsStocksRepositoryImpl::listJournalIDs() {
    co_return co_await _client->listJournalIDs(_token());
}

QCoro::Task<QString> WsStocksRepositoryImpl::deleteJournalEntry(QString id) {
    co_return co_await _client->deleteJournalEntry(_token(), id);
}

// Sends the ids together in one request instead of calling deleteJournalEntry for each, and
// reports back with the result type that moves use.
QCoro::Task<MoveProductResult> WsStocksRepositoryImpl::deleteJournalBatch(QStringList ids) {
    co_return co_await _client->deleteJournalBatch(_token(), ids);
}

QCoro::Task<StockJournal> WsStocksRepositoryImpl::stornoJournalEntry(QString entryId, QString userId,
                                                                     std::optional<QString> note,
                                                                     std::optional<QStringList> documentIds) {
    co_return toDomain(co_await _client->stornoJournalEntry(_token(), entryId, userId, note, documentIds));
}
