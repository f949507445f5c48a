// The report controller against the local test service's seeded stocks:
// each catalogue entry asks its questions in order and sends its choices
// as the service expects, the table of every result type is built from the
// answer, a cancelled question sends nothing, an older run's result never
// shows under a newer run's title, and a failure reaches the failure hook.
#include "../../data/workspace_fixture.h"
#include "reports_texts.h"
#include "support/wait.h"

#include "screens/reports/report_table_builder.h"
#include "screens/reports/ws_reports_controller.h"

#include "stocks_demo_seed.h"

#include <QTest>

#include <deque>

using morlan::test::runSync;

namespace {

ReportStockChoice choice(const char* id, const char* path, const char* inn = "")
{
    ReportStockChoice c;
    c.stock.id = QString::fromUtf8(id);
    c.stock.inn = QString::fromUtf8(inn);
    c.fullPathName = QString::fromUtf8(path);
    return c;
}

// The inn matters as well as the id: the organisation balance request carries the inn instead of
// the stock id. kSiteA and kStore share one inn but differ in id.
const ReportStockChoice kCentral = choice("demo-central", "1 Central warehouse", "7700000010");
const ReportStockChoice kSiteA = choice("demo-site-a", "2 Site A", "7700000020");
const ReportStockChoice kStore = choice("demo-site-a-store", "2.1 Site A store room", "7700000020");
const ReportStockChoice kSiteB = choice("demo-site-b", "3 Site B", "7700000030");

// Dialogs that answer from a script and write down what was asked.
struct ScriptedDialogs {
    std::deque<ReportStockChoice> stocks;       // single pickers, in order
    // nullopt stands for a closed picker, an empty list for one confirmed with nothing checked.
    // The controller has to end the run in both cases.
    std::optional<QList<ReportStockChoice>> many;
    // The product and the period are copied for each question and not used up, unlike the stocks
    // queue; nullopt means the question was cancelled.
    std::optional<Product> product;
    std::optional<ReportPeriod> period;
    // Each question leaves one entry in the order asked: "stock:" or "stocks:" with the title,
    // "top", "product", "product@" with the stock id, or "period".
    QStringList asked;
    QStringList shown;   // titles of the opened report windows
    QStringList failures;

    // The hooks hold pointers to this object and to the controller, so both must stay in place
    // while hooks can be called. They read the answers when called, so a test may change the
    // script after make().
    WsReportsDialogs make(WsReportsController* c)
    {
        WsReportsDialogs d;
        // The question is written down before it is answered, so a cancelled one appears in asked
        // too.
        d.pickStockWithPath = [this](QObject*, QString title) -> QCoro::Task<std::optional<ReportStockChoice>> {
            asked << QStringLiteral("stock:") + title;
            co_return next();
        };
        // Takes from the same queue as the single picker. For org_debts the queue {kSiteA,
        // kCentral} gives Site A to the receiving stock question and the central warehouse to this
        // one.
        d.pickTopLevelStockWithPath = [this](QObject*) -> QCoro::Task<std::optional<ReportStockChoice>> {
            asked << QStringLiteral("top");
            co_return next();
        };
        d.pickStocks = [this](QObject*, QString title) -> QCoro::Task<std::optional<QList<ReportStockChoice>>> {
            asked << QStringLiteral("stocks:") + title;
            auto answer = many; // a copy: co_return moves from an lvalue of the task's type
            co_return answer;
        };
        d.pickProduct = [this](QObject*) -> QCoro::Task<std::optional<Product>> {
            asked << QStringLiteral("product");
            auto answer = product;
            co_return answer;
        };
        // The stock id becomes part of the entry, as in "product@demo-site-a", which proves that
        // the stock chosen first was handed on to the product question.
        d.pickProductOnStock = [this](QObject*, QString stockId) -> QCoro::Task<std::optional<Product>> {
            asked << QStringLiteral("product@") + stockId;
            auto answer = product;
            co_return answer;
        };
        d.pickDateRange = [this](QObject*) -> QCoro::Task<std::optional<ReportPeriod>> {
            asked << QStringLiteral("period");
            auto answer = period;
            co_return answer;
        };
        // Reads the title at the moment the window would open, so shown tells which title a result
        // appeared under, not only that one appeared.
        d.showReport = [this, c](QObject*) { shown << c->title(); };
        d.showFailure = [this](QObject*, QString text) { failures << text; };
        return d;
    }

    // Hands out the stocks in order. Once the queue is empty it answers nullopt, so giving fewer
    // stocks than a report asks for is how a test cancels a later question.
    std::optional<ReportStockChoice> next()
    {
        if (stocks.empty())
            return std::nullopt;
        ReportStockChoice c = stocks.front();
        stocks.pop_front();
        return c;
    }
};

class WsReportsControllerTest : public WorkspaceFixture {
protected:
    // The expected titles and context lines are English literals, so the texts must be loaded
    // before the first test of the suite runs.
    static void SetUpTestSuite() { loadEnglishTexts(); }

    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        testservice::seedDemoStocks(service.state(), "ws-1", userId);
        // The products service is null; the scripted dialogs answer the product questions
        // themselves.
        controller = std::make_unique<WsReportsController>(WsReportsServices{reports, stocks, nullptr});
        const QDateTime now = QDateTime::currentDateTime();
        // 2,592,000 seconds are 30 × 86,400, so the period is the 30 days up to now. It is fixed
        // once here, and the tests derive the expected request and display dates from the same two
        // values.
        script.period = ReportPeriod{now.addSecs(-2'592'000), now};
        Product p;
        p.id = QStringLiteral("demo-p1");
        p.name = QStringLiteral("Bolt M8");
        script.product = p;
        controller->setDialogs(script.make(controller.get()));
    }

    // Gives the last request of a method as one line of protobuf text, in which a repeated field
    // appears once per element. When the method was not called, the placeholder makes the fragment
    // checks fail with a readable message instead of dereferencing nothing.
    std::string lastRequest(const std::string& method)
    {
        const auto call = service.recorder().last("/morlan.WsReportsService/" + method);
        return call ? call->request->ShortDebugString() : std::string("<no call>");
    }

    QObject context;
    // Declared before the controller and so destroyed after it: the controller's hooks point into
    // the script for as long as the controller exists.
    ScriptedDialogs script;
    std::unique_ptr<WsReportsController> controller;
};

// The text of a row's cell by column field, across the rows.
bool anyRow(const ReportTableResult& t, const QString& field, const QString& text)
{
    qsizetype column = -1;
    for (qsizetype i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].field == field)
            column = i;
    // A missing column is a plain false, so a wrong field name fails the check instead of matching
    // some other cell.
    if (column < 0)
        return false;
    for (const QStringList& row : t.rows)
        if (row.value(column) == text)
            return true;
    return false;
}

} // namespace

TEST_F(WsReportsControllerTest, EveryReportAsksSendsAndTabulates)
{
    // The dates are formatted by the controller's own helpers, so the checks below prove which
    // dates reach the request and the context lines, not what the formats look like.
    const QString from = WsReportsController::requestDate(script.period->start);
    const QString to = WsReportsController::requestDate(script.period->end);
    // Written the way protobuf prints a nested message on one line, so it can be searched for as a
    // whole inside the request text.
    const std::string period = "period { dateFrom: \"" + from.toStdString() + "\" dateTo: \"" + to.toStdString() + "\" }";
    const QString periodLine = QStringLiteral("Period: %1 – %2")
                                   .arg(WsReportsController::displayDate(script.period->start),
                                        WsReportsController::displayDate(script.period->end));
    const QString stock = QStringLiteral("stock:Choose a stock");
    const QString supply = QStringLiteral("stock:Choose the stock supplied");

    struct Case {
        const char* item;                   // title key stem
        std::vector<ReportStockChoice> stocks;
        std::optional<QList<ReportStockChoice>> many;
        QStringList asked;
        std::string method;
        std::vector<std::string> sent;      // fragments of the request
        QStringList lines;                  // the run's context lines
        SupplyReportMode mode;
        const char* tableId;
        QString probeField;                 // a cell the seeded data gives
        QString probeText;
    };
    // The order must follow the catalogue, as the loop pairs the two by index. supply_fulfillment
    // and supply_under send the same request and differ only in the mode, which picks the table:
    // rpt_supply for one and rpt_underfulfillment for the other. For stock_balance the ids and the
    // "Stocks:" line must keep the order of choice, Site B first, not the order of the stock
    // numbers.
    const std::vector<Case> cases{
        {"supply_statement", {kSiteB}, QList{kCentral, kSiteA},
         {supply, "stocks:Choose stocks"}, "GetSupplyStatement",
         {"supplyStockId: \"demo-site-b\"", "stockIds: \"demo-central\" stockIds: \"demo-site-a\""}, {},
         SupplyReportMode::fulfillment, "rpt_supply_statement", "need", "0"},
        {"supply_fulfillment", {kSiteA}, {}, {supply}, "GetSupplyFulfillment", {"stockId: \"demo-site-a\""},
         {"Stock: 2 Site A"}, SupplyReportMode::fulfillment, "rpt_supply", "pct", "62.00"},
        {"supply_under", {kSiteA}, {}, {supply}, "GetSupplyFulfillment", {"stockId: \"demo-site-a\""},
         {"Stock: 2 Site A"}, SupplyReportMode::underFulfillment, "rpt_underfulfillment", "pct", "62.00"},
        {"supply_over", {kSiteA}, {}, {supply}, "GetOverSupply", {"stockId: \"demo-site-a\""},
         {"Stock: 2 Site A"}, SupplyReportMode::overSupply, "rpt_oversupply", "diff", "50"},
        {"stock_balance", {}, QList{kSiteB, kCentral, kStore}, {"stocks:Choose a stock"}, "GetMultiStockBalance",
         {"stockIds: \"demo-site-b\" stockIds: \"demo-central\" stockIds: \"demo-site-a-store\""},
         {"Stocks: 3 Site B, 1 Central warehouse, 2.1 Site A store room"}, SupplyReportMode::fulfillment,
         "rpt_balance", "balance", "750"},
        {"org_balance", {kSiteA}, {}, {"top"}, "GetOrgBalance", {"inn: \"7700000020\""}, {"Stock: 2 Site A"},
         SupplyReportMode::fulfillment, "rpt_balance", "balance", "298"},
        {"turnover", {kSiteA}, {}, {stock, "period"}, "GetTurnover", {"stockId: \"demo-site-a\"", period},
         {"Stock: 2 Site A", periodLine}, SupplyReportMode::fulfillment, "rpt_turnover", "closing", "248"},
        {"product_card", {kSiteA}, {}, {stock, "product@demo-site-a", "period"}, "GetProductCard",
         {"stockId: \"demo-site-a\"", "productId: \"demo-p1\"", period}, {"Stock: 2 Site A", periodLine},
         SupplyReportMode::fulfillment, "rpt_pcard", "after", "248"},
        {"product_movements", {}, {}, {"product", "period"}, "GetProductMovements", {"productId: \"demo-p1\"", period},
         {periodLine}, SupplyReportMode::fulfillment, "rpt_pcard", "type", "In"},
        {"stock_transfers", {kCentral, kSiteB}, {}, {"stock:Sending stock",
                                                    "stock:Receiving stock", "period"},
         "GetStockTransfers",
         {"sourceStockId: \"demo-central\"", "destStockId: \"demo-site-b\"", period},
         {"From 1 Central warehouse to 3 Site B", periodLine}, SupplyReportMode::fulfillment, "rpt_transfers", "qty",
         "120"},
        {"incoming", {kSiteA}, {}, {stock, "period"}, "GetIncoming", {"stockId: \"demo-site-a\"", period},
         {"Stock: 2 Site A", periodLine}, SupplyReportMode::fulfillment, "rpt_transfers", "dest", "Site A"},
        {"outgoing", {kCentral}, {}, {stock, "period"}, "GetOutgoing", {"stockId: \"demo-central\"", period},
         {"Stock: 1 Central warehouse", periodLine}, SupplyReportMode::fulfillment, "rpt_transfers", "user",
         "ann@example.test"},
        {"org_debts", {kSiteA, kCentral}, {}, {"stock:Choose the receiving stock", "top"}, "GetOrganizationDebts",
         {"targetId: \"demo-site-a\"", "creditorId: \"demo-central\""},
         {"Supplied to: 2 Site A", "Creditor: 1 Central warehouse"}, SupplyReportMode::fulfillment, "rpt_org_debts",
         "debt", "100"},
        {"settlement_provider", {kCentral}, {}, {stock}, "GetSettlementByProvider", {"providerId: \"demo-central\""},
         {"Stock: 1 Central warehouse"}, SupplyReportMode::fulfillment, "rpt_settlement", "delivered", "300"},
        {"settlement_target", {kSiteB}, {}, {stock}, "GetSettlementByTarget", {"targetId: \"demo-site-b\""},
         {"Stock: 3 Site B"}, SupplyReportMode::fulfillment, "rpt_settlement", "target", "Site B"},
        {"settlement_summary", {}, {}, {}, "GetSettlementSummary", {}, {}, SupplyReportMode::fulfillment,
         "rpt_settlement", "debt", "100"},
        {"inventory", {kSiteA}, {}, {stock, "period"}, "GetInventoryReport", {"stockId: \"demo-site-a\"", period},
         {"Stock: 2 Site A", periodLine}, SupplyReportMode::fulfillment, "rpt_inventory", "diff", "-2"},
        {"storno", {}, {}, {"period"}, "GetStornoReport", {period}, {periodLine}, SupplyReportMode::fulfillment,
         "rpt_storno", "qty", "60"},
        {"user_activity", {}, {}, {"period"}, "GetUserActivity", {period}, {periodLine},
         SupplyReportMode::fulfillment, "rpt_activity", "ops", "14"},
        {"abc", {kCentral}, {}, {stock, "period"}, "GetAbcAnalysis", {"stockId: \"demo-central\"", period},
         {"Stock: 1 Central warehouse", periodLine}, SupplyReportMode::fulfillment, "rpt_abc", "cat", "A"},
    };

    // Every catalogue entry, in the catalogue's order.
    std::vector<WsReportItem> items;
    for (const WsReportGroup& g : WsReportsController::catalogue())
        for (const WsReportItem& i : g.items)
            items.push_back(i);
    // Stops here on a difference in size: the loop indexes items by the position in cases, and an
    // entry added to the catalogue without a case must not go unnoticed.
    ASSERT_EQ(items.size(), cases.size());

    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& k = cases[n];
        SCOPED_TRACE(k.item);
        // The stem turn_over style keys are built from the case, so "turnover" must meet
        // "rpt_item_turnover_title". A mismatch ends the test, since each later check would run
        // against the wrong report.
        ASSERT_EQ(items[n].titleKey, QStringLiteral("rpt_item_%1_title").arg(QLatin1String(k.item)));
        // Only the stock answers change from case to case; the product and period from SetUp serve
        // them all.
        script.stocks.assign(k.stocks.begin(), k.stocks.end());
        script.many = k.many;
        script.asked.clear();
        script.shown.clear();
        // Cleared so that the call count and the last request below belong to this run alone.
        service.recorder().clear();

        // The catalogue entry holds a pointer to a controller method, so this runs what choosing
        // the entry would run, with the context object in the screen's place.
        runSync((controller.get()->*items[n].run)(&context));

        EXPECT_EQ(script.asked, k.asked);
        EXPECT_TRUE(script.failures.isEmpty()) << script.failures.join(u'\n').toStdString();
        // One run sends exactly one request. Together with the lookup by method below, this also
        // rules out a call to a different report method, which would leave "<no call>" as the
        // text.
        ASSERT_EQ(service.recorder().count(), 1u);
        const std::string sent = lastRequest(k.method);
        for (const std::string& fragment : k.sent)
            EXPECT_NE(sent.find(fragment), std::string::npos) << sent << "\n  lacks " << fragment;
        // The cancelled operations report asks for a period only, so its request must not name a
        // stock.
        if (k.method == "GetStornoReport") {
            EXPECT_EQ(sent.find("stockId"), std::string::npos) << sent;
        }
        EXPECT_EQ(controller->contextLines(), k.lines);
        // The mode must be set by each run and not carried over: stock_balance follows supply_over
        // in the list and still expects fulfillment, not overSupply.
        EXPECT_EQ(controller->supplyMode(), k.mode);
        // Exactly one window, opened under the title the controller still has after the run.
        EXPECT_EQ(script.shown, QStringList{controller->title()});
        ASSERT_TRUE(controller->report().has_value());

        // The table is built from the stored report and the mode, the same two values the checks
        // above cover, so it needs the report to be present.
        const ReportTableResult table = buildReportTable(*controller->report(), controller->supplyMode());
        EXPECT_EQ(table.tableId, QLatin1String(k.tableId));
        EXPECT_FALSE(table.rows.isEmpty());
        // A row with more or fewer cells than there are headers would put values under the wrong
        // column.
        for (const QStringList& row : table.rows)
            EXPECT_EQ(row.size(), table.headers.size());
        // Looks up one known seeded value by its column, such as "248" under closing for the
        // turnover of Site A, so a table with the right shape but misplaced cells still fails.
        EXPECT_TRUE(anyRow(table, k.probeField, k.probeText)) << k.probeField.toStdString();
    }
}

TEST_F(WsReportsControllerTest, ACancelledQuestionEndsTheRunSilently)
{
    // Each case breaks off at a different question. "second stock missing" gives one stock to a
    // report that asks for two, and "no stocks checked" gives an empty list, which counts as a
    // cancellation although the picker did answer.
    const struct {
        const char* what;
        QCoro::Task<void> (WsReportsController::*run)(QObject*);
        std::vector<ReportStockChoice> stocks;
        std::optional<QList<ReportStockChoice>> many;
        bool product;
        bool period;
    } cases[] = {
        {"no stock", &WsReportsController::showTurnover, {}, {}, true, true},
        {"no period", &WsReportsController::showTurnover, {kSiteA}, {}, true, false},
        {"no product", &WsReportsController::showProductCard, {kSiteA}, {}, false, true},
        {"second stock missing", &WsReportsController::showStockTransfers, {kSiteA}, {}, true, true},
        {"no stocks checked", &WsReportsController::showStockBalance, {}, QList<ReportStockChoice>{}, true, true},
        {"multi picker closed", &WsReportsController::showSupplyStatement, {kSiteB}, std::nullopt, true, true},
    };
    // Copies of the SetUp answers, because the loop overwrites the script's own with nullopt; a
    // case that wants them gets them back from here.
    const auto product = script.product;
    const auto period = script.period;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script.stocks.assign(c.stocks.begin(), c.stocks.end());
        script.many = c.many;
        script.product = c.product ? product : std::nullopt;
        script.period = c.period ? period : std::nullopt;
        service.recorder().clear();
        runSync((controller.get()->*c.run)(&context));
        // Holds for a cancelled last question too: with "no period" the stock is already chosen,
        // yet nothing is sent.
        EXPECT_EQ(service.recorder().count(), 0u);
        EXPECT_TRUE(script.shown.isEmpty());
        // The controller is new in this test and no run gets past its questions, so a title here
        // would mean that a cancelled run had set one.
        EXPECT_TRUE(controller->title().isEmpty());
    }
}

TEST_F(WsReportsControllerTest, AnOlderRunNeverShowsUnderANewerTitle)
{
    // The summary's answer is held; the storno run started after it answers first.
    const auto gate = service.faults().holdNext("/morlan.WsReportsService/GetSettlementSummary");
    // A QCoro task starts running when it is called, so the request is on its way before the task
    // is awaited. The task is kept so that the run can be finished further down.
    QCoro::Task<void> older = controller->showSettlementSummary(&context);
    EXPECT_TRUE(controller->isRunning());
    // Waits until the service really holds the summary's request. Without this the storno run
    // could start first, and the test would not show an older answer arriving late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, morlan::test::kWaitMs));
    runSync(controller->showStorno(&context));
    EXPECT_EQ(script.shown, QStringList{QStringLiteral("Cancelled operations")});
    // Opened only after the newer run has finished, which makes the older answer the last to
    // arrive.
    gate->open();
    // Runs the older task to its end, so the checks below see the state after its late answer was
    // handled and not before it.
    runSync(std::move(older));

    EXPECT_EQ(script.shown, QStringList{QStringLiteral("Cancelled operations")});
    EXPECT_EQ(controller->title(), QStringLiteral("Cancelled operations"));
    ASSERT_TRUE(controller->report().has_value());
    EXPECT_TRUE(std::holds_alternative<StornoReport>(*controller->report()));
    EXPECT_FALSE(controller->isRunning());
    // The summary was sent once, so its window is missing because the answer was dropped and not
    // because the request never went out.
    EXPECT_EQ(service.recorder().count("/morlan.WsReportsService/GetSettlementSummary"), 1u);
}

TEST_F(WsReportsControllerTest, FailuresAndAClosedScreen)
{
    // Leaves one stored report and one shown window behind, which the failing run must not touch.
    runSync(controller->showSettlementSummary(&context));
    ASSERT_EQ(script.shown.size(), 1);

    // A failure goes to the hook with the title; the stored report stays.
    service.faults().failNext("/morlan.WsReportsService/GetStornoReport",
                              grpc::Status(grpc::StatusCode::INTERNAL, "storage down"));
    runSync(controller->showStorno(&context));
    // Must hold before the first entry is read on the next line.
    ASSERT_EQ(script.failures.size(), 1);
    EXPECT_TRUE(script.failures[0].startsWith(QStringLiteral("Cancelled operations: "))) << script.failures[0].toStdString();
    EXPECT_EQ(script.shown.size(), 1);
    // The title and the report part ways after a failure: the title already names the storno run,
    // while the stored report is still the settlement of the run before it.
    EXPECT_TRUE(std::holds_alternative<SettlementReport>(*controller->report()));
    EXPECT_EQ(controller->title(), QStringLiteral("Cancelled operations"));

    // The screen went away while the report ran: nothing is shown.
    auto gone = std::make_unique<QObject>();
    service.faults().delayNext("/morlan.WsReportsService/GetStornoReport", std::chrono::milliseconds(200));
    // The run starts here with a live object, and the object is destroyed while the answer is held
    // back for 200 ms, so the controller has to notice that it is gone when the run resumes.
    QCoro::Task<void> run = controller->showStorno(gone.get());
    gone.reset();
    runSync(std::move(run));
    EXPECT_EQ(script.shown.size(), 1);
    EXPECT_EQ(script.failures.size(), 1);
    // The answer is still stored, although no window opens and no failure is reported; only the
    // showing depends on the screen being there.
    EXPECT_TRUE(std::holds_alternative<StornoReport>(*controller->report()));
}
