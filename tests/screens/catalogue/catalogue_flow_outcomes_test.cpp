// What the catalogue's, the directory's and the journal's operations say
// when their page or dialog was left while their main call was out, against
// the local test service: the page only left; left while the user connects
// another workspace; or the user signs out and another account signs in on
// the same client.
#include "../two_accounts_fixture.h"
#include "pieces_unit.h"
#include "support/wait.h"

#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/without_result.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/stocks/ws_stocks_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/journal/ws_journal_list_controller.h"
#include "screens/shared/catalogue/product_analogs_dialog.h"
#include "screens/shared/directory/org_contacts_dialog.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/shared/directory/org_list_screen.h"

#include "orgs_state.h"
#include "stocks_state.h"

#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

using morlan::test::kWaitMs;
using morlan::test::runSync;

namespace {

// An operation started on its page (the page, or the widget a dialog sits
// on, owning what the page owns), and the operation.
struct StartedOperation {
    // Resetting this deletes the page and what it owns while the operation below stays alive,
    // which is how the test leaves a page in the middle of a call.
    std::unique_ptr<QObject> page;
    // A QCoro task starts running as soon as it is created, so by the time this struct is returned
    // the operation has run to its first wait.
    QCoro::Task<void> operation;
};

// North holds a stock with a product; the directory holds a manufacturer.
class CatalogueFlowOutcomesTest : public TwoAccountsFixture {
protected:
    void SetUp() override
    {
        // Must come first: the clients, tokens, service and workspace ids used below belong to the
        // base fixture.
        TwoAccountsFixture::SetUp();
        products = std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        stocks = std::make_shared<WsStocksUseCases>(std::make_shared<WsStocksRepositoryImpl>(authorized, tokens));
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        // Written straight into the service's state, without a request. The id "p1" is the one the
        // journal operation below books against.
        service.state().with<testservice::StocksState>([&](testservice::StocksState &s) {
            testservice::StockProduct p;
            p.id = "p1";
            p.name = "Bolt";
            p.article = "B-1";
            s.workspaces[north].products.push_back(p);
        });
        runSync(stocks->createStock(QStringLiteral("7700000002"), QStringLiteral("Shop"), QString(), false));
        // The id is read back from the list; with no stock there, value(0) gives a default item
        // and the id stays empty instead of crashing.
        shop = runSync(stocks->listTopLevelStocks()).value(0).id;
        // Keyed by INN. The number must match the one in maker(), so that saving the manufacturer
        // and adding its e-mail find an entry to work on.
        service.state().with<testservice::OrgsState>([](testservice::OrgsState &o) {
            morlan::Org maker;
            maker.set_inn("7701234567");
            maker.set_ogrn("1027700000001");
            maker.set_fullname("Acme Tools");
            o.directory["7701234567"] = maker;
        });
    }

    // A product of North.
    Product product(const char *name)
    {
        // Goes through the use cases and not through a controller, so preparing a product adds no
        // message to those the test compares. The call returns an id, hence the second request for
        // the whole product.
        const QString id = runSync(products->createProduct(QString(), QString(), QString(), std::nullopt, QString(),
                                                           QString::fromLatin1(name), pieces()));
        return runSync(products->getProduct(id));
    }
    // The page becomes the controller's owner, so resetting the page deletes the controller too.
    // The services not set here stay empty: an operation that needs units or the workspace's
    // organizations must have them filled in first.
    ProductListController *productList(QObject *page) const
    {
        ProductListServices s;
        s.products = products;
        s.orgs = orgs;
        s.mayWrite = [] { return true; };
        return new ProductListController(s, page);
    }
    // Same INN and OGRN as the entry seeded in SetUp, but a different full name, so the first save
    // carries a real change.
    static Org maker()
    {
        Org o;
        o.inn = QStringLiteral("7701234567");
        o.ogrn = QStringLiteral("1027700000001");
        o.fullName = QStringLiteral("Acme Tools Ltd");
        return o;
    }

    std::shared_ptr<ProductsUseCases> products;
    std::shared_ptr<WsStocksUseCases> stocks;
    std::shared_ptr<OrgsUseCases> orgs;
    QString shop;
    // Makes notes and addresses unique. All runs share one service, so what an earlier run stored
    // is still there: with three situations the journal takes 1 to 3 and the e-mails go on from
    // sales4.
    int added = 0;
};

} // namespace

// Each operation, its page left while its main call is out:
// - only the page left: its outcome is said to Ann as it is (a reversal
//   says nothing of its own, and goes on to the service);
// - left while Ann connects South: the outcome is said to Ann, naming North
//   where it concerns North (a manufacturer and its e-mails are the
//   directory's, of no workspace; a stop's text names North already), and
//   nothing is sent to South;
// - Ann signs out and Bob signs in: nothing reaches Bob.
TEST_F(CatalogueFlowOutcomesTest, AnOperationsOutcomeReachesItsOwnUserNamingItsWorkspace)
{
    // Says "not sent again" because the held call had already gone out once. The reversal is
    // stopped before its first sending and therefore expects a different text.
    const QString refusedInNorth =
        QStringLiteral("In the workspace “North”: The request was not sent again: the workspace it was made in has "
                       "been left.");
    using Start = std::function<StartedOperation()>;
    const struct {
        const char *name;
        // Must not be a call that start makes while preparing: the hold is armed before start
        // runs, and a preparing runSync would then wait on a gate nobody opens.
        const char *held;
        // Called anew for each situation, since a run uses up both its page and its task.
        Start start;
        // Compared whole, order and repeats included; an empty list means that nothing may be
        // shown. The change of account has no column, as its expected list is always empty.
        QStringList pageLeft;
        QStringList otherWorkspace;
        // Sent after the held call while the flow's workspace holds, never
        // after it.
        const char *then = nullptr;
    } operations[] = {
        {"a product created", "/morlan.WsProductsService/Create",
         [this] {
             auto page = std::make_unique<QObject>();
             ProductListController *c = productList(page.get());
             // The raw pointer stays good after the move: the unique_ptr changes hands, the page
             // and its controller stay where they are.
             return StartedOperation{std::move(page),
                                     withoutResult(c->createProduct(QStringLiteral("Washer"), QString(), QString(),
                                                                    QString(), QString(), std::nullopt, pieces()))};
         },
         {QStringLiteral("Product created")}, {refusedInNorth}},
        {"a product deactivated", "/morlan.WsProductsService/SetActive",
         [this] {
             // Made before the operation starts; it sends Create, which this row does not hold.
             const Product nut = product("Nut");
             auto page = std::make_unique<QObject>();
             ProductListController *c = productList(page.get());
             return StartedOperation{std::move(page), withoutResult(c->deactivateProduct(nut))};
         },
         {QStringLiteral("Products deactivated")}, {refusedInNorth}},
        {"a product deleted", "/morlan.WsProductsService/Delete",
         [this] {
             const Product nut = product("Nut");
             auto page = std::make_unique<QObject>();
             ProductListController *c = productList(page.get());
             return StartedOperation{std::move(page), withoutResult(c->deleteProduct(nut))};
         },
         {QStringLiteral("Products deleted")}, {refusedInNorth}},
        {"a manufacturer saved from the product form", "/morlan.OrgsService/Update",
         [this] {
             auto page = std::make_unique<QObject>();
             ProductListController *c = productList(page.get());
             return StartedOperation{std::move(page), withoutResult(c->updateOrg(maker()))};
         },
         {QStringLiteral("Organization saved")}, {QStringLiteral("Organization saved")}},
        {"an analogue added", "/morlan.WsProductsService/CreateAnalog",
         [this] {
             // Both products are new in every run, so the pair never meets an analogue stored by
             // an earlier one.
             const Product bolt = product("Bolt");
             const Product nut = product("Nut");
             auto host = std::make_unique<QWidget>();
             // An empty page stands in for the product search. The inner lambda captures nothing,
             // so its coroutine does not depend on the temporary lambda it was called from.
             const ProductAnalogsDialog::FetchPage noPage = [](int, int, std::optional<QString>) {
                 return []() -> QCoro::Task<PaginatedProducts> { co_return PaginatedProducts{}; }();
             };
             auto *dialog = new ProductAnalogsDialog(host.get(), bolt, noPage, products, [] { return true; });
             // The dialog's own loading has to end first, so that the added analogue is what is
             // out when the host goes. EXPECT and not ASSERT, because ASSERT returns without a
             // value and this lambda must return one.
             EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->loading(); }, kWaitMs));
             return StartedOperation{std::move(host), withoutResult(dialog->createAnalog(
                                                          nut, QStringLiteral("2"), false, QString()))};
         },
         {QStringLiteral("Analogue added")}, {refusedInNorth}},
        {"a journal entry reversed", "/morlan.UserService/GetCurrentUser",
         [this] {
             const QString note = QStringLiteral("arrival %1").arg(++added);
             runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("5"), shop,
                                                QString::fromStdString(userId), note));
             QString entry;
             // The entry is recognised by its unique note; if none matches, the id stays empty and
             // the check below reports it.
             for (const StockJournalFull &e : runSync(stocks->listJournalFull(1)).items)
                 entry = e.note == note ? e.id : entry;
             EXPECT_FALSE(entry.isEmpty());
             WsJournalListServices s;
             s.stocks = stocks;
             // The reversal asks for the current user before it sends anything. That earlier call
             // is the one held, so the reversal itself still lies ahead when the page goes.
             s.users = user;
             s.mayManage = [] { return true; };
             auto *c = new WsJournalListController(s);
             // Here the controller is itself the page. Braced initialisers run left to right, so
             // it has its owner before stornoEntry is called.
             return StartedOperation{std::unique_ptr<QObject>(c),
                                     withoutResult(c->stornoEntry(entry, std::nullopt, std::nullopt))};
         },
         {},
         {QStringLiteral("The operation was not sent: the workspace “North” was left before it went out.")},
         "/morlan.WsStocksService/StornoJournalEntry"},
        {"a manufacturer's e-mail added", "/morlan.OrgsService/CreateEmail",
         [this] {
             auto host = std::make_unique<QWidget>();
             auto *directory = new OrgListController(orgs, host.get());
             Org acme = maker();
             // The callbacks come from a static function over the directory's controller, so no
             // list screen is needed. Dialog and controller both sit on the host and go with it.
             auto *dialog = new OrgContactsDialog(
                 host.get(), OrgContactsDialog::Kind::emails, acme,
                 OrgListScreen::contactCallbacks(directory, OrgContactsDialog::Kind::emails));
             EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, kWaitMs));
             // Runs whose call succeeds leave their address with the manufacturer, so a repeated
             // one could be taken for a duplicate.
             const QString address = QStringLiteral("sales%1@acme.test").arg(++added);
             return StartedOperation{std::move(host), withoutResult(dialog->addValue(address))};
         },
         {QStringLiteral("E-mail address added")}, {QStringLiteral("E-mail address added")}},
    };
    for (const auto &o : operations) {
        for (const auto &s : situations) {
            SCOPED_TRACE(std::string(o.name) + ", " + s.name);
            // The run before may have ended in South or with Bob signed in; this must come before
            // the count and the clearing, so that its own traffic and messages stay out of them.
            annInNorth();
            // The recorder keeps counting over all runs, so the check below works on the
            // difference.
            const std::size_t sentBefore = o.then ? service.recorder().count(o.then) : 0;
            sink.shown.clear();
            // Armed before the start, because the operation may send its call before start
            // returns.
            const auto gate = service.faults().holdNext(o.held);
            StartedOperation started = o.start();
            // Going on before the call has reached the gate would test a page left too early. On
            // failure the messages shown so far are printed, as the operation may have ended with
            // one.
            ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs))
                << (sink.errors + sink.infos).join(u'|').toStdString();
            // The order matters: the page goes, then the user moves on, and only then does the
            // gate open. Opened earlier, the answer could arrive while Ann is still in North and
            // the other situations would not be tested.
            started.page.reset();
            moveOn(s.then);
            gate->open();
            // Runs the operation to its end, so its messages have been shown before they are
            // compared.
            runSync(std::move(started.operation));

            const QStringList expected = s.then == Then::pageLeft         ? o.pageLeft
                                         : s.then == Then::otherWorkspace ? o.otherWorkspace
                                                                          : QStringList();
            EXPECT_EQ(shownTexts(), expected);
            if (o.then) {
                // For example, once the run with only the page left has sent one reversal, the
                // next run starts from sentBefore 1 and expects 1 - 1 = 0.
                EXPECT_EQ(service.recorder().count(o.then) - sentBefore, s.then == Then::pageLeft ? 1u : 0u);
            }
            // Checked after Ann's operation has ended: its late result must not have replaced the
            // account signed in since.
            if (s.then == Then::otherAccount) {
                EXPECT_EQ(AuthService::instance().userName(), QStringLiteral("Bob"));
            }
        }
    }
}
