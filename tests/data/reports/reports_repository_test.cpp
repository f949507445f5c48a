// Every report through WsReportsUseCases over "authorizedClient", against
// the test service's demo stocks: the figures are checked against the
// journal they were computed from (see stocks_demo_seed.cpp).

#include "../workspace_fixture.h"

#include "core/errors/api_exception.h"
#include "domain/state_exception.h"

#include "stocks_demo_seed.h"
#include "stocks_state.h"
#include "ws_reports.pb.h"

#include <functional>

using morlan::test::failureOf;
using morlan::test::runSync;

namespace {

// Reads the workspace reports from the test service, whose demo stocks supply a known journal, and
// compares the computed figures with it. SetUp connects the workspace, seeds the stocks and sets a
// period that covers the journal. One test goes through the reports one by one, another takes
// snapshots around a move and an inventory to see that reversing them restores the figures, and
// the rest check period limits and the need for a workspace. Quantities are compared as text, so
// their formatting counts too.
const QString kCentral = QStringLiteral("demo-central");
const QString kSiteA = QStringLiteral("demo-site-a");
const QString kStore = QStringLiteral("demo-site-a-store");
const QString kSiteB = QStringLiteral("demo-site-b");

class ReportsTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        // The stocks are filed under ws-1, the workspace the reports are read from. The change to
        // a product below needs them in place, so the order matters.
        testservice::seedDemoStocks(service.state(), "ws-1", userId);
        // The paint without its unit set: a report row of such a product shows no unit.
        service.state().with<testservice::StocksState>([](testservice::StocksState &s) {
            for (testservice::StockProduct &p : s.workspaces["ws-1"].products)
                if (p.id == "demo-p5")
                    p.units.reset();
        });
        // The UTC date is used because the journal's dates are UTC; a local date could be a day
        // off around midnight. The first receipts lie 21 days back, so a start 30 days back takes
        // them in.
        const QDate today = QDateTime::currentDateTimeUtc().date();
        from = today.addDays(-30).toString(Qt::ISODate);
        to = today.toString(Qt::ISODate);
    }

    QString from;
    QString to;
};

// The rows of one product in a report.
template <typename Entry>
const Entry *rowOf(const QList<Entry> &entries, const QString &name) {
    // Returns the first match, or null if the report has no such product. The pointer leads into
    // the list, so the report has to be kept in a variable for as long as the row is used.
    for (const Entry &e : entries)
        if (e.product.name == name)
            return &e;
    return nullptr;
}

} // namespace

TEST_F(ReportsTest, EveryReportOnTheSeededJournal) {
    // Each check is a function of its own, so a failing ASSERT leaves only that check and the
    // remaining reports are still tested.
    struct Case {
        const char *report;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"turnover", [&] {
             const TurnoverReport r = runSync(reports->getTurnover(from, to, kSiteA));
             const TurnoverEntry *bolt = rowOf(r.entries, QStringLiteral("Bolt M8"));
             // Stops this check if the product is not in the report, because the row is
             // dereferenced below.
             ASSERT_NE(bolt, nullptr);
             // The four figures have to add up: 0 + 300 - 52 = 248.
             EXPECT_EQ(bolt->openingBalance, QStringLiteral("0"));
             EXPECT_EQ(bolt->incoming, QStringLiteral("300"));
             EXPECT_EQ(bolt->outgoing, QStringLiteral("52")); // 50 to the store room, 2 missing at the inventory
             EXPECT_EQ(bolt->closingBalance, QStringLiteral("248"));
             EXPECT_EQ(bolt->product.unitName(), QStringLiteral("pcs"));
             EXPECT_EQ(bolt->product.manufacturer.shortName, QStringLiteral("Krepezh"));
         }},
        // The cable sent to site A by mistake was reversed: no transfer.
        {"incoming", [&] { EXPECT_EQ(runSync(reports->getIncoming(from, to, kSiteA)).entries.size(), 3); }},
        {"outgoing", [&] {
             const StockTransfersReport r = runSync(reports->getOutgoing(from, to, kCentral));
             ASSERT_EQ(r.entries.size(), 5);
             EXPECT_EQ(r.entries[0].destStockName, QStringLiteral("Site A"));
             EXPECT_EQ(r.entries[0].user, QStringLiteral("ann@example.test"));
             EXPECT_EQ(r.entries[0].date->timeSpec(), Qt::UTC);
         }},
        {"stock transfers", [&] {
             // The destination stands before the source: these are the transfers from the central
             // warehouse to site B.
             const StockTransfersReport r = runSync(reports->getStockTransfers(from, to, kSiteB, kCentral));
             ASSERT_EQ(r.entries.size(), 2);
             EXPECT_EQ(r.entries[0].quantity, QStringLiteral("120"));
         }},
        {"product card", [&] {
             const ProductCardReport r =
                 runSync(reports->getProductCard(from, to, QStringLiteral("demo-p1"), kSiteA));
             // The rows run from oldest to newest: 300 in, 50 out, then 2 missing. The last
             // balance is 300 - 50 - 2 = 248, the closing balance of the turnover.
             ASSERT_EQ(r.entries.size(), 3);
             EXPECT_TRUE(r.entries[0].isIncoming);
             EXPECT_FALSE(r.entries[1].isIncoming);
             EXPECT_EQ(r.entries.last().balanceAfter, QStringLiteral("248"));
             EXPECT_EQ(r.product.name, QStringLiteral("Bolt M8"));
         }},
        {"product movements", [&] {
             // No stock is given here, so the report is not limited to site A and has one row more
             // than the card above.
             EXPECT_EQ(runSync(reports->getProductMovements(from, to, QStringLiteral("demo-p1"))).entries.size(), 4);
         }},
        {"inventory", [&] {
             const InventoryReport r = runSync(reports->getInventoryReport(from, to, kSiteA));
             ASSERT_EQ(r.entries.size(), 1);
             // The difference is counted minus expected: 248 - 250 = -2. These are the 2 pieces
             // that the turnover counts as outgoing.
             EXPECT_EQ(r.entries[0].beforeQty, QStringLiteral("250"));
             EXPECT_EQ(r.entries[0].afterQty, QStringLiteral("248"));
             EXPECT_EQ(r.entries[0].diffQty, QStringLiteral("-2"));
         }},
        {"storno", [&] {
             const StornoReport r = runSync(reports->getStornoReport(from, to));
             ASSERT_EQ(r.entries.size(), 1);
             EXPECT_EQ(r.entries[0].quantity, QStringLiteral("60"));
             EXPECT_EQ(r.entries[0].sourceStockName, QStringLiteral("Central warehouse"));
             EXPECT_EQ(r.entries[0].destStockName, QStringLiteral("Site A"));
             EXPECT_EQ(r.entries[0].originalUser, QStringLiteral("ann@example.test"));
             // Both dates are optional and dereferenced in the next line, so the check stops here
             // if either is missing.
             ASSERT_TRUE(r.entries[0].originalDate && r.entries[0].stornoDate);
             // 86,400 seconds are one day: the operation was reversed a day after it was made.
             EXPECT_EQ(r.entries[0].originalDate->secsTo(*r.entries[0].stornoDate), 86'400);
         }},
        {"user activity", [&] {
             const UserActivityReport r = runSync(reports->getUserActivity(from, to));
             ASSERT_EQ(r.entries.size(), 1);
             EXPECT_EQ(r.entries[0].userName, QStringLiteral("Ann"));
             // The total is 5 + 7 + 1 + 1 = 14. The counters below give three of these parts; the
             // receipts show up only in the total.
             EXPECT_EQ(r.entries[0].operationCount, 14); // five receipts, seven moves, a reversal, an inventory
             EXPECT_EQ(r.entries[0].moveCount, 7);
             EXPECT_EQ(r.entries[0].inventoryCount, 1);
             EXPECT_EQ(r.entries[0].stornoCount, 1);
         }},
        {"abc analysis", [&] {
             const AbcAnalysisReport r = runSync(reports->getAbcAnalysis(from, to, kCentral));
             ASSERT_EQ(r.entries.size(), 5);
             // The product with the largest movement comes first and falls into category A. The
             // shares add up from row to row, so the last one has to reach 100.00.
             EXPECT_EQ(r.entries[0].product.name, QStringLiteral("Nut M8"));
             EXPECT_EQ(r.entries[0].totalMovement, QStringLiteral("1600"));
             EXPECT_EQ(r.entries[0].category, QStringLiteral("A"));
             EXPECT_EQ(r.entries.last().cumulativePct, QStringLiteral("100.00"));
             // The last row is the paint, which lost its unit set in SetUp; its unit name has to
             // be empty and must not fail.
             EXPECT_EQ(r.entries.last().product.unitName(), QString()); // no unit set
         }},
        {"settlement summary", [&] {
             const SettlementReport r = runSync(reports->getSettlementSummary());
             ASSERT_EQ(r.entries.size(), 4);
             // Deliveries and debt together give what was to be supplied: 300 + 100 = 400.
             EXPECT_EQ(r.entries[0].deliveredQty, QStringLiteral("300"));
             EXPECT_EQ(r.entries[0].debtQty, QStringLiteral("100"));
         }},
        {"settlement by target",
         [&] { EXPECT_EQ(runSync(reports->getSettlementByTarget(kSiteB)).entries.size(), 2); }},
        {"settlement by provider",
         [&] { EXPECT_EQ(runSync(reports->getSettlementByProvider(kCentral)).entries.size(), 4); }},
        {"organisation debts", [&] {
             const OrganizationDebtsReport r = runSync(reports->getOrganizationDebts(QString(), kSiteA));
             ASSERT_EQ(r.entries.size(), 1);
             EXPECT_EQ(r.entries[0].debtQty, QStringLiteral("100"));
             EXPECT_EQ(r.entries[0].debtorPath, QStringLiteral("1"));
         }},
        {"organisation balance", [&] {
             const StockBalanceReport r = runSync(reports->getOrgBalance(QStringLiteral("7700000020")));
             // Adds up the organisation's stocks: 248 bolts at site A and the 50 moved to its
             // store room make 298.
             EXPECT_EQ(rowOf(r.entries, QStringLiteral("Bolt M8"))->balance, QStringLiteral("298"));
             EXPECT_EQ(rowOf(r.entries, QStringLiteral("Nut M8"))->balance, QStringLiteral("400"));
         }},
        {"multi-stock balance", [&] {
             // Only one of the three stocks is given a name, and the balances still cover all
             // three. The 50 bolts in the store room are part of the 750.
             const StockBalanceReport r = runSync(reports->getMultiStockBalance(
                 {kSiteB, kCentral, kStore}, {{kCentral, QStringLiteral("Central")}}));
             EXPECT_EQ(rowOf(r.entries, QStringLiteral("Bolt M8"))->balance, QStringLiteral("750"));
             EXPECT_EQ(rowOf(r.entries, QStringLiteral("Cable VVG 3x2.5"))->balance, QStringLiteral("500"));
         }},
        {"supply fulfilment", [&] {
             const SupplyFulfillmentReport r = runSync(reports->getSupplyFulfillment(kSiteA));
             ASSERT_EQ(r.entries.size(), 2);
             // 62.00 percent is 248 of 400. The share is taken from what is in stock now, not from
             // the 300 delivered, which would give 75.
             EXPECT_EQ(r.entries[0].balanceQty, QStringLiteral("248"));
             EXPECT_EQ(r.entries[0].fulfillmentPct, QStringLiteral("62.00"));
         }},
        {"over-supply", [&] {
             const SupplyFulfillmentReport r = runSync(reports->getOverSupply(kSiteA));
             ASSERT_EQ(r.entries.size(), 1);
             EXPECT_EQ(r.entries[0].diffQty, QStringLiteral("50"));
         }},
        {"supply statement", [&] {
             const SupplyStatementReport r = runSync(reports->getSupplyStatement(
                 {kCentral, kSiteA}, {{kSiteA, QStringLiteral("2 Site A")}, {kCentral, QStringLiteral("1 Central")}},
                 kSiteB, QStringLiteral("3 Site B")));
             ASSERT_EQ(r.entries.size(), 2);
             // The 50 in stock cover the 20 still to be supplied, so the need is 0; it does not go
             // below zero to 20 - 50 = -30.
             EXPECT_EQ(r.entries[1].remainingQty, QStringLiteral("20"));
             EXPECT_EQ(r.entries[1].onStocksQty, QStringLiteral("50"));
             EXPECT_EQ(r.entries[1].needQty, QStringLiteral("0"));
             EXPECT_EQ(r.supplyStockName, QStringLiteral("3 Site B"));
             EXPECT_EQ(r.stockNames, QStringList{QStringLiteral("1 Central")}); // site A holds none of it
         }},
    };
    // Fixes the size of the table, so a case cannot drop out unnoticed. Adding one means raising
    // the number.
    ASSERT_EQ(cases.size(), 19u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        c.check();
    }
}

// A reversal cancels its operation in every report computed from the
// journal: a move and an inventory, each reversed, leave the reports as they
// were. (The storno report and the user activity are about the reversals
// and what users did, so they count them.)
TEST_F(ReportsTest, AReversedOperationCountsInNoReport) {
    // Each report's rows: the product (where a row names one) and the
    // figures the report computes.
    const auto rows = [](const auto &report, auto figures) {
        // Turns a report into one line of text, so that reports with different row types can be
        // kept in one list and compared as strings. The order of the rows counts in the
        // comparison.
        QStringList out;
        for (const auto &e : report.entries) {
            QString line = figures(e).join(QLatin1Char(' '));
            // Decided at compile time for each row type: a row without a product name contributes
            // its figures only.
            if constexpr (requires { e.product.name; })
                line.prepend(e.product.name + QStringLiteral(": "));
            out << line;
        }
        return out.join(QStringLiteral("; "));
    };
    const auto transfers = [&](const StockTransfersReport &r) {
        return rows(r, [](const StockTransferEntry &e) {
            return QStringList{e.quantity, e.sourceStockName, e.destStockName};
        });
    };
    const auto card = [&](const ProductCardReport &r) {
        return rows(r, [](const ProductCardEntry &e) { return QStringList{e.quantity, e.balanceAfter}; });
    };
    const auto settlement = [&](const SettlementReport &r) {
        return rows(r, [](const SettlementEntry &e) { return QStringList{e.deliveredQty, e.debtQty}; });
    };
    // Each entry is a function and not a stored result, because the reports have to be read anew
    // for every snapshot. The period ends today, so operations made during the test fall inside
    // it.
    const std::vector<std::pair<const char *, std::function<QString()>>> reportsOfTheJournal{
        {"supply statement", [&] {
             return rows(runSync(reports->getSupplyStatement({kCentral, kSiteA}, {}, kSiteA, QString())),
                         [](const SupplyStatementEntry &e) {
                             return QStringList{e.deliveredQty, e.remainingQty, e.onStocksQty, e.needQty};
                         });
         }},
        {"settlement summary", [&] { return settlement(runSync(reports->getSettlementSummary())); }},
        {"settlement by target", [&] { return settlement(runSync(reports->getSettlementByTarget(kSiteA))); }},
        {"organisation debts", [&] {
             return rows(runSync(reports->getOrganizationDebts(QString(), kSiteA)),
                         [](const OrganizationDebtEntry &e) { return QStringList{e.debtQty}; });
         }},
        {"stock transfers", [&] { return transfers(runSync(reports->getStockTransfers(from, to, kSiteA, kCentral))); }},
        {"incoming", [&] { return transfers(runSync(reports->getIncoming(from, to, kSiteA))); }},
        {"outgoing", [&] { return transfers(runSync(reports->getOutgoing(from, to, kCentral))); }},
        {"turnover", [&] {
             return rows(runSync(reports->getTurnover(from, to, kSiteA)), [](const TurnoverEntry &e) {
                 return QStringList{e.openingBalance, e.incoming, e.outgoing, e.closingBalance};
             });
         }},
        {"product card", [&] { return card(runSync(reports->getProductCard(from, to, "demo-p1", kSiteA))); }},
        {"product movements", [&] { return card(runSync(reports->getProductMovements(from, to, "demo-p1"))); }},
        {"abc analysis", [&] {
             return rows(runSync(reports->getAbcAnalysis(from, to, kSiteA)), [](const AbcAnalysisEntry &e) {
                 return QStringList{e.totalMovement, QString::number(e.operationCount), e.category};
             });
         }},
        {"inventory", [&] {
             return rows(runSync(reports->getInventoryReport(from, to, kSiteA)), [](const InventoryReportEntry &e) {
                 return QStringList{e.beforeQty, e.afterQty, e.diffQty};
             });
         }},
        {"supply fulfilment", [&] {
             return rows(runSync(reports->getSupplyFulfillment(kSiteA)),
                         [](const SupplyFulfillmentEntry &e) { return QStringList{e.balanceQty, e.diffQty}; });
         }},
    };
    // Reads the reports in the same order each time, so index i means the same report in every
    // snapshot. The name in front of the bar labels failures further down.
    const auto snapshot = [&] {
        QStringList out;
        for (const auto &[name, read] : reportsOfTheJournal)
            out << QString::fromLatin1(name) + QStringLiteral(" | ") + read();
        return out;
    };
    // Reverses the entries an operation made.
    const auto reverseWhatIsNew = [&](const QStringList &known) {
        // The list of ids is fetched once, before the first reversal, so entries that the
        // reversals themselves add to the journal are not visited and not reversed in turn.
        for (const QString &id : runSync(stocks->listJournalIDs()))
            if (!known.contains(id))
                runSync(stocks->stornoJournalEntry(id, me()));
    };

    const QStringList before = snapshot();
    // Taken right before the operation: whatever is not in this list afterwards was made by it.
    QStringList known = runSync(stocks->listJournalIDs());
    ProductQuantities bolts{{QStringLiteral("demo-p1"), QStringLiteral("8")}};
    // Moves 8 bolts between two stocks that the reports above ask about, so the move can show in
    // them.
    runSync(stocks->moveProduct(kCentral, kSiteA, bolts, me()));
    const QStringList moved = snapshot();
    reverseWhatIsNew(known);
    const QStringList moveReversed = snapshot();

    // Read again after the first reversal. With the old list, the move's entries would count as
    // new and be reversed a second time.
    known = runSync(stocks->listJournalIDs());
    // Expecting 400 nuts, the count finds 395, so the inventory has to record a difference.
    ProductQuantities nuts{{QStringLiteral("demo-p2"), QStringLiteral("395")}}; // 5 missing
    runSync(stocks->inventoryStock(kSiteA, nuts, me()));
    const QStringList counted = snapshot();
    reverseWhatIsNew(known);
    const QStringList after = snapshot();

    for (qsizetype i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].section(QLatin1Char('|'), 0, 0).toStdString());
        // Each report shows at least one of the two operations ...
        EXPECT_TRUE(moved[i] != before[i] || counted[i] != moveReversed[i]);
        // ... and neither once it is reversed.
        EXPECT_EQ(moveReversed[i], before[i]);
        EXPECT_EQ(after[i], before[i]);
    }
    // One reversal comes with the demo data, and this test adds two: the move and the inventory.
    EXPECT_EQ(runSync(reports->getStornoReport(from, to)).entries.size(), 3);
}

TEST_F(ReportsTest, PeriodsBoundTheRows) {
    const QDate today = QDateTime::currentDateTimeUtc().date();
    // Before the first entry nothing moved; the day of the first receipts only they.
    EXPECT_TRUE(runSync(reports->getOutgoing(QStringLiteral("2000-01-01"), QStringLiteral("2000-12-31"), kCentral))
                    .entries.isEmpty());
    // The same day serves as start and end, so both limits have to be inclusive for its two
    // receipts to appear.
    const QString first = today.addDays(-21).toString(Qt::ISODate);
    EXPECT_EQ(runSync(reports->getIncoming(first, first, kCentral)).entries.size(), 2);
    const auto *sent =
        service.recorder().last("/morlan.WsReportsService/GetIncoming")->requestAs<morlan::ReportIncomingRequest>();
    // The typed pointer is checked before use, as a null one would crash the next line.
    ASSERT_NE(sent, nullptr);
    // The date has to reach the service as the very text the caller gave.
    EXPECT_EQ(sent->period().datefrom(), first.toStdString());
    // A start that is not a date has to fail with 400 and must not pass as an empty report.
    EXPECT_EQ(failureOf<ApiException>(reports->getIncoming(QStringLiteral("yesterday"), to, kCentral)).httpStatus, 400);

    // The storno report carries no stock.
    runSync(reports->getStornoReport(from, to));
    // The field's presence is tested, since reading its value would not tell an unset stock from
    // an empty one.
    EXPECT_FALSE(service.recorder()
                     .last("/morlan.WsReportsService/GetStornoReport")
                     ->requestAs<morlan::ReportStornoRequest>()
                     ->has_stockid());
}

TEST_F(ReportsTest, WithoutAWorkspaceNothingIsSent) {
    // SetUp has already connected the workspace, so its tokens are removed again to get the
    // unconnected state.
    wsTokens->clear();
    try {
        runSync(reports->getSettlementSummary());
        ADD_FAILURE() << "expected StateException";
    } catch (const StateException &e) {
        EXPECT_EQ(e.message, QStringLiteral("Требуется подключение к рабочему пространству"));
    }
    // The count names the method, so calls made during SetUp do not matter. Zero means the failure
    // came before anything was sent.
    EXPECT_EQ(service.recorder().count("/morlan.WsReportsService/GetSettlementSummary"), 0u);
}
