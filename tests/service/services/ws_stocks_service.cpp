/*
 * Serves a workspace's stock tree, its product listings and the journal of product movements.
 * MORLAN_TS_SERVE wraps each handler body so that it runs with a WorkspaceCall `c`, and the
 * handlers read and change the stocks, products and journal in `c.stocks`. Posting handlers
 * validate first, draw an operation id, add entries through append and link the request's
 * documents to that id. An entry adds its quantity to the stock in `dt` and takes it from the
 * stock in `kt`; either side may be empty. Paged listings collect pointers, sort them, cut out a
 * window and fill only that page.
 */
#include "ws_stocks_service.h"
#include "service_registry.h"

#include "jwt_helper.h"
#include "service_host.h"
#include "workspace_call.h"
#include "csv_rows.h"
#include "service_text.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace testservice {

namespace {

// The owner kinds under which documents are looked up. Operations here link documents under
// kOperation with the operation id, so one link covers all entries of that operation; kEntry is
// for documents tied to a single entry id.
constexpr const char* kOperation = "stock_operation";
constexpr const char* kEntry = "stock_journal";

grpc::Status stockNotFound() { return notFound("stock"); }

void fillStock(WorkspaceCall& c, const StockNode& s, morlan::StockMessage* m)
{
    m->set_id(s.id);
    m->set_workspaceid(c.workspaceId);
    m->set_inn(s.inn);
    m->set_name(s.name);
    m->set_path(s.path);
    m->set_isprovider(s.isProvider);
    m->set_isblocked(s.isBlocked);
    // Asked of the tree each time a stock is sent, so the flag follows stocks that were created,
    // moved or deleted since.
    m->set_haschildren(c.stocks.hasChildren(s.id));
    *m->mutable_createdat() = timestampOf(s.createdAt);
    *m->mutable_updatedat() = timestampOf(s.updatedAt);
}

// The balance comes from the caller because a product has one only in relation to a stock. Units
// are left unset when the product has none.
void fillProductEntry(const StockProduct& p, double balance, morlan::StockProductEntry* m)
{
    m->set_productid(p.id);
    m->set_productname(p.name);
    m->set_productfullname(p.fullName);
    m->set_productmodel(p.model);
    m->set_productarticle(p.article);
    m->set_manufacturerinn(p.manufacturerInn);
    m->set_manufacturername(p.manufacturerName);
    if (p.units)
        *m->mutable_productunits() = *p.units;
    m->set_balance(quantityText(balance));
}

void fillJournal(WorkspaceCall& c, const JournalEntry& e, morlan::StockJournalMessage* m)
{
    m->set_id(e.id);
    m->set_workspaceid(c.workspaceId);
    m->set_productid(e.productId);
    m->set_quantity(quantityText(e.quantity));
    // An empty side leaves its field unset instead of sending an empty id. A plain receipt, for
    // example, has only the `dt` stock, and an inventory shortage only the `kt` one.
    if (!e.dt.empty())
        m->set_stockdtid(e.dt);
    if (!e.kt.empty())
        m->set_stockktid(e.kt);
    m->set_userid(e.userId);
    m->set_isactive(!e.isCancelled);
    if (e.note)
        m->set_note(*e.note);
    // Set only on a reversal, where it holds the id of the entry being reversed. The reversed
    // entry itself is recognised by isCancelled.
    if (!e.stornoId.empty())
        m->set_stornoid(e.stornoId);
    *m->mutable_createdat() = timestampOf(e.createdAt);
    m->set_isinventory(e.isInventory);
    if (!e.operationId.empty())
        m->set_operationid(e.operationId);
    // Documents of the operation and of the entry itself go into the same list, so entries that
    // share an operation id all show that operation's documents.
    c.addDocuments(m->mutable_documents(), kOperation, e.operationId);
    c.addDocuments(m->mutable_documents(), kEntry, e.id);
    m->set_iscancelled(e.isCancelled);
    // An entry whose product cannot be found is still sent, with the product id but without the
    // descriptive fields.
    if (const StockProduct* p = c.stocks.product(e.productId)) {
        m->set_productname(p->name);
        m->set_productmodel(p->model);
        m->set_productarticle(p->article);
    }
}

// The wide form of fillJournal: it also resolves the stocks, the manufacturer and the user, so a
// client needs no further lookups. A field added to the journal usually has to be filled in both
// functions.
void fillJournalFull(WorkspaceCall& c, const JournalEntry& e, morlan::StockJournalFullMessage* m)
{
    m->set_id(e.id);
    m->set_workspaceid(c.workspaceId);
    m->set_productid(e.productId);
    m->set_quantity(quantityText(e.quantity));
    m->set_userid(e.userId);
    m->set_isactive(!e.isCancelled);
    if (e.note)
        m->set_note(*e.note);
    if (!e.stornoId.empty())
        m->set_stornoid(e.stornoId);
    *m->mutable_createdat() = timestampOf(e.createdAt);
    if (const StockProduct* p = c.stocks.product(e.productId)) {
        m->set_productname(p->name);
        m->set_productfullname(p->fullName);
        m->set_productmodel(p->model);
        m->set_productarticle(p->article);
        m->set_manufacturerinn(p->manufacturerInn);
        m->set_manufacturershortname(p->manufacturerName);
        if (p->units)
            *m->mutable_productunits() = *p->units;
    }
    // The stock id is sent only together with a stock that was found, whereas fillJournal copies
    // the stored id as it is. An entry without this side leaves the whole group unset.
    if (const StockNode* s = c.stocks.stock(e.dt)) {
        m->set_stockdtid(s->id);
        m->set_stockdtname(s->name);
        m->set_stockdtpath(s->path);
        m->set_stockdtinn(s->inn);
        // The organisation name is composed from the inn, not looked up: inn "123" gives
        // "Organisation 123", and an empty inn gives an empty name.
        m->set_stockdtorgname(s->inn.empty() ? std::string() : "Organisation " + s->inn);
    }
    if (const StockNode* s = c.stocks.stock(e.kt)) {
        m->set_stockktid(s->id);
        m->set_stockktname(s->name);
        m->set_stockktpath(s->path);
        m->set_stockktinn(s->inn);
        m->set_stockktorgname(s->inn.empty() ? std::string() : "Organisation " + s->inn);
    }
    const auto [name, email] = c.userNameAndEmail(e.userId);
    m->set_username(name);
    m->set_useremail(email);
    m->set_iscancelled(e.isCancelled);
    m->set_isinventory(e.isInventory);
    if (!e.operationId.empty())
        m->set_operationid(e.operationId);
    c.addDocuments(m->mutable_documents(), kOperation, e.operationId);
    c.addDocuments(m->mutable_documents(), kEntry, e.id);
}

// A delivery of a plan position: its product or one of its substitutes
// arriving at the plan's target stock from the provider.
bool deliversForPlan(WorkspaceCall& c, const std::string& planId, const JournalEntry& e)
{
    const auto plan = std::find_if(c.stocks.plans.begin(), c.stocks.plans.end(),
                                   [&](const PlanPosition& p) { return p.id == planId; });
    // The end() test has to come first, since the other two dereference the plan. An unknown plan
    // id therefore matches no entry. Both sides must fit, so a reversal, which has them swapped,
    // does not count as a delivery.
    if (plan == c.stocks.plans.end() || e.dt != plan->targetId || e.kt != plan->providerId)
        return false;
    if (e.productId == plan->productId)
        return true;
    // A substitution holds only for its own plan: the same substitute product arriving for another
    // plan position does not match here.
    return std::any_of(c.stocks.substitutions.begin(), c.stocks.substitutions.end(), [&](const Substitution& s) {
        return s.planId == planId && s.substituteProductId == e.productId;
    });
}

JournalEntry& append(WorkspaceCall& c, JournalEntry e)
{
    // The id, user and time are set here and overwrite whatever the caller put in the entry, so
    // callers fill only the business fields. The returned reference points into the journal; use
    // it before the journal is changed again.
    e.id = c.nextId("entry-");
    e.userId = c.userId;
    e.createdAt = nowSeconds();
    c.stocks.journal.push_back(std::move(e));
    return c.stocks.journal.back();
}

bool contains(const std::string& haystack, const std::string& needle)
{
    // Both sides are lowered, so case does not matter. An empty needle is found at position 0 and
    // matches everything.
    return lower(haystack).find(lower(needle)) != std::string::npos;
}

// Checks what every operation on a stock checks: the caller, the documents
// and the stock.
grpc::Status checkOperation(WorkspaceCall& c, const std::string& userId,
                            const google::protobuf::RepeatedPtrField<std::string>& documentIds,
                            const std::string& stockId)
{
    // The first failing check decides the answer, and nothing has been changed by then, so a
    // handler can return the status at once. MoveProduct calls this twice, for the source and for
    // the destination, which means a block on either stock stops the move.
    if (grpc::Status same = checkSameUser(userId, c.userId); !same.ok())
        return same;
    if (!c.documentsExist(documentIds))
        return notFound("document");
    const StockNode* stock = c.stocks.stock(stockId);
    if (!stock)
        return stockNotFound();
    if (stock->isBlocked)
        return invalidArgument("The stock is blocked", "Склад заблокирован");
    return grpc::Status::OK;
}

// Sets a counted balance: one inventory entry with the difference.
void inventoryOne(WorkspaceCall& c, const std::string& stockId, const std::string& productId, double counted,
                  const std::optional<std::string>& note, const std::string& operationId)
{
    // With a balance of 7, a count of 10 gives diff 3 and an entry of 3 with the stock in `dt`; a
    // count of 5 gives diff -2 and an entry of 2 with the stock in `kt`. A count equal to the
    // balance still leaves an entry, with quantity 0, as a record that the stock was counted.
    const double diff = counted - c.stocks.balance(stockId, productId);
    JournalEntry e;
    e.productId = productId;
    // Quantities are stored without a sign; the direction lies only in which side names the stock.
    e.quantity = std::abs(diff);
    (diff >= 0 ? e.dt : e.kt) = stockId;
    e.note = note;
    e.isInventory = true;
    e.operationId = operationId;
    append(c, std::move(e));
}

// Looks a product up by id, or by an exact, case-sensitive match of the article. If several
// products share an article, the first in the list is taken. The result is null when nothing
// matches and otherwise points into `c.stocks.products`.
const StockProduct* findProduct(WorkspaceCall& c, const std::string& key, bool byArticle)
{
    if (!byArticle)
        return c.stocks.product(key);
    for (const StockProduct& p : c.stocks.products)
        if (p.article == key)
            return &p;
    return nullptr;
}

// Shared by AddProductCSV, which posts receipts, and InventoryCSV, which sets counted balances. A
// failed check or an unreadable header refuses the whole file, but a bad row only adds an error
// while the other rows are still posted. The call thus returns OK even if every row failed, and
// the caller has to look at the count and the errors.
template <typename Reply>
grpc::Status importCsv(WorkspaceCall& c, const morlan::StockCSVRequest& in, Reply& out, bool inventory)
{
    if (grpc::Status ok = checkOperation(c, in.userid(), in.documentids(), in.stockid()); !ok.ok())
        return ok;
    std::vector<CsvRow> rows;
    bool byArticle = false;
    if (!parseCsv(in.data(), &rows, &byArticle))
        return invalidArgument("The CSV file has no product and quantity columns",
                               "В файле CSV нет столбцов товара и количества");
    // One id for the whole file, so its entries form a single operation and share the linked
    // documents.
    const std::string operationId = c.nextId("op-");
    int done = 0;
    for (const CsvRow& row : rows) {
        const StockProduct* p = findProduct(c, row.product, byArticle);
        // Parsed before the product is known to exist, but judged only after that, so a row with
        // both faults reports the unknown product. Zero is valid for an inventory, where it means
        // the shelf is empty, but not for a receipt, which would move nothing.
        const std::optional<double> qty = parseQuantity(row.quantity);
        if (!p) {
            out.add_errors("line " + std::to_string(row.line) + ": unknown product " + row.product);
        } else if (!qty || *qty < 0 || (!inventory && *qty == 0)) {
            out.add_errors("line " + std::to_string(row.line) + ": invalid quantity " + row.quantity);
        } else if (inventory) {
            inventoryOne(c, in.stockid(), p->id, *qty, std::nullopt, operationId);
            ++done;
        } else {
            // A receipt has no `kt` side: the goods enter the workspace from outside the stock
            // tree.
            JournalEntry e;
            e.productId = p->id;
            e.quantity = *qty;
            e.dt = in.stockid();
            e.operationId = operationId;
            append(c, std::move(e));
            ++done;
        }
    }
    // If no row was posted, no entry carries the operation id, so no documents are linked to it
    // and the reply leaves it unset.
    if (done > 0) {
        c.linkDocuments(in.documentids(), kOperation, operationId);
        out.set_operationid(operationId);
    }
    out.set_count(done);
    return grpc::Status::OK;
}

// Sorts journal entries for a listing: by "created_at" (the default) or
// "quantity", "asc" or "desc" (the default).
void sortEntries(std::vector<const JournalEntry*>& entries, const std::string& sortBy, const std::string& order)
{
    // Anything other than "asc", including an empty string, sorts in descending order.
    const bool asc = order == "asc";
    // Entries of the same second keep the journal's order, newest first
    // when descending.
    if (!asc)
        std::reverse(entries.begin(), entries.end());
    // The comparisons are strict, so ties count as equal and stable_sort leaves them in the order
    // prepared above. Entries A and B, added in the same second, come out as B, A when descending.
    // Any sortBy other than "quantity" sorts by creation time.
    std::stable_sort(entries.begin(), entries.end(), [&](const JournalEntry* a, const JournalEntry* b) {
        if (sortBy == "quantity")
            return asc ? a->quantity < b->quantity : a->quantity > b->quantity;
        return asc ? a->createdAt < b->createdAt : a->createdAt > b->createdAt;
    });
}

// The page window of a listing; page and limit below 1 read as 1 and 20.
std::pair<size_t, size_t> window(int page, int limit, size_t total, int* pageOut, int* limitOut, int* pagesOut)
{
    *pageOut = page < 1 ? 1 : page;
    *limitOut = limit < 1 ? 20 : limit;
    *pagesOut = int((total + size_t(*limitOut) - 1) / size_t(*limitOut));
    // Both ends are capped at the total. With 45 entries, page 3 and limit 20, the page count is
    // (45 + 19) / 20 = 3 and the window is 40 to 45. Page 9 would start at 160, is cut to 45 and
    // comes out empty rather than as an error. With no entries the page count is 0 while the page
    // stays 1.
    const size_t from = std::min(total, size_t(*pageOut - 1) * size_t(*limitOut));
    return {from, std::min(total, from + size_t(*limitOut))};
}

// Stocks that may not be deleted: with children or with journal entries.
bool inUse(const WorkspaceStocks& w, const std::string& id)
{
    // Deleting such a stock would leave children with a missing parent or entries naming a missing
    // stock. Either side of an entry counts, and so do cancelled entries.
    if (w.hasChildren(id))
        return true;
    return std::any_of(w.journal.begin(), w.journal.end(),
                       [&](const JournalEntry& e) { return e.dt == id || e.kt == id; });
}

} // namespace

WsStocksService::WsStocksService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeWsStocksService(ServiceHost& host)
{
    return std::make_unique<WsStocksService>(host);
}

// The handler body arrives as __VA_ARGS__ because commas outside parentheses, as in `int page = 0,
// limit = 0`, would otherwise split it into several macro arguments. A body can use `in`, `out`,
// `call` and `c`, and its `return` leaves only the inner lambda with the call's status. #Method
// builds the call path, so ListJournal is served as "/morlan.WsStocksService/ListJournal";
// renaming a handler changes that path too.
#define MORLAN_TS_SERVE(Method, Request, Reply, ...)                                                               \
    grpc::ServerUnaryReactor* WsStocksService::Method(grpc::CallbackServerContext* ctx,                            \
                                                      const morlan::Request* request, morlan::Reply* response)     \
    {                                                                                                               \
        return m_host.serve(ctx, "/morlan.WsStocksService/" #Method, request, response,                            \
                            [this](const morlan::Request& in, morlan::Reply& out, const RecordedCall& call) {      \
                                return inWorkspaceCall(m_host.state(), call, [&](WorkspaceCall& c) __VA_ARGS__);            \
                            });                                                                                     \
    }

// Top-level stocks are those with an empty parentId, which is what CreateStock and MoveStock store
// when no parent is named.
MORLAN_TS_SERVE(ListTopLevelStocks, ListTopLevelStocksRequest, ListStocksArrayResponse, {
    (void)in;
    for (const StockNode& s : c.stocks.stocks)
        if (s.parentId.empty())
            fillStock(c, s, out.add_stocks());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(ListNextLevelStocks, ListNextLevelStocksRequest, ListStocksArrayResponse, {
    if (!c.stocks.stock(in.parentid()))
        return stockNotFound();
    for (const StockNode& s : c.stocks.stocks)
        if (s.parentId == in.parentid())
            fillStock(c, s, out.add_stocks());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(ListStockSubtree, ListStockSubtreeRequest, ListStocksArrayResponse, {
    const StockNode* root = c.stocks.stock(in.parentid());
    if (!root)
        return stockNotFound();
    const std::string prefix = root->path + ".";
    for (const StockNode& s : c.stocks.stocks)
        if (s.path.compare(0, prefix.size(), prefix) == 0)
            fillStock(c, s, out.add_stocks());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(CreateStock, CreateStockRequest, MessageResponse, {
    if (in.name().empty())
        return invalidArgument("The stock needs a name", "Укажите название склада");
    // The path names the parent: "" or a single number for the top level,
    // else the parent's path with one more level.
    std::string parentId;
    const auto dot = in.path().rfind('.');
    if (dot != std::string::npos) {
        // For path "1.2.7" the parent is the stock at "1.2". The last part is dropped: the number
        // of the new stock comes from nextChildPath, so the path in the request need not be the
        // one the stock gets.
        const std::string parentPath = in.path().substr(0, dot);
        for (const StockNode& s : c.stocks.stocks)
            if (s.path == parentPath)
                parentId = s.id;
        // Without this check, a path below a missing parent would quietly create a top-level
        // stock.
        if (parentId.empty())
            return stockNotFound();
    }
    StockNode s;
    s.id = c.nextId("stock-");
    s.inn = in.inn();
    s.name = in.name();
    s.parentId = parentId;
    s.path = c.stocks.nextChildPath(parentId);
    s.isProvider = in.isprovider();
    s.createdAt = s.updatedAt = nowSeconds();
    c.stocks.stocks.push_back(std::move(s));
    out.set_message("Stock created");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(UpdateStock, UpdateStockRequest, MessageResponse, {
    StockNode* s = c.stocks.stock(in.id());
    if (!s)
        return stockNotFound();
    if (in.name().empty())
        return invalidArgument("The stock needs a name", "Укажите название склада");
    s->name = in.name();
    s->updatedAt = nowSeconds();
    out.set_message("Stock updated");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(MoveStock, MoveStockRequest, MessageResponse, {
    StockNode* s = c.stocks.stock(in.id());
    if (!s)
        return stockNotFound();
    const StockNode* parent = in.newparentid().empty() ? nullptr : c.stocks.stock(in.newparentid());
    if (!in.newparentid().empty() && !parent)
        return stockNotFound();
    const std::string oldPath = s->path;
    if (parent && (parent->id == s->id || parent->path.compare(0, oldPath.size() + 1, oldPath + ".") == 0))
        return invalidArgument("A stock cannot move below itself", "Склад нельзя переместить внутрь самого себя");
    const std::string newPath = c.stocks.nextChildPath(in.newparentid());
    s->parentId = in.newparentid();
    for (StockNode& d : c.stocks.stocks)
        if (d.path == oldPath || d.path.compare(0, oldPath.size() + 1, oldPath + ".") == 0)
            d.path = newPath + d.path.substr(oldPath.size());
    out.set_message("Stock moved");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(DeleteStock, DeleteStockRequest, MessageResponse, {
    if (!c.stocks.stock(in.id()))
        return stockNotFound();
    if (inUse(c.stocks, in.id()))
        return invalidArgument("The stock has child stocks or journal entries",
                               "У склада есть вложенные склады или записи журнала");
    std::erase_if(c.stocks.stocks, [&](const StockNode& s) { return s.id == in.id(); });
    out.set_message("Stock deleted");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(BlockStock, BlockStockRequest, MessageResponse, {
    StockNode* s = c.stocks.stock(in.id());
    if (!s)
        return stockNotFound();
    s->isBlocked = true;
    out.set_message("Stock blocked");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(UnblockStock, UnblockStockRequest, MessageResponse, {
    StockNode* s = c.stocks.stock(in.id());
    if (!s)
        return stockNotFound();
    s->isBlocked = false;
    out.set_message("Stock unblocked");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(GetStockBalances, GetStockBalancesRequest, BalanceEntriesResponse, {
    if (!c.stocks.stock(in.stockid()))
        return stockNotFound();
    for (const std::string& id : c.stocks.productsOn(in.stockid()))
        if (const StockProduct* p = c.stocks.product(id))
            fillProductEntry(*p, c.stocks.balance(in.stockid(), id), out.add_entries());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(ListProductsPaginated, ListStockProductsRequest, ListStockProductsResponse, {
    if (!c.stocks.stock(in.stockid()))
        return stockNotFound();
    std::vector<const StockProduct*> matching;
    for (const std::string& id : c.stocks.productsOn(in.stockid())) {
        // A product id without a product is skipped, so it counts neither in the total nor in the
        // pages. The search accepts a hit in the name, the article or the model.
        const StockProduct* p = c.stocks.product(id);
        if (p && (in.search().empty() || contains(p->name, in.search()) || contains(p->article, in.search()) ||
                  contains(p->model, in.search())))
            matching.push_back(p);
    }
    if (in.sortby() == "name")
        std::stable_sort(matching.begin(), matching.end(), [&](const StockProduct* a, const StockProduct* b) {
            // Here only "desc" turns the order round and anything else ascends, the opposite
            // default to sortEntries. Without sortby "name" the products stay in the order
            // productsOn gave them.
            return in.sortorder() == "desc" ? a->name > b->name : a->name < b->name;
        });
    int page = 0, limit = 0, pages = 0;
    const auto [from, to] = window(in.page(), in.limit(), matching.size(), &page, &limit, &pages);
    for (size_t i = from; i < to; ++i)
        fillProductEntry(*matching[i], c.stocks.balance(in.stockid(), matching[i]->id), out.add_products());
    out.set_total(std::int64_t(matching.size()));
    out.set_page(page);
    out.set_limit(limit);
    out.set_totalpages(pages);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(CreateJournalEntry, CreateJournalEntryRequest, MessageResponse, {
    if (grpc::Status ok = checkOperation(c, in.userid(), in.documentids(), in.stockdtid()); !ok.ok())
        return ok;
    if (!c.stocks.product(in.productid()))
        return notFound("product");
    const std::optional<double> qty = parseQuantity(in.quantity());
    if (!qty || *qty <= 0)
        return invalidArgument("The quantity must be a positive number", "Количество должно быть положительным числом");
    JournalEntry e;
    e.productId = in.productid();
    e.quantity = *qty;
    e.dt = in.stockdtid();
    if (in.has_note())
        e.note = in.note();
    e.operationId = c.nextId("op-");
    c.linkDocuments(in.documentids(), kOperation, e.operationId);
    append(c, std::move(e));
    out.set_message("Entry created");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(MoveProduct, MoveProductRequest, MoveProductResponse, {
    if (grpc::Status ok = checkOperation(c, in.userid(), in.documentids(), in.fromstockid()); !ok.ok())
        return ok;
    if (grpc::Status ok = checkOperation(c, in.userid(), in.documentids(), in.tostockid()); !ok.ok())
        return ok;
    if (in.fromstockid() == in.tostockid())
        return invalidArgument("Source and destination are the same stock", "Склады отправления и назначения совпадают");
    const std::string operationId = c.nextId("op-");
    int done = 0;
    for (const morlan::MoveProductItem& item : in.items()) {
        // Items are handled one after another against the current journal. If 10 are in stock and
        // two items each ask for 6 of the same product, the first is posted and the second finds 4
        // left and is refused.
        const std::optional<double> qty = parseQuantity(item.quantity());
        if (!c.stocks.product(item.productid())) {
            out.add_errors("unknown product " + item.productid());
        } else if (!qty || *qty <= 0) {
            out.add_errors(item.productid() + ": invalid quantity " + item.quantity());
        } else if (c.stocks.balance(in.fromstockid(), item.productid()) + 1e-9 < *qty) {
            // The comparison allows 1e-9 because balances are sums of doubles: ten receipts of 0.1
            // add up to 0.9999999999999999, and moving 1 must still be possible.
            out.add_errors(item.productid() + ": not enough on the stock");
        } else {
            // One entry carries both sides of the move, so the source can never be reduced without
            // the destination growing by the same amount.
            JournalEntry e;
            e.productId = item.productid();
            e.quantity = *qty;
            e.dt = in.tostockid();
            e.kt = in.fromstockid();
            if (in.has_note())
                e.note = in.note();
            e.operationId = operationId;
            append(c, std::move(e));
            ++done;
        }
    }
    if (done > 0) {
        // Linked once after the loop, and only if at least one item was moved; refused items are
        // reported through the errors alone.
        c.linkDocuments(in.documentids(), kOperation, operationId);
        out.set_operationid(operationId);
    }
    out.set_count(done);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(InventoryStock, InventoryStockRequest, InventoryStockResponse, {
    if (grpc::Status ok = checkOperation(c, in.userid(), in.documentids(), in.stockid()); !ok.ok())
        return ok;
    const std::string operationId = c.nextId("op-");
    const std::optional<std::string> note = in.has_note() ? std::optional(in.note()) : std::nullopt;
    int done = 0;
    for (const morlan::InventoryItem& item : in.items()) {
        // Only the listed products are counted; a product on the stock that the request leaves out
        // keeps its balance.
        const std::optional<double> qty = parseQuantity(item.quantity());
        if (!c.stocks.product(item.productid())) {
            out.add_errors("unknown product " + item.productid());
        } else if (!qty || *qty < 0) {
            out.add_errors(item.productid() + ": invalid quantity " + item.quantity());
        } else {
            // Each count is compared with the balance at that moment, so if a product is listed
            // twice, the later count is the one that holds.
            inventoryOne(c, in.stockid(), item.productid(), *qty, note, operationId);
            ++done;
        }
    }
    if (done > 0) {
        c.linkDocuments(in.documentids(), kOperation, operationId);
        out.set_operationid(operationId);
    }
    out.set_count(done);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(AddProductCSV, StockCSVRequest, InventoryStockResponse, { return importCsv(c, in, out, false); })

MORLAN_TS_SERVE(InventoryCSV, StockCSVRequest, InventoryStockResponse, { return importCsv(c, in, out, true); })

MORLAN_TS_SERVE(StornoJournalEntry, StornoJournalEntryRequest, StockJournalResponse, {
    if (grpc::Status same = checkSameUser(in.userid(), c.userId); !same.ok())
        return same;
    if (!c.documentsExist(in.documentids()))
        return notFound("document");
    JournalEntry* original = c.stocks.entry(in.entryid());
    if (!original)
        return notFound("journal entry");
    if (original->isCancelled || !original->stornoId.empty())
        return invalidArgument("The entry is already reversed or is a reversal",
                               "Запись уже сторнирована или сама является сторно");
    original->isCancelled = true;
    JournalEntry e;
    e.productId = original->productId;
    e.quantity = original->quantity;
    e.dt = original->kt;
    e.kt = original->dt;
    e.isInventory = original->isInventory;
    e.stornoId = original->id;
    if (in.has_note())
        e.note = in.note();
    e.operationId = c.nextId("op-");
    c.linkDocuments(in.documentids(), kOperation, e.operationId);
    const JournalEntry& added = append(c, std::move(e));
    fillJournal(c, added, out.mutable_entry());
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(ListJournal, ListJournalRequest, ListJournalResponse, {
    std::vector<const JournalEntry*> entries;
    for (const JournalEntry& e : c.stocks.journal) {
        // The filters combine with "and", and one that is absent from the request lets every entry
        // through.
        if (in.has_productid() && e.productId != in.productid())
            continue;
        // An entry belongs to a stock if the stock is on either side, so one transfer is listed
        // for both its source and its destination.
        if (in.has_stockid() && e.dt != in.stockid() && e.kt != in.stockid())
            continue;
        if (in.has_supplyplanid() && !deliversForPlan(c, in.supplyplanid(), e))
            continue;
        // Pointers are collected so that sorting leaves the journal's own order alone. They stay
        // valid because this handler does not change the journal.
        entries.push_back(&e);
    }
    sortEntries(entries, in.sortby(), in.sortorder());
    int page = 0, limit = 0, pages = 0;
    const auto [from, to] = window(in.page(), in.limit(), entries.size(), &page, &limit, &pages);
    for (size_t i = from; i < to; ++i)
        fillJournal(c, *entries[i], out.add_entries());
    out.set_total(std::int64_t(entries.size()));
    out.set_page(page);
    out.set_limit(limit);
    out.set_totalpages(pages);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(ListJournalFull, ListJournalFullRequest, ListJournalFullResponse, {
    std::vector<const JournalEntry*> entries;
    for (const JournalEntry& e : c.stocks.journal) {
        if (!in.search().empty()) {
            // The product may be missing; the entry can then still be found through its note.
            // Unlike ListProductsPaginated, this search does not look at the model.
            const StockProduct* p = c.stocks.product(e.productId);
            const bool hit = (p && (contains(p->name, in.search()) || contains(p->article, in.search()))) ||
                             (e.note && contains(*e.note, in.search()));
            if (!hit)
                continue;
        }
        entries.push_back(&e);
    }
    sortEntries(entries, in.sortby(), in.sortorder());
    int page = 0, limit = 0, pages = 0;
    const auto [from, to] = window(in.page(), in.limit(), entries.size(), &page, &limit, &pages);
    for (size_t i = from; i < to; ++i)
        fillJournalFull(c, *entries[i], out.add_entries());
    out.set_total(std::int64_t(entries.size()));
    out.set_page(page);
    out.set_limit(limit);
    out.set_totalpages(pages);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(ListJournalIDs, ListJournalIDsRequest, UUIDArrayResponse, {
    (void)in;
    for (const JournalEntry& e : c.stocks.journal)
        out.add_ids(e.id);
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(DeleteJournalEntry, DeleteJournalEntryRequest, MessageResponse, {
    if (!c.stocks.entry(in.id()))
        return notFound("journal entry");
    std::erase_if(c.stocks.journal, [&](const JournalEntry& e) { return e.id == in.id(); });
    out.set_message("Entry deleted");
    return grpc::Status::OK;
})

MORLAN_TS_SERVE(DeleteJournalBatch, UUIDArrayRequest, JournalBatchResponse, {
    int done = 0;
    for (const std::string& id : in.ids()) {
        // Unknown ids are reported and the rest are still deleted, where DeleteJournalEntry fails
        // the call. An id given twice is deleted the first time and reported as not found the
        // second.
        if (!c.stocks.entry(id)) {
            out.add_errors(id + ": not found");
            continue;
        }
        std::erase_if(c.stocks.journal, [&](const JournalEntry& e) { return e.id == id; });
        ++done;
    }
    out.set_count(done);
    return grpc::Status::OK;
})

#undef MORLAN_TS_SERVE

} // namespace testservice
