// The stock screen's controller against the local test service: exact
// multi-stock sums, the toolbar rules over checked and selected stocks,
// operations whose balances and journal agree at the service, quantities
// typed with commas or not numbers at all, failed and overlapping loads,
// and the member's rights.
#include "../../data/workspace_fixture.h"

#include "app/session/flow_binding.h"
#include "app/session/workspace_session_service.h"
#include "core/csv/csv_header_controller.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/product_form_dialog.h"
#include "screens/shared/journal/product_journal_window.h"
#include "screens/shared/stocks/add_product_to_stock_dialog.h"
#include "screens/shared/stocks/stock_toolbar_button.h"
#include "screens/shared/stocks/stock_tree.h"
#include "screens/stocks/ws_stock_list_controller.h"
#include "screens/stocks/ws_stock_list_screen.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_drop_down.h"
#include "support/languages.h"
#include "support/shown_dialog.h"
#include "support/wait.h"

#include "../../data/org_lookup_check.h"
#include "documents_state.h"
#include "products_state.h"
#include "../manufacturer_card_check.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <tuple>

using morlan::test::kEn;
using morlan::test::kRu;
using morlan::test::runSync;
using morlan::test::kWaitMs;
using morlan::test::ScopedLanguage;

namespace {

// Drives the stock list controller, and further down the screen built on it, and compares three
// views of an operation: what the controller shows, what the test service holds or was asked, and
// what the user was told. The messages are caught by a sink set in the process-wide notifier. The
// fixture supplies a workspace with two products and two stocks; the tests build their own
// controller and load its tree before looking up nodes. Failed or slow answers are made with the
// service's fault hooks, which fail the next call or hold it at a gate.
class StockMessages : public AppMessageSink {
public:
    // Whatever is not an error lands in infos, warnings included. A test that has to tell a
    // warning from a success must read shown.
    void showAppMessage(const QString&, const ResolvedAppMessage& m) override
    {
        (m.status == AppMessageStatus::error ? errors : infos) << m.text;
        // Kept whole and in order of arrival, for the tests that look at the status or at
        // keptUntilClosed as well as the text.
        shown << m;
    }
    QStringList infos;
    QStringList errors;
    QList<ResolvedAppMessage> shown;
};

// Tests make the controller themselves, after any change to services, for example adding the
// documents use cases. The members a and b are ids given by the service, not names or paths.
class StockListControllerTest : public WorkspaceFixture {
protected:
    // The order matters: the base fixture comes first, then the workspace connection, and after it
    // the products and stocks that belong to the workspace.
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        AppTooltipNotifier::instance().setSink(&sink);
        addProducts({{"p1", "Bolt", "B-1"}, {"p2", "Nut", "N-2"}});
        // Main is made first and takes path 1, and Shop follows. Later tests count on this when
        // they create a child at 1.1 or offer 3 as the next top-level path.
        a = createTopStock(QStringLiteral("Main"));
        b = createTopStock(QStringLiteral("Shop"));
        services.stocks = stocks;
        services.users = user;
        services.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        services.products =
            std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        // Reads the member at each call, so a test can take the rights away from a controller that
        // already exists.
        services.mayWrite = [this] { return mayWrite; };
    }
    // The notifier outlives the test while the sink is a member of the fixture, so the sink is
    // taken out before the fixture goes.
    void TearDown() override
    {
        AppTooltipNotifier::instance().clearSink(&sink);
        WorkspaceFixture::TearDown();
    }
    // Adds a quantity at the service directly, past the controller: no rights check, no message in
    // the sink, no refresh of the panel. The text is sent as it stands, so write it with a decimal
    // point.
    void receive(const QString& stock, const char* product, const char* qty)
    {
        runSync(stocks->createJournalEntry(QString::fromLatin1(product), QString::fromLatin1(qty), stock, me()));
    }
    // Asks the service, not the controller. "none" means the stock has no row for the product,
    // which differs from a balance of "0".
    QString balanceOf(const QString& stockId, const QString& productId)
    {
        for (const StockProductEntry& e : runSync(stocks->getStockBalances(stockId)))
            if (e.productId == productId)
                return e.balance;
        return QStringLiteral("none");
    }
    // The controller's side of the same question, taken from the products it currently holds. A
    // test that compares this with balanceOf sees whether the panel was refreshed after an
    // operation.
    static QString shown(const WsStockListController& c, const char* product)
    {
        for (const StockProductEntry& e : c.products())
            if (e.productId == QLatin1String(product))
                return e.balance;
        return QStringLiteral("none");
    }
    // Takes the full method path and counts since the recorder was last cleared, so clear it just
    // before the step under test.
    std::size_t calls(const char* method) { return service.recorder().count(method); }

    StockMessages sink;
    WsStockListServices services;
    // The right to write, as the controller sees it through services.mayWrite.
    bool mayWrite = true;
    QString a, b;
};

// Needs neither the service nor the fixture, since mergeBalances is a static function over a list
// of rows.
TEST(StockBalancesMergeTest, SumsExactlyAndNeverReadsTextAsZero)
{
    const auto entry = [](const char* id, const char* balance) {
        StockProductEntry e;
        e.productId = QString::fromLatin1(id);
        e.productName = QString::fromLatin1(id);
        e.balance = QString::fromLatin1(balance);
        return e;
    };
    // By product: x is 0.1 + 0.2 = 0.3, which binary floating point would miss; y is 7 - 7 = 0 and
    // keeps its row; z starts with "oops" and the later 2 does not replace it; w has 1.5, then
    // "n/a", which displaces the number, and the later 3 does not start a new sum.
    const QList<StockProductEntry> merged = WsStockListController::mergeBalances(
        {entry("x", "0.1"), entry("y", "7"), entry("x", "0.2"), entry("z", "oops"), entry("z", "2"),
         entry("w", "1.5"), entry("w", "n/a"), entry("w", "3"), entry("y", "-7")});
    // Nine rows become four, in the order in which each product first appears: x, y, z, w.
    ASSERT_EQ(merged.size(), 4);
    EXPECT_EQ(merged[0].productId, QStringLiteral("x"));
    EXPECT_EQ(merged[0].balance, QStringLiteral("0.3"));
    EXPECT_EQ(merged[1].balance, QStringLiteral("0"));
    EXPECT_EQ(merged[2].balance, QStringLiteral("oops")); // shown as given, not summed as 0
    EXPECT_EQ(merged[3].balance, QStringLiteral("n/a"));
    // A product held by one stock keeps its text.
    EXPECT_EQ(WsStockListController::mergeBalances({entry("q", "12.500")})[0].balance, QStringLiteral("12.500"));
}

TEST_F(StockListControllerTest, CheckedStocksShowExactSumsAndToolbarRulesFollowTheShownStock)
{
    // Both stocks hold p1, so it must be summed; p2 is in Shop alone and must still appear when
    // both are checked.
    receive(a, "p1", "0.1");
    receive(b, "p1", "0.2");
    receive(b, "p2", "4");
    WsStockListController c(services);
    runSync(c.loadTree());
    StockTreeNodePtr na = c.tree()->findNodeById(a);
    StockTreeNodePtr nb = c.tree()->findNodeById(b);

    // The task ends after the stock's products are loaded, so the panel can be read right after
    // runSync.
    runSync(c.selectNode(na));
    EXPECT_EQ(shown(c, "p1"), QStringLiteral("0.1"));
    // Read before a product is ticked. In the cases below p1 is ticked and the same call is
    // expected to give false.
    EXPECT_TRUE(c.canAddToSelected());
    c.setSelectedProductIds({QStringLiteral("p1")});

    // The fields a, b and c are the expected canAddToSelected, canOperateOnTicked and
    // canSaveTicked. Inside the rows' braces, a and b are the fixture's stock ids. Main stays the
    // selected stock in all four rows; operating on ticked products needs the panel to show that
    // stock alone, while saving them is possible in each row.
    const struct {
        const char* what;
        QStringList check; // stocks checked (in order) before the rules are read
        bool a, b, c;
    } cases[] = {
        {"only selected", {}, false, true, true},
        {"the selected stock checked", {a}, false, true, true},
        {"another stock checked: wrong-stock case offers nothing", {b}, false, false, true},
        {"two stocks checked", {a, b}, false, false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Drops the checks of the case before. Without it, the toggles would start from old state:
        // a, checked in the second case, would still be checked in the third.
        c.selectRoot();
        runSync(c.selectNode(na));
        for (const QString& id : k.check)
            runSync(c.toggleCheck(c.tree()->findNodeById(id)));
        // Set last, once the selection and the checks are in place, so the three rules are read
        // with one product ticked.
        c.setSelectedProductIds({QStringLiteral("p1")});
        EXPECT_EQ(c.canAddToSelected(), k.a);
        EXPECT_EQ(c.canOperateOnTicked(), k.b);
        EXPECT_EQ(c.canSaveTicked(), k.c);
    }
    // These lines rely on the state the last case leaves: both stocks are checked, so p1 shows 0.1
    // + 0.2 and p2 shows Shop's 4.
    EXPECT_TRUE(c.isMultiStockMode());
    EXPECT_EQ(shown(c, "p1"), QStringLiteral("0.3"));
    EXPECT_EQ(shown(c, "p2"), QStringLiteral("4"));

    // The root row clears checks and products.
    c.selectRoot();
    EXPECT_TRUE(c.products().isEmpty());
    // With the root selected there is no stock to change, yet a new top-level stock can still be
    // made.
    EXPECT_FALSE(c.canChangeSelectedStock());
    EXPECT_TRUE(c.canCreateStock());
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(u'|').toStdString();
    Q_UNUSED(nb);
}

// The balances of p1 in order: a receipt of 10.5 in Main; a move of 4.25, leaving 6.25 there and
// 4.25 in Shop; then a count of 6, which replaces Main's 6.25 instead of adding to it.
TEST_F(StockListControllerTest, ReceiptMoveAndInventoryAgreeWithTheJournal)
{
    const ScopedLanguage russian(kRu);
    WsStockListController c(services);
    runSync(c.loadTree());
    runSync(c.selectNode(c.tree()->findNodeById(a)));

    // The comma is what a user types; it has to be turned into a point before the request is made.
    EXPECT_TRUE(runSync(c.addProductToStock(a, QStringLiteral("p1"), QStringLiteral("10,5"), QStringLiteral("in"),
                                            std::nullopt)));
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("10.5"));
    // The panel follows without a reload by the test: the operation refreshes the shown stock
    // itself.
    EXPECT_EQ(shown(c, "p1"), QStringLiteral("10.5"));
    // Looks at the request as sent, because the right balance alone would not show which form the
    // quantity travelled in.
    const auto req = service.recorder().last("/morlan.WsStocksService/CreateJournalEntry")->request->ShortDebugString();
    EXPECT_NE(req.find("quantity: \"10.5\""), std::string::npos) << req; // never with a comma

    EXPECT_TRUE(runSync(c.moveProduct(a, b, {{QStringLiteral("p1"), QStringLiteral("4,25")}}, std::nullopt,
                                      std::nullopt)));
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("6.25"));
    EXPECT_EQ(balanceOf(b, QStringLiteral("p1")), QStringLiteral("4.25"));
    // The number in brackets counts products, not the quantity moved.
    EXPECT_EQ(sink.infos.last(), QStringLiteral("Продукция перемещена (1)"));

    EXPECT_TRUE(runSync(c.inventoryStock(a, {{QStringLiteral("p1"), QStringLiteral("6")}}, QStringLiteral("count"),
                                         std::nullopt)));
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("6"));
    EXPECT_EQ(shown(c, "p1"), QStringLiteral("6"));

    // The journal holds the receipt, the move and the inventory correction.
    const PaginatedJournal journal = runSync(stocks->listJournal(QStringLiteral("p1"), a, std::nullopt));
    // The journal is asked for p1 in Main, so the move counts once here, as Main's side of it.
    EXPECT_EQ(journal.items.size(), 3);
    EXPECT_FALSE(c.busy());
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(u'|').toStdString();
    // The whole list is compared, so a missing, repeated or extra message fails the test as much
    // as a wrong text does.
    EXPECT_EQ(sink.infos, (QStringList{QStringLiteral("Продукция добавлена на склад"),
                                       QStringLiteral("Продукция перемещена (1)"),
                                       QStringLiteral("Инвентаризация выполнена (1)")}));
}

// The stock's messages are in the interface language: in the English
// window none of them is Russian.
TEST_F(StockListControllerTest, MessagesAreInTheInterfaceLanguage)
{
    const ScopedLanguage english(kEn);
    WsStockListController c(services);
    runSync(c.loadTree());
    // No stock has been selected: the operations take the stock's id and do not depend on what the
    // panel shows.
    EXPECT_TRUE(runSync(c.addProductToStock(a, QStringLiteral("p1"), QStringLiteral("3"), std::nullopt,
                                            std::nullopt)));
    EXPECT_TRUE(runSync(c.moveProduct(a, b, {{QStringLiteral("p1"), QStringLiteral("1")}}, std::nullopt,
                                      std::nullopt)));
    EXPECT_TRUE(runSync(c.inventoryStock(a, {{QStringLiteral("p1"), QStringLiteral("2")}}, std::nullopt,
                                         std::nullopt)));
    // Refused for its blank name. It accounts for the one error expected below and adds nothing to
    // the infos.
    EXPECT_FALSE(runSync(c.createStock(QStringLiteral("7700000002"), QStringLiteral(" "), QStringLiteral("3"))));
    // nextChildPath(nullptr) gives the next free path at the top level. It may come back without a
    // value, and the empty path used then would make the creation fail visibly.
    EXPECT_TRUE(runSync(c.createStock(QStringLiteral("7700000002"), QStringLiteral("Depot"),
                                      runSync(c.tree()->nextChildPath(nullptr)).value_or(QString()))));
    EXPECT_EQ(sink.infos, (QStringList{QStringLiteral("Products added to the stock"),
                                       QStringLiteral("Products moved (1)"), QStringLiteral("Inventory done (1)"),
                                       QStringLiteral("Stock created")}));
    EXPECT_EQ(sink.errors, QStringList{QStringLiteral("Enter the stock name")});
}

// A CSV inventory with rows the service refused says which and why, in one
// warning kept until the user closes it.
TEST_F(StockListControllerTest, ACsvInventoryListsTheRowsRefusedWithTheirReasons)
{
    const ScopedLanguage english(kEn);
    WsStockListController c(services);
    runSync(c.loadTree());
    const QByteArray csv = "name,full_name,model,article,description,inn_manufacturer,unit,planned_qty,note\n"
                           "Bolt,,,B-1,,,,5,\n"
                           "Gone,,,X-9,,,,1,\n"
                           "Nut,,,N-2,,,,many,\n";
    // True although two of the three rows are refused: the file as a whole was taken.
    EXPECT_TRUE(runSync(c.inventoryCSV(csv, std::nullopt, a)));
    // One message covers all the rows. Its status is read from shown, because the sink files a
    // warning under infos.
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown.first().status, AppMessageStatus::warn);
    EXPECT_TRUE(sink.shown.first().keptUntilClosed);
    EXPECT_EQ(sink.shown.first().text, QStringLiteral("CSV inventory: 1 records, errors: 2\n"
                                                      "line 3: unknown product X-9\n"
                                                      "line 4: invalid quantity many"));
    // The refused rows do not undo the good one.
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("5"));
}

// A stock file uploaded with documents attached and then not stored (its
// header refused here, the service refusing it, no file picked): the
// documents uploaded for it are deleted again, and none is left unlinked
// in the workspace. A file stored keeps them, linked to its operation.
TEST_F(StockListControllerTest, TheDocumentsOfARefusedCsvUploadAreNotLeftInTheWorkspace)
{
    const ScopedLanguage english(kEn);
    // Not set by the fixture, and needed before the controller is built for it to be able to
    // delete documents.
    services.documents = documents;
    WsStockListController c(services);
    runSync(c.loadTree());
    // Makes the service refuse files sent to Shop. The message about blocking does not disturb the
    // cases, which clear the sink first.
    ASSERT_TRUE(runSync(c.blockStock(b)));
    // The header comes from the program's own column list in the current language, so the language
    // must be set before this line. Written by hand, it could drift from what the controller
    // accepts.
    const QByteArray good =
        CsvHeaderController::stockAndPlanColumns().localizedHeaders().join(QLatin1Char(';')).toUtf8() +
        "\nBolt;;;B-1;;;;4;\n";
    const QByteArray badHeader = "product;amount\nBolt;3\n";
    // Counts over all workspaces, so a document left under another one would be noticed too. The
    // state is reached through with(), as the service uses it as well.
    const auto stored = [&] {
        return service.state().with<testservice::DocumentsState>([](testservice::DocumentsState& state) {
            std::size_t n = 0;
            for (const auto& [workspace, docs] : state.byWorkspace)
                n += docs.size();
            return n;
        });
    };
    // Uploads a document on its own, linked to nothing, which is the state it is in before the
    // stock file is sent.
    const auto upload = [&] {
        return runSync(documents->upload(QByteArray("waybill"), std::nullopt, std::nullopt,
                                         QStringLiteral("waybill.pdf"), std::nullopt))
            .id;
    };
    // An empty picked means that no file was chosen, and a null error means that nothing may be
    // said. The good file appears with Shop as its stock, so there the refusal comes from the
    // service and not from the header check.
    const struct {
        const char* name;
        bool inventory;
        std::optional<QByteArray> picked;
        QString stock;
        const char* error;
    } refused[] = {
        {"an inventory whose header does not match", true, badHeader, a, "Wrong CSV header"},
        {"an arrival whose header does not match", false, badHeader, a, "Wrong CSV header"},
        {"an inventory the service refuses", true, good, b, "The stock is blocked"},
        {"an arrival the service refuses", false, good, b, "The stock is blocked"},
        {"no file picked", true, std::nullopt, a, nullptr},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.name);
        const QString doc = upload();
        // One and not more: this also proves that the case before left nothing behind, so the
        // count after the upload speaks for this document alone.
        ASSERT_EQ(stored(), 1u);
        sink.shown.clear();
        EXPECT_FALSE(runSync(c.uploadCsv(k.picked, {doc}, k.stock, k.inventory, FlowBinding::current())));
        EXPECT_EQ(stored(), 0u) << "a document of the refused file is left in the workspace";
        // The refusal is said, and nothing about documents left.
        QStringList said;
        for (const ResolvedAppMessage& m : sink.shown)
            said << m.text;
        // The text is searched, not compared whole, since the message may say more than the
        // reason. The count of one rules out a second message.
        if (k.error) {
            ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
            EXPECT_TRUE(said.first().contains(QLatin1String(k.error))) << said.first().toStdString();
        } else {
            EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
        }
    }

    // The same good file as in the refused rows, now for Main, which is not blocked. The stock is
    // thus what decides whether the document stays.
    const QString kept = upload();
    EXPECT_TRUE(runSync(c.uploadCsv(good, {kept}, a, true, FlowBinding::current())));
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("4"));
    EXPECT_EQ(stored(), 1u);
    // Being kept is not enough: the document must also be linked to the operation.
    EXPECT_FALSE(runSync(documents->getDocument(kept)).links.isEmpty()) << "the stored file's document is unlinked";
}

// Each stock operation asks who the user is before it is sent: when the
// workspace is left meanwhile (another one being connected), the operation
// is not sent, with that workspace's session or any other, and the user is
// told so.
TEST_F(StockListControllerTest, AnOperationIsNotSentOnceItsWorkspaceIsLeft)
{
    const ScopedLanguage english(kEn);
    WorkspaceSessionService& session = WorkspaceSessionService::instance();
    // The session is one object for the whole process. A destructor clears it even when an
    // assertion leaves the test halfway.
    struct Reset {
        ~Reset() { WorkspaceSessionService::instance().clear(); }
    } reset;
    // Gives the move something to take, and gives the last line a balance that must still be 10.
    receive(a, "p1", "10");
    WsStockListController c(services);
    runSync(c.loadTree());
    const QByteArray csv = "name,full_name,model,article,description,inn_manufacturer,unit,planned_qty,note\n"
                           "Bolt,,,B-1,,,,5,\n";
    const ProductQuantities one{{QStringLiteral("p1"), QStringLiteral("1")}};
    // Each run is a function because a task starts as soon as it is made; a table of tasks would
    // start all four at once. The file and the quantities are declared outside, so they outlive
    // the coroutines.
    const struct {
        const char* name;
        const char* method;
        std::function<QCoro::Task<bool>()> run;
    } cases[] = {
        {"CSV arrival", "/morlan.WsStocksService/AddProductCSV", [&] { return c.addProductCSV(csv, std::nullopt, a); }},
        {"CSV inventory", "/morlan.WsStocksService/InventoryCSV", [&] { return c.inventoryCSV(csv, std::nullopt, a); }},
        {"move", "/morlan.WsStocksService/MoveProduct",
         [&] { return c.moveProduct(a, b, one, std::nullopt, std::nullopt); }},
        {"arrival", "/morlan.WsStocksService/CreateJournalEntry",
         [&] { return c.addProductToStock(a, QStringLiteral("p1"), QStringLiteral("1"), std::nullopt, std::nullopt); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Connected anew for each case, since the case before ended by leaving the workspace. The
        // name given next is the one the message must quote.
        session.setWorkspaceId(QStringLiteral("ws-1"));
        session.setConnected(QStringLiteral("North"));
        service.recorder().clear();
        sink.shown.clear();
        // Set before the operation starts, or the question of who the user is would already have
        // been answered.
        const auto gate = service.faults().holdNext("/morlan.UserService/GetCurrentUser");
        QCoro::Task<bool> sending = k.run();
        // Now the operation is known to wait between its first request and the one under test.
        // Leaving the workspace any earlier would test an operation started without one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
        // The workspace is left first and the answer let through after it. In the opposite order
        // the operation could go out normally.
        session.beginReplace();
        gate->open();
        EXPECT_FALSE(runSync(std::move(sending)));
        EXPECT_EQ(service.recorder().count(k.method), 0u);
        // The early end must release the busy state too, or the controller would stay locked for
        // later operations.
        EXPECT_FALSE(c.busy());
        ASSERT_EQ(sink.shown.size(), 1);
        EXPECT_EQ(sink.shown.first().text,
                  QStringLiteral("The operation was not sent: the workspace “North” was left before it went out."));
    }
    EXPECT_EQ(balanceOf(a, QStringLiteral("p1")), QStringLiteral("10"));
}

TEST_F(StockListControllerTest, UnusableQuantitiesAndMissingRightsSendNothing)
{
    const ScopedLanguage russian(kRu);
    WsStockListController c(services);
    runSync(c.loadTree());
    // Clears what building the fixture and loading the tree recorded, so the counts below start
    // from zero.
    service.recorder().clear();
    // Nothing, letters, a negative number, zero, two commas and a lone point. Zero is useless as
    // an arrival but, as shown below, valid as a count.
    for (const char* bad : {"", "abc", "-1", "0", "1,2,3", "."})
        EXPECT_FALSE(runSync(c.addProductToStock(a, QStringLiteral("p1"), QString::fromLatin1(bad), std::nullopt,
                                                 std::nullopt)))
            << bad;
    EXPECT_FALSE(runSync(
        c.moveProduct(a, b, {{QStringLiteral("p1"), QStringLiteral("x")}}, std::nullopt, std::nullopt)));
    EXPECT_FALSE(runSync(
        c.inventoryStock(a, {{QStringLiteral("p1"), QStringLiteral("-2")}}, std::nullopt, std::nullopt)));
    // This call does go to the service, so the counts below cover the arrival and move methods and
    // leave the inventory out.
    EXPECT_TRUE(runSync(
        c.inventoryStock(a, {{QStringLiteral("p1"), QStringLiteral("0")}}, std::nullopt, std::nullopt)))
        << "0 is a valid count";
    EXPECT_EQ(calls("/morlan.WsStocksService/CreateJournalEntry"), 0u);
    EXPECT_EQ(calls("/morlan.WsStocksService/MoveProduct"), 0u);

    // Takes effect on the existing controller, which asks for the right again when an operation
    // starts.
    mayWrite = false;
    service.recorder().clear();
    EXPECT_FALSE(runSync(c.createStock(QStringLiteral("7700000002"), QStringLiteral("Yard"), QStringLiteral("3"))));
    EXPECT_FALSE(runSync(c.addProductToStock(a, QStringLiteral("p1"), QStringLiteral("1"), std::nullopt,
                                             std::nullopt)));
    EXPECT_FALSE(c.canCreateStock());
    EXPECT_EQ(calls("/morlan.WsStocksService/CreateStock"), 0u);
    EXPECT_EQ(calls("/morlan.WsStocksService/CreateJournalEntry"), 0u);

    // A name of blanks is refused without a request and without busy.
    mayWrite = true;
    EXPECT_FALSE(runSync(c.createStock(QStringLiteral("7700000002"), QStringLiteral("   "), QStringLiteral("3"))));
    EXPECT_EQ(calls("/morlan.WsStocksService/CreateStock"), 0u);
    EXPECT_EQ(sink.errors.last(), QStringLiteral("Введите название склада"));

    // Moving a stock under its own child is refused.
    runSync(stocks->createStock(QStringLiteral("7700000002"), QStringLiteral("Hall"), QStringLiteral("1.1"), false));
    // Main has to be opened for its children to be known: the tree was loaded before Hall was
    // created.
    runSync(c.toggleNode(c.tree()->findNodeById(a)));
    // Path 1.1 puts Hall under Main, so it is the first child here.
    const QString hall = c.tree()->findNodeById(a)->children->first()->stock.id;
    // The controller finds the loop in its own tree; the count below shows that the service is not
    // even asked.
    EXPECT_FALSE(runSync(c.moveStock(a, hall)));
    EXPECT_EQ(calls("/morlan.WsStocksService/MoveStock"), 0u);
}

TEST_F(StockListControllerTest, FailedLoadOffersNothingAndOverlappingLoadsKeepTheLatest)
{
    // The stocks hold different products, so the product on the panel tells which stock's load
    // won.
    receive(a, "p1", "3");
    receive(b, "p2", "5");
    WsStockListController c(services);
    runSync(c.loadTree());
    runSync(c.selectNode(c.tree()->findNodeById(a)));
    c.setSelectedProductIds({QStringLiteral("p1")});
    // True before the failure, so the false expected after it can be put down to the failed load.
    EXPECT_TRUE(c.canOperateOnTicked());

    // Applies to one call; the loads further down answer normally.
    service.faults().failNext("/morlan.WsStocksService/GetStockBalances",
                              grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    runSync(c.refreshProducts());
    // The flag tells a failed load from an empty stock: in both the product list is empty.
    EXPECT_TRUE(c.productsFailed());
    EXPECT_TRUE(c.products().isEmpty());
    EXPECT_FALSE(c.canOperateOnTicked());
    EXPECT_EQ(sink.errors.size(), 1);

    // Two loads at once: the slower, older one is dropped.
    const auto gate = service.faults().holdNext("/morlan.WsStocksService/GetStockBalances");
    // Started and not waited for; it hangs on the held answer while the next load runs.
    auto older = c.selectNode(c.tree()->findNodeById(a));
    // The older request must have reached the gate first, otherwise the newer one could be the
    // call that is held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    // The gate holds one call, so this load runs to its end while the older one waits.
    runSync(c.selectNode(c.tree()->findNodeById(b)));
    gate->open();
    // Lets the late answer be processed before the checks. Without this they could pass simply
    // because it had not arrived yet.
    runSync(std::move(older));
    EXPECT_EQ(shown(c, "p2"), QStringLiteral("5"));
    EXPECT_EQ(shown(c, "p1"), QStringLiteral("none"));
    // The newer load also clears the failure flag set earlier, and the dropped load does not leave
    // the panel marked as loading.
    EXPECT_FALSE(c.productsFailed());
    EXPECT_FALSE(c.productsLoading());
}

TEST_F(StockListControllerTest, DeletingTheSelectedStockEmptiesTheProductsAndSelectsTheRoot)
{
    const ScopedLanguage russian(kRu);
    // Made before the tree is loaded, so the controller sees it as the third stock.
    const QString yard = createTopStock(QStringLiteral("Yard"));
    WsStockListController c(services);
    runSync(c.loadTree());
    runSync(c.selectNode(c.tree()->findNodeById(yard)));
    EXPECT_TRUE(runSync(c.deleteStock(yard)));
    EXPECT_TRUE(c.tree()->rootSelected());
    EXPECT_TRUE(c.products().isEmpty());
    EXPECT_EQ(sink.infos.last(), QStringLiteral("Склад удалён"));
    // The blanks around the name are there to be trimmed: the list below expects plain "Depot".
    EXPECT_TRUE(runSync(c.createStock(QStringLiteral("7700000002"), QStringLiteral(" Depot "),
                                      runSync(c.tree()->nextChildPath(nullptr)).value_or(QString()))));
    QStringList names;
    for (const auto& n : c.tree()->flatVisibleNodes())
        names << n->stock.name;
    // Stocks in the order shown: Yard is gone and Depot, created with the next free path, comes
    // last.
    EXPECT_EQ(names, (QStringList{"Main", "Shop", "Depot"}));
}

} // namespace

// The stock toolbar's tooltips and a blocked stock's name in the tree are
// in the interface language.
TEST_F(StockListControllerTest, TreeAndToolbarSpeakTheInterfaceLanguage)
{
    // Blocked through the use cases before any tree is loaded, so the screens find the stock
    // already blocked.
    runSync(stocks->blockStock(b));
    // The texts become plain character pointers in the tuples, which gives both rows one type, as
    // the braced list requires.
    for (const auto& [language, moveText, unblockText, blockedName] :
         {std::tuple{kEn, "Move stock", "Unblock stock", "Shop (blocked)"},
          std::tuple{kRu, "Переместить склад", "Разблокировать склад", "Shop (заблокирован)"}}) {
        // In place before the screen is built, and removed at the end of the turn, so the two
        // languages do not mix.
        const ScopedLanguage texts(language);
        SCOPED_TRACE(language.code().toStdString());
        auto* c = new WsStockListController(services);
        auto screen = std::make_unique<WsStockListScreen>(c);
        screen->show();
        runSync(c->loadTree());
        runSync(c->selectNode(c->tree()->findNodeById(b)));
        // Lets the screen handle its pending updates before the row is looked up by its object
        // name.
        QCoreApplication::processEvents();
        auto* row = screen->findChild<QWidget*>(QStringLiteral("stockRow:") + b);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->toolTip(), QString::fromUtf8(blockedName));
        // The buttons are found by position, 1 for moving and 3 for blocking, so a new button
        // placed before them shifts these numbers. The selected stock is blocked, which is why the
        // fourth offers to unblock.
        EXPECT_EQ(screen->stockButtons().at(1)->toolTip(), QString::fromUtf8(moveText));
        EXPECT_EQ(screen->stockButtons().at(3)->toolTip(), QString::fromUtf8(unblockText));
    }
}

// A product missing from the search is made on the way with the catalogue's
// product form, and the arrival form opens with it.
TEST_F(StockListControllerTest, AddingAProductCanMakeTheProductFirst)
{
    auto* c = new WsStockListController(services);
    auto screen = std::make_unique<WsStockListScreen>(c);
    screen->show();
    runSync(c->loadTree());
    runSync(c->selectNode(c->tree()->findNodeById(a)));

    // Not waited for: the flow runs through the search, the product form and the arrival form, and
    // the test answers each dialog in turn.
    auto flow = screen->addProduct();
    auto* search = morlan::test::shownDialog<PagedPickerDialog>();
    ASSERT_TRUE(search);
    ASSERT_TRUE(search->addButton()) << "the search offers to make a product";
    search->addButton()->click();
    auto* form = morlan::test::shownDialog<ProductFormDialog>();
    ASSERT_TRUE(form);
    form->nameEdit()->setText(QStringLiteral("Anchor"));
    Unit pieces;
    pieces.name = QStringLiteral("pcs");
    pieces.units.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("piece"), QStringLiteral("1")};
    form->setUnit(pieces);
    // Cleared just before the form is submitted, so the one creation counted below is this one.
    service.recorder().clear();
    form->doSubmit();

    auto* arrival = morlan::test::shownDialog<AddProductToStockDialog>();
    ASSERT_TRUE(arrival) << sink.errors.join('|').toStdString();
    EXPECT_EQ(calls("/morlan.WsProductsService/Create"), 1u);
    ASSERT_TRUE(arrival->product());
    EXPECT_EQ(arrival->product()->name, QStringLiteral("Anchor"));
    EXPECT_EQ(arrival->unitBox()->currentText(), QStringLiteral("pcs"));
    EXPECT_TRUE(qobject_cast<KitDropDown*>(arrival->unitBox())) << "the dialogs' filled drop-down";
    // The id shows that the arrival form got the product as created, not just the values typed
    // into the form.
    EXPECT_FALSE(arrival->product()->id.isEmpty());
    arrival->reject();
    // The flow works on the screen and the controller, so it has to end before they are destroyed
    // with the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.isReady(); }, kWaitMs));

    // A reader makes nothing.
    mayWrite = false;
    EXPECT_FALSE(runSync(c->createProduct({}, {}, {}, std::nullopt, {}, QStringLiteral("Hook"), {})));
    // Still the one call from above: the refused product added none.
    EXPECT_EQ(calls("/morlan.WsProductsService/Create"), 1u);
}

// A product whose unit set the service holds with a precision no quantity
// carries (it stores any whole number): the arrival form opens at once,
// its placeholder with the places a quantity carries. Made that many zeros
// long, it took minutes.
TEST_F(StockListControllerTest, TheArrivalFormCapsAHugePrecisionFromTheService)
{
    // Written straight into the service's state, so the precision does not pass through any form
    // of the program on its way in.
    service.state().with<testservice::ProductsState>([](testservice::ProductsState& s) {
        morlan::WsProduct p;
        p.set_id("p1");
        p.set_workspaceid("ws-1");
        p.set_name("Bolt");
        p.set_isactive(true);
        p.mutable_units()->mutable_base()->set_name("pcs");
        p.mutable_units()->mutable_base()->set_tobase("1");
        p.mutable_units()->set_precision(2000000000);
        s.products["p1"] = p;
    });
    auto* c = new WsStockListController(services);
    auto screen = std::make_unique<WsStockListScreen>(c);
    screen->show();
    runSync(c->loadTree());
    runSync(c->selectNode(c->tree()->findNodeById(a)));

    auto flow = screen->addProduct();
    auto* search = morlan::test::shownDialog<PagedPickerDialog>();
    ASSERT_TRUE(search);
    // The search loads its first page by itself; a row can be tapped only after that load has
    // ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->loadedOnce() && !search->loading(); }, kWaitMs));
    ASSERT_EQ(search->rowCount(), 1);
    search->tapRow(0);
    auto* arrival = morlan::test::shownDialog<AddProductToStockDialog>();
    ASSERT_TRUE(arrival);
    ASSERT_TRUE(arrival->product() && arrival->product()->units);
    // The product keeps the service's value. The limit applies to what the form writes out: "0."
    // and 18 zeros, not two billion.
    EXPECT_EQ(arrival->product()->units->precision, 2000000000);
    EXPECT_EQ(arrival->quantityEdit()->placeholderText(), QStringLiteral("0.") + QString(18, QLatin1Char('0')));
    arrival->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.isReady(); }, kWaitMs));
}

// The form of a product made on the way edits its manufacturer with the
// directory's card and its contact, branch and bank-account dialogs.
TEST_F(StockListControllerTest, TheFormsManufacturerCardReachesTheDirectorysDialogs)
{
    auto* c = new WsStockListController(services);
    auto screen = std::make_unique<WsStockListScreen>(c);
    screen->show();
    runSync(c->loadTree());
    runSync(c->selectNode(c->tree()->findNodeById(a)));
    auto flow = screen->addProduct();
    auto* search = morlan::test::shownDialog<PagedPickerDialog>();
    ASSERT_TRUE(search && search->addButton());
    search->addButton()->click();
    auto* form = morlan::test::shownDialog<ProductFormDialog>();
    ASSERT_TRUE(form);
    // The steps are shared with other tests of the product form. They leave the form open, so the
    // flow is ended separately below.
    expectManufacturerCardReachesTheDirectorysDialogs(service, form, mayWrite);
    // More than one dialog may have to be closed before the flow ends, so they are rejected until
    // it does.
    ASSERT_TRUE(morlan::test::rejectDialogsUntil([&] { return flow.isReady(); }));
}

// The journal opened from a row counts inventories from the balance of the
// stock it is opened for, whatever sum or other stock the panel shows.
TEST_F(StockListControllerTest, TheProductJournalGetsTheSelectedStocksOwnBalance)
{
    // Different amounts, so a journal balance of 0.1 can come neither from Shop (0.2) nor from the
    // sum (0.3).
    receive(a, "p1", "0.1");
    receive(b, "p1", "0.2");
    auto* c = new WsStockListController(services);
    auto screen = std::make_unique<WsStockListScreen>(c);
    screen->show();
    runSync(c->loadTree());
    // Opens the journal from the panel's first row, reads the balance it was given and closes it
    // again, so each case starts with no window open.
    const auto journalBalance = [&]() -> QString {
        GenericTableActiveCellEvent e;
        e.rowIndex = 0;
        e.field = QStringLiteral("name");
        // The row is built from what the panel shows, so with both stocks checked it carries 0.3,
        // the number that must not reach the journal.
        e.row = WsStockListScreen::productRows(c->products(), {}, QString()).first();
        auto flow = screen->openJournalFor(e);
        auto* window = morlan::test::shownDialog<ProductJournalWindow>();
        // Returns a text instead of asserting: a fatal assertion returns nothing and cannot stand
        // in a lambda that returns a string. The comparison by the caller then fails with this
        // text.
        if (!window)
            return QStringLiteral("no window");
        EXPECT_EQ(window->args().stockId.value_or(QString()), a);
        const QString balance = window->args().stockBalance.value_or(QStringLiteral("none"));
        window->reject();
        EXPECT_TRUE(QTest::qWaitFor([&] { return flow.isReady(); }, kWaitMs));
        return balance;
    };
    const struct {
        const char* what;
        QStringList check;
        const char* panel;
        // False where the panel shows Main alone, since its balance is then already at hand. In
        // the other cases one request fetches it.
        bool read; // the balance is read from the service
    } cases[] = {
        {"the selected stock alone", {}, "0.1", false},
        {"the selected stock checked", {a}, "0.1", false},
        {"another stock checked", {b}, "0.2", true},
        {"both checked: the panel shows the sum", {a, b}, "0.3", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Clears the checks of the case before, which the toggles below would otherwise flip.
        c->selectRoot();
        runSync(c->selectNode(c->tree()->findNodeById(a)));
        for (const QString& id : k.check)
            runSync(c->toggleCheck(c->tree()->findNodeById(id)));
        // Confirms the starting point: the panel shows the number the case is about before the
        // journal is opened.
        EXPECT_EQ(shown(*c, "p1"), QLatin1String(k.panel));
        // After the selection and the checks, which load balances too, so the count holds the
        // journal's own read and nothing else.
        service.recorder().clear();
        EXPECT_EQ(journalBalance(), QStringLiteral("0.1"));
        EXPECT_EQ(calls("/morlan.WsStocksService/GetStockBalances"), k.read ? 1u : 0u);
    }
}

// The steps are in a shared template. It gets the controller's type and the services rather than a
// finished controller, because the controller's lifetime is what it tests.
TEST_F(StockListControllerTest, AnOrgLookupStopsWhenTheControllerIsGone)
{
    expectOrgLookupStopsWithItsController<WsStockListController>(service, services);
}
