/*
 * Builds a protobuf request from Qt values, awaits one remote call and converts the reply into
 * models, DTOs or plain strings before the coroutine ends. The token is not written into the
 * request message; it travels in the call options made by _authOptions. Replies that carry a count
 * and a list of errors are folded into one MoveProductResult and go through _checkBatchAuthErrors
 * on their way to the caller. Arguments are taken by value, so they live in the coroutine frame
 * and stay valid while the call is suspended.
 */
#include "data/client/grpc_api_client_impl.h"

#include "ws_stocks.grpc.pb.h"

#include "data/dto_lists.h"

// WsStocksService: the stock tree, balances, stock operations and the
// journal. Every call takes the ordinary 20 s deadline.

namespace {

// Works for any reply that has count() and a repeated string field errors(), which lets the move,
// inventory, CSV and journal batch replies share one result type. The two parts are independent: a
// reply with count 3 and two errors gives count 3 and a two-entry list, so a caller has to look at
// both.
template <typename Reply>
MoveProductResult moveResult(const Reply &reply) {
    MoveProductResult result;
    result.count = reply.count();
    for (const std::string &e : reply.errors())
        result.errors.append(QString::fromStdString(e));
    return result;
}

// Shared by the three tree queries, whose replies have the same message type. The order of the
// reply is kept, and a reply without stocks gives an empty list.
QList<StockModel> stocks(const morlan::ListStocksArrayResponse &reply) {
    QList<StockModel> out;
    // The size is known up front, so the list is allocated once instead of growing during the
    // loop.
    out.reserve(reply.stocks_size());
    for (const morlan::StockMessage &m : reply.stocks())
        out.append(StockModel::fromProto(m));
    return out;
}

} // namespace

// Forms the whole await expression for one RPC. The method name is used twice, as text and as the
// stub method, so CreateStock gives the label "WsStocksService.CreateStock" and the two cannot
// drift apart. It relies on a parameter named token and on this, so it works only inside a member
// coroutine that has both. The request is moved from and must not be read afterwards. The lambda
// holds token by reference, which is sound because the coroutine frame owns the token until the
// await has finished.
#define MORLAN_STOCKS_CALL(Reply, Method, request)                                                             \
    co_await _callRpc<Reply>(QStringLiteral("WsStocksService." #Method), std::move(request),                  \
                             [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsStocks, Method))

// The request has no fields to fill; the token in the call options is the only input that goes
// out.
QCoro::Task<QList<StockModel>> GrpcApiClient::listTopLevelStocks(QString token) {
    morlan::ListTopLevelStocksRequest request;
    const auto reply = MORLAN_STOCKS_CALL(morlan::ListStocksArrayResponse, ListTopLevelStocks, request);
    co_return stocks(reply);
}

// Sends one parent id and returns the stocks of the reply as one list. An empty parentId is not
// handled specially here and is sent like any other value.
QCoro::Task<QList<StockModel>> GrpcApiClient::listNextLevelStocks(QString token, QString parentId) {
    morlan::ListNextLevelStocksRequest request;
    request.set_parentid(grpc_convert::text(parentId));
    const auto reply = MORLAN_STOCKS_CALL(morlan::ListStocksArrayResponse, ListNextLevelStocks, request);
    co_return stocks(reply);
}

// Has the same shape as listNextLevelStocks, down to the reply type. Only the RPC differs, so the
// result is again one list in reply order, and no tree is built from it here.
QCoro::Task<QList<StockModel>> GrpcApiClient::listStockSubtree(QString token, QString parentId) {
    morlan::ListStockSubtreeRequest request;
    request.set_parentid(grpc_convert::text(parentId));
    const auto reply = MORLAN_STOCKS_CALL(morlan::ListStocksArrayResponse, ListStockSubtree, request);
    co_return stocks(reply);
}

// The returned string is the message field of the reply, passed on unparsed. The other calls here
// that answer with MessageResponse do the same.
QCoro::Task<QString> GrpcApiClient::createStock(QString token, QString inn, QString name, QString path,
                                                bool isProvider) {
    morlan::CreateStockRequest request;
    request.set_inn(grpc_convert::text(inn));
    request.set_name(grpc_convert::text(name));
    request.set_path(grpc_convert::text(path));
    request.set_isprovider(isProvider);
    const auto reply = MORLAN_STOCKS_CALL(morlan::MessageResponse, CreateStock, request);
    co_return QString::fromStdString(reply.message());
}

// Carries only the id and the new name, so a changed path or provider flag cannot be sent through
// this call.
QCoro::Task<QString> GrpcApiClient::updateStock(QString token, QString id, QString name) {
    morlan::UpdateStockRequest request;
    request.set_id(grpc_convert::text(id));
    request.set_name(grpc_convert::text(name));
    const auto reply = MORLAN_STOCKS_CALL(morlan::MessageResponse, UpdateStock, request);
    co_return QString::fromStdString(reply.message());
}

// The two ids are plain strings of the same type, so swapping them at the call site would compile:
// the stock to move comes first, its new parent second.
QCoro::Task<QString> GrpcApiClient::moveStock(QString token, QString id, QString newParentId) {
    morlan::MoveStockRequest request;
    request.set_id(grpc_convert::text(id));
    request.set_newparentid(grpc_convert::text(newParentId));
    const auto reply = MORLAN_STOCKS_CALL(morlan::MessageResponse, MoveStock, request);
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<QString> GrpcApiClient::deleteStock(QString token, QString id) {
    morlan::DeleteStockRequest request;
    request.set_id(grpc_convert::text(id));
    const auto reply = MORLAN_STOCKS_CALL(morlan::MessageResponse, DeleteStock, request);
    co_return QString::fromStdString(reply.message());
}

// Blocking and unblocking are two RPCs with their own request types, not one call with a flag, so
// a change to one has to be repeated in unblockStock.
QCoro::Task<QString> GrpcApiClient::blockStock(QString token, QString id) {
    morlan::BlockStockRequest request;
    request.set_id(grpc_convert::text(id));
    const auto reply = MORLAN_STOCKS_CALL(morlan::MessageResponse, BlockStock, request);
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<QString> GrpcApiClient::unblockStock(QString token, QString id) {
    morlan::UnblockStockRequest request;
    request.set_id(grpc_convert::text(id));
    const auto reply = MORLAN_STOCKS_CALL(morlan::MessageResponse, UnblockStock, request);
    co_return QString::fromStdString(reply.message());
}

// Unlike listProductsPaginated, this takes no page or limit and converts the entries of the one
// reply into a single list.
QCoro::Task<QList<StockProductEntryModel>> GrpcApiClient::getStockBalances(QString token, QString stockId) {
    morlan::GetStockBalancesRequest request;
    request.set_stockid(grpc_convert::text(stockId));
    const auto reply = MORLAN_STOCKS_CALL(morlan::BalanceEntriesResponse, GetStockBalances, request);
    co_return DtoLists::fromProtoList<StockProductEntryModel>(reply.entries());
}

// The optional search and sort values are handed to grpc_convert::text as optionals and set in
// either case, so the conversion decides what an absent value becomes. The page and limit go out
// exactly as given.
QCoro::Task<ListStockProductsResponseDto> GrpcApiClient::listProductsPaginated(QString token, QString stockId, int page,
                                                                               int limit, std::optional<QString> search,
                                                                               std::optional<QString> sortBy,
                                                                               std::optional<QString> sortOrder) {
    morlan::ListStockProductsRequest request;
    request.set_stockid(grpc_convert::text(stockId));
    request.set_page(page);
    request.set_limit(limit);
    request.set_search(grpc_convert::text(search));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    const auto reply = MORLAN_STOCKS_CALL(morlan::ListStockProductsResponse, ListProductsPaginated, request);
    co_return ListStockProductsResponseDto::fromProto(reply);
}

// The quantity stays text from caller to wire. It is not parsed into a number here, so no digits
// are lost to rounding on the way, and a malformed value is not caught here either.
QCoro::Task<QString> GrpcApiClient::createJournalEntry(QString token, QString productId, QString quantity,
                                                       QString stockDtId, QString userId, std::optional<QString> note,
                                                       std::optional<QStringList> documentIds) {
    morlan::CreateJournalEntryRequest request;
    request.set_productid(grpc_convert::text(productId));
    request.set_quantity(grpc_convert::text(quantity));
    request.set_stockdtid(grpc_convert::text(stockDtId));
    request.set_userid(grpc_convert::text(userId));
    // An absent note leaves the field untouched, while a note that is present but empty is still
    // written. Callers can therefore tell "no note" from "empty note" on their side of the call.
    if (note)
        request.set_note(grpc_convert::text(*note));
    // Document ids follow the same rule as the note: without a value the repeated field is left
    // alone, and with one the ids are added to it.
    if (documentIds)
        grpc_convert::addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_STOCKS_CALL(morlan::MessageResponse, CreateJournalEntry, request);
    co_return QString::fromStdString(reply.message());
}

// Sends all items in one request, so the whole batch shares one pair of stocks, one user, one note
// and one set of documents. An empty item list is not stopped here and goes out as a request
// without items.
QCoro::Task<MoveProductResult> GrpcApiClient::moveProduct(QString token, QString fromStockId, QString toStockId,
                                                          QList<MoveProductItemDto> items, QString userId,
                                                          std::optional<QString> note,
                                                          std::optional<QStringList> documentIds) {
    morlan::MoveProductRequest request;
    request.set_fromstockid(grpc_convert::text(fromStockId));
    request.set_tostockid(grpc_convert::text(toStockId));
    for (const MoveProductItemDto &item : items) {
        // add_items() appends an empty entry and returns a pointer to it. The request owns that
        // entry, so it must be filled through the pointer and not deleted.
        morlan::MoveProductItem *m = request.add_items();
        m->set_productid(grpc_convert::text(item.productId));
        m->set_quantity(grpc_convert::text(item.quantity));
    }
    request.set_userid(grpc_convert::text(userId));
    if (note)
        request.set_note(grpc_convert::text(*note));
    if (documentIds)
        grpc_convert::addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_STOCKS_CALL(morlan::MoveProductResponse, MoveProduct, request);
    // A batch can report errors inside an ordinary reply, without the call itself failing. The
    // converted result therefore goes through _checkBatchAuthErrors first, and what that returns
    // is what the caller gets.
    co_return _checkBatchAuthErrors(moveResult(reply));
}

// Mirrors moveProduct with a single stock in place of the source and target pair. The reply type
// is different, but it has the same count and errors and so fits moveResult.
QCoro::Task<MoveProductResult> GrpcApiClient::inventoryStock(QString token, QString stockId,
                                                             QList<InventoryItemDto> items, QString userId,
                                                             std::optional<QString> note,
                                                             std::optional<QStringList> documentIds) {
    morlan::InventoryStockRequest request;
    request.set_stockid(grpc_convert::text(stockId));
    for (const InventoryItemDto &item : items) {
        morlan::InventoryItem *m = request.add_items();
        m->set_productid(grpc_convert::text(item.productId));
        m->set_quantity(grpc_convert::text(item.quantity));
    }
    request.set_userid(grpc_convert::text(userId));
    if (note)
        request.set_note(grpc_convert::text(*note));
    if (documentIds)
        grpc_convert::addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_STOCKS_CALL(morlan::InventoryStockResponse, InventoryStock, request);
    co_return _checkBatchAuthErrors(moveResult(reply));
}

namespace {

// Builds the message shared by addProductCSV and inventoryCSV. It is an ordinary function that
// finishes before either of them suspends, so taking its arguments by reference is sound here,
// unlike in the coroutines.
morlan::StockCSVRequest csvRequest(const QString &stockId, const QString &userId, const QByteArray &data,
                                   const std::optional<QStringList> &documentIds) {
    morlan::StockCSVRequest request;
    request.set_stockid(grpc_convert::text(stockId));
    request.set_userid(grpc_convert::text(userId));
    // Passing the length explicitly copies the bytes as they are, including any zero byte, where a
    // plain char pointer would stop at the first one. The cast is needed because QByteArray sizes
    // are signed.
    request.set_data(data.constData(), size_t(data.size()));
    if (documentIds)
        grpc_convert::addAll(request.mutable_documentids(), *documentIds);
    return request;
}

} // namespace

QCoro::Task<MoveProductResult> GrpcApiClient::addProductCSV(QString token, QString stockId, QString userId,
                                                            QByteArray data, std::optional<QStringList> documentIds) {
    // Must be a non-const local with this name: the call macro moves from it, and a const request
    // would be copied instead, file contents included.
    morlan::StockCSVRequest request = csvRequest(stockId, userId, data, documentIds);
    const auto reply = MORLAN_STOCKS_CALL(morlan::InventoryStockResponse, AddProductCSV, request);
    co_return _checkBatchAuthErrors(moveResult(reply));
}

// Differs from addProductCSV only in the RPC. Both send the same request message, so the chosen
// method alone decides how the rows are treated.
QCoro::Task<MoveProductResult> GrpcApiClient::inventoryCSV(QString token, QString stockId, QString userId,
                                                           QByteArray data, std::optional<QStringList> documentIds) {
    morlan::StockCSVRequest request = csvRequest(stockId, userId, data, documentIds);
    const auto reply = MORLAN_STOCKS_CALL(morlan::InventoryStockResponse, InventoryCSV, request);
    co_return _checkBatchAuthErrors(moveResult(reply));
}

// The sort column and direction are required here, whereas listJournalFull takes them as
// optionals. The three id filters are independent and can be combined.
QCoro::Task<ListJournalResponseDto> GrpcApiClient::listJournal(QString token, int page, int limit, QString sortBy,
                                                               QString sortOrder, std::optional<QString> productId,
                                                               std::optional<QString> stockId,
                                                               std::optional<QString> supplyPlanId) {
    morlan::ListJournalRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    // An empty filter is no filter.
    if (productId && !productId->isEmpty())
        request.set_productid(grpc_convert::text(*productId));
    // With stockId "" and productId "7", for example, only the product filter is set and the
    // request says nothing about a stock.
    if (stockId && !stockId->isEmpty())
        request.set_stockid(grpc_convert::text(*stockId));
    if (supplyPlanId && !supplyPlanId->isEmpty())
        request.set_supplyplanid(grpc_convert::text(*supplyPlanId));
    const auto reply = MORLAN_STOCKS_CALL(morlan::ListJournalResponse, ListJournal, request);
    co_return ListJournalResponseDto::fromProto(reply);
}

// Has a free search text in place of the id filters of listJournal, and an absent search is not
// skipped but passed through the optional conversion.
QCoro::Task<ListJournalFullResponseDto> GrpcApiClient::listJournalFull(QString token, int page, int limit,
                                                                       std::optional<QString> search,
                                                                       std::optional<QString> sortBy,
                                                                       std::optional<QString> sortOrder) {
    morlan::ListJournalFullRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_search(grpc_convert::text(search));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    const auto reply = MORLAN_STOCKS_CALL(morlan::ListJournalFullResponse, ListJournalFull, request);
    co_return ListJournalFullResponseDto::fromProto(reply);
}

// Returns the ids alone, without paging, as a list of strings in which they can be handed on to
// deleteJournalBatch.
QCoro::Task<QStringList> GrpcApiClient::listJournalIDs(QString token) {
    morlan::ListJournalIDsRequest request;
    const auto reply = MORLAN_STOCKS_CALL(morlan::UUIDArrayResponse, ListJournalIDs, request);
    co_return DtoLists::stringList(reply.ids());
}

QCoro::Task<QString> GrpcApiClient::deleteJournalEntry(QString token, QString id) {
    morlan::DeleteJournalEntryRequest request;
    request.set_id(grpc_convert::text(id));
    const auto reply = MORLAN_STOCKS_CALL(morlan::MessageResponse, DeleteJournalEntry, request);
    co_return QString::fromStdString(reply.message());
}

// Unlike deleteJournalEntry, which returns a message, this reports a count and errors, so it needs
// the same check as the product batches.
QCoro::Task<MoveProductResult> GrpcApiClient::deleteJournalBatch(QString token, QStringList ids) {
    morlan::UUIDArrayRequest request;
    grpc_convert::addAll(request.mutable_ids(), ids);
    const auto reply = MORLAN_STOCKS_CALL(morlan::JournalBatchResponse, DeleteJournalBatch, request);
    co_return _checkBatchAuthErrors(moveResult(reply));
}

// Takes the id of an existing entry and returns the journal entry carried by the reply, so the
// caller has a model to show without a second query. No quantity is passed, since the request only
// refers to the entry.
QCoro::Task<StockJournalModel> GrpcApiClient::stornoJournalEntry(QString token, QString entryId, QString userId,
                                                                 std::optional<QString> note,
                                                                 std::optional<QStringList> documentIds) {
    morlan::StornoJournalEntryRequest request;
    request.set_entryid(grpc_convert::text(entryId));
    request.set_userid(grpc_convert::text(userId));
    if (note)
        request.set_note(grpc_convert::text(*note));
    if (documentIds)
        grpc_convert::addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_STOCKS_CALL(morlan::StockJournalResponse, StornoJournalEntry, request);
    co_return StockJournalModel::fromProto(reply.entry());
}

#undef MORLAN_STOCKS_CALL
