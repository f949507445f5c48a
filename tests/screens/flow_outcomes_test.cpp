// What the flows that end with a message say, against the local test
// service, when their page is left while their main call is out: the page
// only left; left while the user connects another workspace; or the user
// signs out and another account signs in on the same client. What is shown,
// to whom, naming which workspace, and which documents stay at the service.
#include "two_accounts_fixture.h"
#include "support/wait.h"

#include "app/session/flow_binding.h"
#include "core/csv/csv_header_controller.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/without_result.h"
#include "data/documents/documents_repository_impl.h"
#include "data/issues/issues_repository_impl.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/stocks/ws_stocks_repository_impl.h"
#include "data/supply_plans/ws_supply_plans_repository_impl.h"
#include "domain/documents/documents_use_cases.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "domain/supply_plans/ws_supply_plans_use_cases.h"
#include "app/forms/form_text_controller.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/profile/profile_controller.h"
#include "screens/stocks/ws_stock_list_controller.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"
#include "screens/support/issue_card_controller.h"

#include "documents_state.h"
#include "issues_state.h"
#include "products_state.h"
#include "stocks_state.h"
#include "ws_scope.h"

#include <QTest>

#include <functional>
#include <memory>

using morlan::test::kWaitMs;
using morlan::test::runSync;

namespace {

// A flow started on its page: the page (its controller), and the flow.
struct StartedFlow {
    std::unique_ptr<QObject> page;
    QCoro::Task<void> flow;
};

// North holds a product, two stocks and an issue of Ann's.
class FlowOutcomesTest : public TwoAccountsFixture {
protected:
    void SetUp() override
    {
        TwoAccountsFixture::SetUp();
        documents = std::make_shared<DocumentsUseCases>(std::make_shared<DocumentsRepositoryImpl>(authorized, tokens));
        stocks = std::make_shared<WsStocksUseCases>(std::make_shared<WsStocksRepositoryImpl>(authorized, tokens));
        supplyPlans =
            std::make_shared<WsSupplyPlansUseCases>(std::make_shared<WsSupplyPlansRepositoryImpl>(authorized, tokens));
        products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        issues = std::make_shared<IssuesUseCases>(std::make_shared<IssuesRepositoryImpl>(authorized, tokens));
        service.state().with<testservice::StocksState>([&](testservice::StocksState &s) {
            testservice::StockProduct p;
            p.id = "p1";
            p.name = "Bolt";
            p.article = "B-1";
            s.workspaces[north].products.push_back(p);
        });
        runSync(stocks->createStock(QStringLiteral("7700000002"), QStringLiteral("Factory"), QString(), true));
        runSync(stocks->createStock(QStringLiteral("7700000002"), QStringLiteral("Shop"), QString(), false));
        for (const Stock &s : runSync(stocks->listTopLevelStocks()))
            (s.name == QLatin1String("Factory") ? factory : shop) = s.id;
        const QByteArray log("PK\x05\x06", 4);
        issueId = runSync(issues->create(log + QByteArray(18, '\0'), QStringLiteral("Bolts are off."),
                                         QStringLiteral("logs.zip"), {}, QStringLiteral("Balance"), std::nullopt))
                      .id;
    }

    // A document of the flow, uploaded in North.
    QString uploadDocument()
    {
        return runSync(documents->upload(QByteArray("waybill"), std::nullopt, std::nullopt,
                                         QStringLiteral("waybill.pdf"), std::nullopt))
            .id;
    }
    // The documents the service holds in a workspace that are linked to
    // nothing.
    int unlinkedDocumentsIn(const std::string &workspace)
    {
        return service.state().with<testservice::DocumentsState>([&](testservice::DocumentsState &state) {
            int n = 0;
            for (const auto &d : state.byWorkspace[workspace])
                n += d.links.empty() ? 1 : 0;
            return n;
        });
    }

    static QByteArray stockFile()
    {
        return CsvHeaderController::stockAndPlanColumns().localizedHeaders().join(QLatin1Char(';')).toUtf8()
               + "\nBolt;;;B-1;;;;4;\n";
    }
    WsStockListServices stockServices() const
    {
        WsStockListServices s;
        s.stocks = stocks;
        s.users = user;
        s.products = products;
        s.orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        s.documents = documents;
        s.mayWrite = [] { return true; };
        return s;
    }
    ProductListServices productServices() const
    {
        ProductListServices s;
        s.products = products;
        s.mayWrite = [] { return true; };
        return s;
    }

    std::shared_ptr<DocumentsUseCases> documents;
    std::shared_ptr<WsStocksUseCases> stocks;
    std::shared_ptr<WsSupplyPlansUseCases> supplyPlans;
    std::shared_ptr<ProductsUseCases> products;
    std::shared_ptr<IssuesUseCases> issues;
    QString factory, shop, issueId;
};

} // namespace

// Each flow that ends with a message, its page left while its main call is
// out:
// - only the page left: the outcome is said to Ann as it is;
// - left while Ann connects South: the outcome is said to Ann, naming North
//   where it concerns North (the text of a stop names it already; a
//   comment or a profile concerns no workspace); documents of an upload
//   North refused after the switch stay there, unlinked, and she is told
//   where;
// - Ann signs out and Bob signs in: nothing reaches Bob, not even on the
//   sign-in page in between; the support log keeps it.
TEST_F(FlowOutcomesTest, AFlowsOutcomeReachesItsOwnUserNamingItsWorkspace)
{
    const QString refusedInNorth =
        QStringLiteral("In the workspace “North”: The request was not sent again: the workspace it was made in has "
                       "been left.");
    const QString documentLeftInNorth = QStringLiteral(
        "Documents attached for the import stayed unlinked in “North”: 1. The workspace was left before they were "
        "deleted.");
    using Start = std::function<StartedFlow(QString document)>;
    const struct {
        const char *name;
        const char *held;
        bool withDocument;
        Start start;
        QStringList pageLeft;
        QStringList otherWorkspace;
    } flows[] = {
        {"a stock inventory from a file", "/morlan.WsStocksService/InventoryCSV", true,
         [this](QString document) {
             auto *c = new WsStockListController(stockServices());
             return StartedFlow{std::unique_ptr<QObject>(c),
                                withoutResult(c->uploadCsv(stockFile(), {document}, shop, true,
                                                           FlowBinding::current()))};
         },
         {QStringLiteral("CSV inventory done (1)")}, {refusedInNorth, documentLeftInNorth}},
        {"a stock arrival from a file", "/morlan.WsStocksService/AddProductCSV", true,
         [this](QString document) {
             auto *c = new WsStockListController(stockServices());
             return StartedFlow{std::unique_ptr<QObject>(c),
                                withoutResult(c->uploadCsv(stockFile(), {document}, shop, false,
                                                           FlowBinding::current()))};
         },
         {QStringLiteral("CSV addition done (1)")}, {refusedInNorth, documentLeftInNorth}},
        {"supply plan positions from a file", "/morlan.WsSupplyPlansService/CreateCSV", true,
         [this](QString document) {
             SupplyPlanListServices s;
             s.supplyPlans = supplyPlans;
             s.stocks = stocks;
             s.documents = documents;
             s.mayWrite = [] { return true; };
             auto *c = new WsSupplyPlanListController(s);
             return StartedFlow{std::unique_ptr<QObject>(c),
                                withoutResult(c->importCsv(stockFile(), {document}, factory, shop))};
         },
         {QStringLiteral("CSV import done (1)")}, {refusedInNorth, documentLeftInNorth}},
        {"a support comment with a file", "/morlan.IssuesService/CreateIssueComment", false,
         [this](QString) {
             IssueCardServices s;
             s.useCases = [issues = issues] { return issues; };
             auto *c = new IssueCardController(std::nullopt, issueId, std::nullopt, s);
             const QList<IssueAttachment> files{{QStringLiteral("photo.png"), QByteArray("png")}};
             return StartedFlow{std::unique_ptr<QObject>(c),
                                withoutResult(c->sendComment(QStringLiteral("See the photo"), files))};
         },
         {QStringLiteral("Comment sent.")}, {QStringLiteral("Comment sent.")}},
        {"a product import", "/morlan.WsProductsService/CreateCSV", false,
         [this](QString) {
             auto *c = new ProductListController(productServices());
             const QByteArray file = "name,full_name,model,article,description,inn_manufacturer,unit\nBolt,,,,,,pcs\n";
             const CsvImportResult csv = CsvHeaderController::productColumns().normalizeImportForUpload(file);
             return StartedFlow{std::unique_ptr<QObject>(c),
                                withoutResult(c->importProductsFromFile(csv.bytes, csv.headerLine))};
         },
         {QStringLiteral("Products imported (1)")},
         {QStringLiteral("The import stopped when the workspace was left: 0 rows stored in “North”; the rows from "
                         "line 2 on were not sent.")}},
        {"a bulk delete of products", "/morlan.WsProductsService/DeleteBatch", false,
         [this](QString) {
             service.state().with<testservice::ProductsState>([&](testservice::ProductsState &s) {
                 morlan::WsProduct &p = s.products["prod-bulk"];
                 p.set_id("prod-bulk");
                 p.set_name("Washer");
                 p.set_workspaceid(north);
             });
             auto *c = new ProductListController(productServices());
             runSync(c->reload());
             c->setSelected(QStringLiteral("prod-bulk"), true);
             return StartedFlow{std::unique_ptr<QObject>(c), c->deleteSelectedProducts()};
         },
         {QStringLiteral("Products deleted (1)")}, {refusedInNorth}},
        {"the profile's name saved", "/morlan.UserService/UpdateName", false,
         [this](QString) {
             auto *c = new ProfileController(auth, user);
             c->nameController->setText(QStringLiteral("Ann Lee"));
             return StartedFlow{std::unique_ptr<QObject>(c), withoutResult(c->saveProfileAndCloseDialogOnResult())};
         },
         {QStringLiteral("Changes saved.")}, {QStringLiteral("Changes saved.")}},
    };
    for (const auto &f : flows) {
        for (const auto &s : situations) {
            SCOPED_TRACE(std::string(f.name) + ", " + s.name);
            annInNorth();
            const int unlinkedBefore = unlinkedDocumentsIn(north);
            const QString document = f.withDocument ? uploadDocument() : QString();
            sink.shown.clear();
            const auto gate = service.faults().holdNext(f.held);
            StartedFlow started = f.start(document);
            ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs))
                << (sink.errors + sink.infos).join(u'|').toStdString() << [&] {
                       std::string m;
                       for (const auto &c : service.recorder().calls())
                           m += c.method + " ";
                       return m;
                   }();
            started.page.reset();
            moveOn(s.then);
            gate->open();
            runSync(std::move(started.flow));

            const QStringList expected = s.then == Then::pageLeft         ? f.pageLeft
                                         : s.then == Then::otherWorkspace ? f.otherWorkspace
                                                                          : QStringList();
            EXPECT_EQ(shownTexts(), expected);
            // A document of a file North refused after the switch stays
            // there, unlinked (Ann told where, above); one of a file stored
            // is linked to its operation. Ann's session ended with her
            // sign-out, her workspace's did not: the file went in. Nothing
            // reaches Bob's workspace, and he stays who he is.
            const int left = f.withDocument && s.then == Then::otherWorkspace ? 1 : 0;
            EXPECT_EQ(unlinkedDocumentsIn(north) - unlinkedBefore, left);
            EXPECT_EQ(unlinkedDocumentsIn(bobs), 0);
            if (s.then == Then::otherAccount) {
                EXPECT_EQ(AuthService::instance().userName(), QStringLiteral("Bob"));
            }
        }
    }
}
