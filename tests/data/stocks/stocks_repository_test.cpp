// The stock tree, stock operations and journal through WsStocksUseCases
// over "authorizedClient", against the local test service.

#include "../log_capture.h"
#include "../workspace_fixture.h"

#include "core/errors/api_exception.h"

#include "ws_stocks.pb.h"

using morlan::test::failureOf;
using morlan::test::runSync;

namespace {

// Drives stock operations and checks that the balances, the journal and the stock tree agree after
// each of them. Every test starts with the products p1 and p2 and two top-level stocks, whose ids
// are kept in a and b. Main is created before Shop and so gets path 1 while Shop gets path 2,
// which the tree test relies on. Changes go through stocks, and their effect is read back with
// fresh calls, such as those balanceOf makes.
class StocksTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        // The calls below take the ids p1 and p2, while the import in addProductCSV finds products
        // by the articles B-1 and N-2, so both must stay as they are.
        addProducts({{"p1", "Bolt", "B-1"}, {"p2", "Nut", "N-2"}});
        a = createTopStock(QStringLiteral("Main"));
        b = createTopStock(QStringLiteral("Shop"));
    }

    // Asks the service anew on each call and returns the balance as its text, so 3.5 is compared
    // as written. A product without a row gives "none", which keeps it apart from a row whose
    // balance is "0".
    QString balanceOf(const QString &stockId, const QString &productId) {
        for (const StockProductEntry &e : runSync(stocks->getStockBalances(stockId)))
            if (e.productId == productId)
                return e.balance;
        return QStringLiteral("none");
    }

    QString a;
    QString b;
};

} // namespace

TEST_F(StocksTest, ReceiptMoveAndReversalKeepBalancesAndJournalInStep) {
    const Document invoice = runSync(documents->upload(QByteArray("invoice"), std::nullopt, std::nullopt,
                                                       QStringLiteral("invoice.pdf"), std::nullopt));
    runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("10"), a, me(), QStringLiteral("arrival"),
                                       QStringList{invoice.id}));

    // The second item has nothing on the stock: it fails alone.
    const MoveProductResult moved =
        runSync(stocks->moveProduct(a, b, {{QStringLiteral("p1"), QStringLiteral("4")}, {QStringLiteral("p2"), QStringLiteral("1")}},
                                    me()));
    EXPECT_EQ(moved.count, 1);
    ASSERT_EQ(moved.errors.size(), 1);
    EXPECT_TRUE(moved.errors.first().contains(QStringLiteral("p2")));
    // 10 received less 4 moved leaves 6 on a, and b holds the 4; the failed p2 item did not undo
    // the p1 move.
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("6"));
    EXPECT_EQ(balanceOf(b, QStringLiteral("p1")), QStringLiteral("4"));

    PaginatedJournal journal = runSync(stocks->listJournal(QStringLiteral("p1"), std::nullopt, std::nullopt));
    ASSERT_EQ(journal.items.size(), 2);
    const StockJournal move = journal.items[0]; // newest first
    const StockJournal receipt = journal.items[1];
    // Dt is the stock that receives and Kt the one that gives; a receipt comes from outside and so
    // has no Kt.
    EXPECT_EQ(move.stockDtId, b);
    EXPECT_EQ(move.stockKtId, a);
    EXPECT_EQ(receipt.stockDtId, a);
    EXPECT_EQ(receipt.stockKtId, std::nullopt);
    EXPECT_EQ(receipt.note, QStringLiteral("arrival"));
    ASSERT_EQ(receipt.documents.size(), 1);
    EXPECT_EQ(receipt.documents.first().filename, QStringLiteral("invoice.pdf"));
    EXPECT_TRUE(move.documents.isEmpty());

    // A reversal deletes nothing: it adds an entry with the two stocks swapped that points to the
    // move through stornoId. The balances go back to 6 + 4 = 10 and 4 - 4 = 0.
    const StockJournal reversal = runSync(stocks->stornoJournalEntry(move.id, me(), QStringLiteral("mistake")));
    EXPECT_EQ(reversal.stornoId, move.id);
    EXPECT_EQ(reversal.stockDtId, a);
    EXPECT_EQ(reversal.stockKtId, b);
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("10"));
    EXPECT_EQ(balanceOf(b, QStringLiteral("p1")), QStringLiteral("0"));

    // The full journal agrees: three entries, the move cancelled, names resolved.
    const PaginatedJournalFull full = runSync(stocks->listJournalFull(1));
    ASSERT_EQ(full.total, 3);
    int cancelled = 0;
    for (const StockJournalFull &e : full.items) {
        cancelled += e.isCancelled ? 1 : 0;
        EXPECT_EQ(e.productName, QStringLiteral("Bolt"));
        EXPECT_EQ(e.userEmail, QStringLiteral("ann@example.test"));
    }
    // Of the receipt, the move and the reversal, just one counts as cancelled; the reversal is not
    // marked itself.
    EXPECT_EQ(cancelled, 1);
    // An entry can be reversed once; a second reversal would move the 4 back again.
    EXPECT_EQ(failureOf<ApiException>(stocks->stornoJournalEntry(move.id, me())).httpStatus, 400);
}

TEST_F(StocksTest, AnotherUsersIdIsRefusedAndChangesNothing) {
    runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("5"), a, me()));
    const ApiException e = failureOf<ApiException>(
        stocks->moveProduct(a, b, {{QStringLiteral("p1"), QStringLiteral("2")}}, QStringLiteral("someone-else")));
    EXPECT_EQ(e.code, 20010);
    EXPECT_EQ(e.httpStatus, 403);
    EXPECT_EQ(failureOf<ApiException>(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("1"), a,
                                                                 QStringLiteral("someone-else")))
                  .code,
              20010);
    // The balance and the single journal entry show that neither refused call wrote anything
    // before it failed.
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("5"));
    EXPECT_EQ(runSync(stocks->listJournalIDs()).size(), 1);
}

TEST_F(StocksTest, InventoryAndCsvImportsParseWhatTheyReceive) {
    runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("5"), a, me()));
    // A count replaces the balance instead of adding to it: 5 becomes 3.5. A count of zero is
    // accepted too and leaves p2 with a row reading 0.
    const MoveProductResult counted = runSync(stocks->inventoryStock(
        a, {{QStringLiteral("p1"), QStringLiteral("3.5")}, {QStringLiteral("p2"), QStringLiteral("0")}}, me()));
    EXPECT_EQ(counted.count, 2);
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("3.5"));
    EXPECT_EQ(balanceOf(a, QStringLiteral("p2")), QStringLiteral("0"));

    const QByteArray csv = "article,name,quantity\nB-1,Bolt,2\nN-2,Nut,x\nZ-9,Unknown,1\nN-2,\"Nut, small\",7\n";
    const MoveProductResult added = runSync(stocks->addProductCSV(b, me(), csv));
    EXPECT_EQ(added.count, 2);
    ASSERT_EQ(added.errors.size(), 2);
    EXPECT_TRUE(added.errors[0].startsWith(QStringLiteral("line 3")));
    EXPECT_TRUE(added.errors[1].startsWith(QStringLiteral("line 4")));
    EXPECT_EQ(balanceOf(b, QStringLiteral("p2")), QStringLiteral("7"));

    // This file names products by product_id, not by article, and sets the balance as a count
    // does: 7 becomes 1, not 8.
    const MoveProductResult recount = runSync(stocks->inventoryCSV(b, me(), "product_id,quantity\np2,1\n"));
    EXPECT_EQ(recount.count, 1);
    EXPECT_EQ(balanceOf(b, QStringLiteral("p2")), QStringLiteral("1"));
    // With no known column in the header the whole file is refused, rather than each row being
    // reported.
    EXPECT_EQ(failureOf<ApiException>(stocks->addProductCSV(b, me(), "just,text\n1,2\n")).httpStatus, 400);
}

TEST_F(StocksTest, TreeAdministration) {
    // The path 1.1 puts Shelf under Main, whose path is 1, so the top level still has two stocks.
    runSync(stocks->createStock(QStringLiteral("7700000003"), QStringLiteral("Shelf"), QStringLiteral("1.1"), false));
    const QList<Stock> top = runSync(stocks->listTopLevelStocks());
    ASSERT_EQ(top.size(), 2);
    EXPECT_TRUE(top[0].hasChildren);
    const QList<Stock> children = runSync(stocks->listNextLevelStocks(a));
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0].path, QStringLiteral("1.1"));
    EXPECT_EQ(children[0].depth(), 2);

    runSync(stocks->moveStock(children[0].id, b));
    // The move gives the shelf a new path under its new parent, from 1.1 to 2.1. value(0) yields a
    // default Stock if the list is empty, so the check fails without an out-of-range access.
    EXPECT_EQ(runSync(stocks->listStockSubtree(b)).value(0).path, QStringLiteral("2.1"));
    EXPECT_EQ(failureOf<ApiException>(stocks->deleteStock(b)).httpStatus, 400); // has a child
    runSync(stocks->updateStock(a, QStringLiteral("Main store")));

    runSync(stocks->blockStock(a));
    EXPECT_TRUE(runSync(stocks->listTopLevelStocks())[0].isBlocked);
    // The same entry is refused while the stock is blocked and accepted after unblockStock, so the
    // block alone is the cause.
    EXPECT_EQ(failureOf<ApiException>(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("1"), a, me()))
                  .httpStatus,
              400);
    runSync(stocks->unblockStock(a));
    runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("1"), a, me()));
    // The search text matches part of a name and ignores case: "bol" finds "Bolt".
    const PaginatedStockProducts page = runSync(stocks->listProductsPaginated(a, 1, 10, QStringLiteral("bol")));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].productName, QStringLiteral("Bolt"));
    EXPECT_EQ(runSync(stocks->listTopLevelStocks())[0].name, QStringLiteral("Main store"));
}

// A product's journal is one page of 100; the total says how many there are.
TEST_F(StocksTest, ProductJournalCarriesTheTotalBeyondItsPage) {
    // The entries are put straight into the service's state. Each is one later than the one before
    // in createdAt, so the order by time is fixed and e104 is the newest.
    service.state().with<testservice::StocksState>([&](testservice::StocksState &s) {
        for (int i = 0; i < 105; ++i) {
            testservice::JournalEntry e;
            e.id = "e" + std::to_string(i);
            e.productId = "p1";
            e.quantity = 1;
            e.dt = a.toStdString();
            e.userId = userId;
            e.createdAt = 1'700'000'000 + i;
            s.workspaces["ws-1"].journal.push_back(e);
        }
    });
    // The stock filter is an empty QString here, not std::nullopt, to see that it is left out of
    // the request as well.
    const PaginatedJournal journal = runSync(stocks->listJournal(QStringLiteral("p1"), QString(), std::nullopt));
    EXPECT_EQ(journal.items.size(), 100);
    // Newest first, the page runs from e104 down to e5; the total of 105 tells the caller that
    // five older entries are not in it.
    EXPECT_EQ(journal.total, 105);
    EXPECT_TRUE(journal.isIncomplete());
    EXPECT_EQ(journal.items.first().id, QStringLiteral("e104"));

    const auto request = service.recorder().last("/morlan.WsStocksService/ListJournal");
    ASSERT_TRUE(request);
    const auto *sent = request->requestAs<morlan::ListJournalRequest>();
    ASSERT_NE(sent, nullptr);
    // The caller passes no page, limit or sorting, so these values are the client's own choice.
    EXPECT_EQ(sent->page(), 1);
    EXPECT_EQ(sent->limit(), 100);
    EXPECT_EQ(sent->sortby(), "created_at");
    EXPECT_EQ(sent->sortorder(), "desc");
    EXPECT_FALSE(sent->has_stockid()); // an empty filter is no filter
    EXPECT_TRUE(sent->has_productid());
}

TEST_F(StocksTest, BatchDeletionReportsEachFailure) {
    runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("1"), a, me()));
    runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("2"), a, me()));
    QStringList ids = runSync(stocks->listJournalIDs());
    ids.append(QStringLiteral("missing"));
    const MoveProductResult deleted = runSync(stocks->deleteJournalBatch(ids));
    // The unknown id comes back as an error that starts with the id, and the two real entries are
    // deleted all the same.
    EXPECT_EQ(deleted.count, 2);
    EXPECT_EQ(deleted.errors, QStringList{QStringLiteral("missing: not found")});
    EXPECT_TRUE(runSync(stocks->listJournalIDs()).isEmpty());
}

TEST_F(StocksTest, CsvContentsReachTheLogOnlyAsTheirSize) {
    // The capture is made after SetUp, which already used the article B-1 for a product, so the
    // check below is about the import.
    LogCapture log;
    const QByteArray csv = "article,quantity\nB-1,2\n";
    runSync(stocks->addProductCSV(a, me(), csv));
    EXPECT_FALSE(log.all().contains(QStringLiteral("B-1")));
    // The CSV is 23 bytes long, and that size stands in the log in place of its rows.
    EXPECT_TRUE(log.all().contains(QStringLiteral("<bytes: %1>").arg(csv.size())));
}
