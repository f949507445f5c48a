// The lists' bulk actions take the rows the list shows and the user ticked,
// and only those, on every list with ticks, each list longer than a page:
// with three rows ticked and one of them unticked again, a search that
// hides the third leaves one row to act on. The toolbar counts it
// (bulkCount, which the confirmations name too), and the action sends it
// and neither the row the search hides nor the unticked one, whether the
// service searches (a new page) or the list filters its loaded rows. A
// ticked row past the first page that another client deletes is, after the
// list's refresh of its first page, neither counted nor sent; one deleted
// after the list last looked is sent, and the delete that meets it gone
// says the rows are deleted, with no error. The stocks and the supply
// plans keep their ticks in their own controllers: a load there starts
// with no row ticked, and their tables show no tick of a row gone since.
#include "lists_fixture.h"

#include "app/session/avatar_cache.h"
#include "data/admin/root_repository_impl.h"
#include "data/billing/billing_repository_impl.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/stocks/ws_stocks_repository_impl.h"
#include "data/supply_plans/ws_supply_plans_repository_impl.h"
#include "data/system/info_repository_impl.h"
#include "data/units/units_repository_impl.h"
#include "data/units/ws_units_repository_impl.h"
#include "data/workspaces/workspace_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/admin/root_use_cases.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "domain/supply_plans/ws_supply_plans_use_cases.h"
#include "domain/system/info_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "domain/units/ws_units_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/billing/tariff_list_controller.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/catalogue/unit_list_controller.h"
#include "screens/journal/ws_journal_list_controller.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/notifications/broadcast_template_list_controller.h"
#include "screens/notifications/notifications_list_controller.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/stocks/ws_stock_list_controller.h"
#include "screens/stocks/ws_stock_list_screen.h"
#include "screens/supply_plans/supply_plan_positions_panel.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"
#include "screens/supply_plans/ws_supply_plan_list_screen.h"
#include "screens/support/issue_list_controller.h"
#include "screens/users/member_list_controller.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "screens/ws_directory/ws_org_list_controller.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "screens/ws_directory/ws_write_rights.h"
#include "ui/kit/list/list_bulk_texts.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_model.h"

#include "support/wait.h"

#include "billing_state.h"
#include "issues_state.h"
#include "stocks_state.h"
#include "workspace_state.h"
#include "ws_scope.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

using morlan::test::runSync;

namespace {

// One list through the face its toolbar and table see, with its bulk action.
class BulkHandle
{
public:
    virtual ~BulkHandle() = default;
    virtual ListTableController& list() = 0;
    // The first page under `search`.
    virtual QCoro::Task<void> load(QString search) = 0;
    // Every page without a search.
    virtual QCoro::Task<void> loadAll() = 0;
    // The next page.
    virtual QCoro::Task<void> more() = 0;
    // What the list's refresh runs.
    virtual QCoro::Task<void> refresh() = 0;
    virtual QCoro::Task<void> bulk() = 0;
    // The id of the loaded row named `name`, as the table carries it.
    virtual QString idOf(const QString& name) const = 0;
    virtual QStringList loadedNames() const = 0;
};

template <typename Controller>
class ControllerBulkHandle : public BulkHandle
{
public:
    using Row = typename Controller::RowType;

    ControllerBulkHandle(std::unique_ptr<Controller> controller, std::function<QString(const Row&)> nameOf,
                         std::function<QCoro::Task<void>(Controller&)> bulk,
                         std::function<QCoro::Task<void>(Controller&)> refresh)
        : _c(std::move(controller)), _nameOf(std::move(nameOf)), _bulk(std::move(bulk)), _refresh(std::move(refresh))
    {
    }

    ListTableController& list() override { return *_c; }

    QCoro::Task<void> load(QString search) override
    {
        _c->resetSearchState(search);
        auto page = _c->fetchPage(true);
        co_await std::move(page);
    }

    QCoro::Task<void> loadAll() override
    {
        co_await load(QString());
        while (_c->hasMorePages()) {
            auto page = _c->fetchPage(false);
            co_await std::move(page);
        }
    }

    QCoro::Task<void> more() override
    {
        auto page = _c->fetchPage(false);
        co_await std::move(page);
    }

    QCoro::Task<void> bulk() override { return _bulk(*_c); }

    // By default the table's refresh: the first page again, in place of the
    // rows once it comes.
    QCoro::Task<void> refresh() override
    {
        if (_refresh) {
            co_await _refresh(*_c);
            co_return;
        }
        auto page = _c->fetchPage(true);
        co_await std::move(page);
    }

    // Among the rows the list shows.
    QString idOf(const QString& name) const override
    {
        for (const Row& row : _c->shownRows()) {
            if (_nameOf(row) == name) {
                return listIdText(_c->idOf(row));
            }
        }
        return {};
    }

    QStringList loadedNames() const override
    {
        QStringList names;
        for (const Row& row : _c->rows()) {
            names << _nameOf(row);
        }
        return names;
    }

private:
    std::unique_ptr<Controller> _c;
    std::function<QString(const Row&)> _nameOf;
    std::function<QCoro::Task<void>(Controller&)> _bulk;
    std::function<QCoro::Task<void>(Controller&)> _refresh;
};

class ListBulkTest;

struct ListBulkCase
{
    const char* name;
    // The call the bulk action makes with one row; none: the action sends
    // no ids (the workspaces' refresh of the selection).
    const char* bulkMethod;
    // Adds rows of these names on the service.
    std::function<void(ListBulkTest&, const QStringList&)> seed;
    std::function<std::unique_ptr<BulkHandle>(ListBulkTest&)> open;
    // Another client deletes the row with this id (as the table carries it).
    std::function<void(ListBulkTest&, const QString&)> removeElsewhere;
    // A refresh keeps a tick on a row past its first page (the support
    // requests keep only the ticks of the rows their reload brought back).
    bool keepsTicksPastTheFirstPage = true;
};

void PrintTo(const ListBulkCase& c, std::ostream* os)
{
    *os << c.name;
}

// The lists over the local test service, and what their tests seed.
class ListTicksFixture : public ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        WsWriteRights::overrideForTests() = [] { return true; };
    }
    void TearDown() override
    {
        WsWriteRights::overrideForTests() = {};
        ListsFixture::TearDown();
    }

public:
    using ListsFixture::base;

    // The workspace pair is scoped to "ws-1", where the stocks live.
    void scopeWorkspace()
    {
        if (!scoped) {
            scoped = true;
            wsTokens->save(TokenPair{QString::fromStdString(testservice::issueWorkspaceAccessToken(
                                         service.state(), userId, "ws-1")),
                                     QStringLiteral("ws-refresh")});
        }
    }
    std::shared_ptr<WsStocksUseCases> stocks()
    {
        scopeWorkspace();
        return make<WsStocksUseCases, WsStocksRepositoryImpl>(authorized, tokens);
    }
    // Products of the workspace with these names, straight into the service;
    // their ids are "p-" and the name.
    void addStockProducts(const QStringList& names)
    {
        service.state().with<testservice::StocksState>([&](testservice::StocksState& s) {
            for (const QString& n : names) {
                testservice::StockProduct p;
                p.id = "p-" + n.toStdString();
                p.name = n.toStdString();
                p.manufacturerInn = "7700000001";
                p.manufacturerName = "Maker";
                s.workspaces["ws-1"].products.push_back(p);
            }
        });
    }
    QString createStock(const QString& name, bool provider = false)
    {
        auto cases = stocks();
        runSync(cases->createStock(QStringLiteral("7700000002"), name, QString(), provider));
        for (const Stock& st : runSync(cases->listTopLevelStocks())) {
            if (st.name == name) {
                return st.id;
            }
        }
        ADD_FAILURE() << "no stock " << name.toStdString();
        return {};
    }
    // An arrival of `qty` of the product on the stock.
    void receive(const QString& stock, const QString& name, const char* qty)
    {
        runSync(stocks()->createJournalEntry(QStringLiteral("p-") + name, QString::fromLatin1(qty), stock,
                                             QString::fromStdString(userId)));
    }
    // The test service holds no more balance of the product on the stock:
    // its journal lines there are gone (another client's doing).
    void dropBalance(const QString& stock, const QString& name)
    {
        service.state().with<testservice::StocksState>([&](testservice::StocksState& s) {
            auto& journal = s.workspaces["ws-1"].journal;
            std::erase_if(journal, [&](const testservice::JournalEntry& e) {
                return e.productId == "p-" + name.toStdString()
                       && (e.dt == stock.toStdString() || e.kt == stock.toStdString());
            });
        });
    }

    QString nextInn() { return QStringLiteral("78000%1").arg(++inns, 5, 10, QLatin1Char('0')); }

    bool scoped = false;
    int inns = 0;
};

class ListBulkTest : public ListTicksFixture, public ::testing::WithParamInterface<ListBulkCase>
{
protected:
    // Seeds `names` amid a page's worth of other rows on either side, so
    // that they lie past the first page (20 rows on every list) whether the
    // list is in the order rows were made or by name, either way round.
    void seedPastTheFirstPage(const QStringList& names)
    {
        QStringList all;
        for (int i = 1; i <= 21; ++i) {
            all << QStringLiteral("Aaa %1").arg(i, 2, 10, QLatin1Char('0'));
        }
        all << names;
        for (int i = 1; i <= 21; ++i) {
            all << QStringLiteral("Zzz %1").arg(i, 2, 10, QLatin1Char('0'));
        }
        GetParam().seed(*this, all);
    }
    // Opens the list over every page with "Alpha kept" and "Alpha gone",
    // past its first page, ticked.
    void tickTwoPastTheFirstPage(std::unique_ptr<BulkHandle>& list, QString& keptId, QString& goneId)
    {
        const QString kept = QStringLiteral("Alpha kept");
        const QString gone = QStringLiteral("Alpha gone");
        seedPastTheFirstPage({kept, gone});
        list = GetParam().open(*this);
        runSync(list->loadAll());
        keptId = list->idOf(kept);
        goneId = list->idOf(gone);
        ASSERT_FALSE(keptId.isEmpty() || goneId.isEmpty()) << list->loadedNames().join(u'|').toStdString();
        list->list().setRowSelected(keptId, true);
        list->list().setRowSelected(goneId, true);
        ASSERT_EQ(list->list().bulkCount(), 2);
    }
    // Whether the list's bulk action deletes rows.
    static bool deletes()
    {
        const char* method = GetParam().bulkMethod;
        return method && (std::string(method).find("Delete") != std::string::npos
                          || std::string(method).find("Purge") != std::string::npos);
    }

    // Runs the list's bulk action; the request its call sent, as text
    // (empty, with a failure, when it sent none). A list that sends one row
    // in a call of its own sends several in the batch of the same name.
    std::string bulkSent(BulkHandle& list)
    {
        service.recorder().clear();
        runSync(list.bulk());
        const std::string method = GetParam().bulkMethod;
        std::optional<testservice::RecordedCall> call = service.recorder().last(method);
        if (!call) {
            call = service.recorder().last(method + "Batch");
        }
        EXPECT_TRUE(call.has_value()) << "no " << method;
        return call ? call->request->ShortDebugString() : std::string();
    }
};

class ListTicksTest : public ListTicksFixture
{
};

template <typename Controller>
std::unique_ptr<BulkHandle> handle(Controller* controller,
                                   std::function<QString(const typename Controller::RowType&)> nameOf,
                                   std::function<QCoro::Task<void>(Controller&)> bulk,
                                   std::function<QCoro::Task<void>(Controller&)> refresh = {})
{
    return std::make_unique<ControllerBulkHandle<Controller>>(
        std::unique_ptr<Controller>(controller), std::move(nameOf), std::move(bulk), std::move(refresh));
}

UnitData pieceUnits()
{
    UnitData pieces;
    pieces.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    return pieces;
}

// The id of the request's first argument as the table carries it: a row of
// the administrative inbox is a notification and its recipient, and the
// request names the notification.
std::string sentId(const QString& id)
{
    return id.section(u'|', 0, 0).toStdString();
}

} // namespace

TEST_P(ListBulkTest, TheCountAndTheActionTakeTheTickedRowsTheListShows)
{
    const QString shown = QStringLiteral("Alpha red");
    const QString unticked = QStringLiteral("Alpha blue");
    const QString hidden = QStringLiteral("Beta");
    seedPastTheFirstPage({shown, unticked, hidden});
    std::unique_ptr<BulkHandle> list = GetParam().open(*this);
    runSync(list->loadAll());
    ASSERT_FALSE(list->list().hasMorePages());
    ASSERT_GT(list->list().totalPages, 1);
    const QString shownId = list->idOf(shown);
    const QString untickedId = list->idOf(unticked);
    const QString hiddenId = list->idOf(hidden);
    ASSERT_FALSE(shownId.isEmpty() || untickedId.isEmpty() || hiddenId.isEmpty())
        << list->loadedNames().join(u'|').toStdString();

    list->list().selectAllFiltered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->list().bulkCount() >= 3; }, morlan::test::kWaitMs));
    list->list().setRowSelected(untickedId, false);
    // A list that filters its loaded rows finds what it loads again.
    runSync(list->load(QStringLiteral("Alpha")));
    while (list->list().hasMorePages()) {
        runSync(list->more());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->list().isSelectionBeingChecked(); }, morlan::test::kWaitMs));
    ASSERT_FALSE(list->idOf(shown).isEmpty());
    EXPECT_TRUE(list->idOf(hidden).isEmpty()) << "the search shows the hidden row";
    EXPECT_EQ(list->list().bulkCount(), 1);

    if (!GetParam().bulkMethod) {
        return;
    }
    const std::string sent = bulkSent(*list);
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.find(sentId(shownId)), std::string::npos) << sent;
    EXPECT_EQ(sent.find(sentId(hiddenId)), std::string::npos) << "the row the search hides was sent: " << sent;
    EXPECT_EQ(sent.find(sentId(untickedId)), std::string::npos) << "the unticked row was sent: " << sent;
}

// Ticked on a later page, then deleted by another client, then the list
// refreshed (its first page again): once the list has checked its ticks
// with the service the row is gone from the ticks, the count and what the
// action sends, while the other ticked row stays ticked.
TEST_P(ListBulkTest, ARowDeletedElsewhereIsNeitherCountedNorSent)
{
    const QString kept = QStringLiteral("Alpha kept");
    const QString gone = QStringLiteral("Alpha gone");
    const QString other = QStringLiteral("Beta other");
    seedPastTheFirstPage({kept, gone, other});
    std::unique_ptr<BulkHandle> list = GetParam().open(*this);
    runSync(list->loadAll());
    const QString keptId = list->idOf(kept);
    const QString goneId = list->idOf(gone);
    ASSERT_FALSE(keptId.isEmpty() || goneId.isEmpty()) << list->loadedNames().join(u'|').toStdString();
    list->list().setRowSelected(keptId, true);
    list->list().setRowSelected(goneId, true);
    ASSERT_EQ(list->list().bulkCount(), 2);

    GetParam().removeElsewhere(*this, goneId);
    runSync(list->refresh());
    ASSERT_TRUE(list->list().hasMorePages());
    ASSERT_FALSE(list->loadedNames().contains(kept)) << "the ticked rows are on the first page";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->list().isSelectionBeingChecked(); }, morlan::test::kWaitMs));
    EXPECT_EQ(list->list().isRowSelected(keptId), GetParam().keepsTicksPastTheFirstPage);
    EXPECT_FALSE(list->list().isRowSelected(goneId));
    // A list that filters its loaded rows counts the ticks it shows: none
    // of this page; one that pages on the service counts the kept one.
    EXPECT_LE(list->list().bulkCount(), 1);
    EXPECT_TRUE(listSelectionCountText(list->list()).endsWith(QStringLiteral(" - %1").arg(list->list().bulkCount())))
        << listSelectionCountText(list->list()).toStdString();

    // Read on to the end of the list: the kept row is the one ticked.
    while (list->list().hasMorePages()) {
        runSync(list->more());
    }
    ASSERT_FALSE(list->loadedNames().contains(gone)) << list->loadedNames().join(u'|').toStdString();
    if (!GetParam().keepsTicksPastTheFirstPage) {
        list->list().setRowSelected(keptId, true);
    }
    EXPECT_EQ(list->list().bulkCount(), 1);
    EXPECT_TRUE(listSelectionCountText(list->list()).endsWith(QStringLiteral(" - 1")))
        << listSelectionCountText(list->list()).toStdString();
    if (!GetParam().bulkMethod) {
        return;
    }
    const std::string sent = bulkSent(*list);
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.find(sentId(keptId)), std::string::npos) << sent;
    EXPECT_EQ(sent.find(sentId(goneId)), std::string::npos) << "the deleted row was sent: " << sent;
}

// Ticked, then deleted by another client after the list last looked: the
// bulk delete sends it, the service answers that it does not have it, and
// the user reads that the rows are deleted: no error, no raw id, and a
// count, where the message gives one, of both rows.
TEST_P(ListBulkTest, ARowGoneBeforeTheDeleteCountsAsDeleted)
{
    if (!deletes()) {
        GTEST_SKIP() << "the bulk action deletes nothing";
    }
    std::unique_ptr<BulkHandle> list;
    QString keptId;
    QString goneId;
    ASSERT_NO_FATAL_FAILURE(tickTwoPastTheFirstPage(list, keptId, goneId));
    GetParam().removeElsewhere(*this, goneId);

    log.messages.clear();
    const std::string sent = bulkSent(*list);
    EXPECT_NE(sent.find(sentId(goneId)), std::string::npos) << sent;
    ASSERT_FALSE(log.messages.isEmpty());
    static const QRegularExpression counted(QStringLiteral("\\((\\d+)\\)"));
    for (const ResolvedAppMessage& m : std::as_const(log.messages)) {
        EXPECT_EQ(m.status, AppMessageStatus::info) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains(QString::fromStdString(sentId(goneId)))) << m.text.toStdString();
        const QRegularExpressionMatch count = counted.match(m.text);
        if (count.hasMatch()) {
            EXPECT_EQ(count.captured(1), QStringLiteral("2")) << m.text.toStdString();
        }
    }
}

// Ticked on a later page, deleted by another client, then the list
// refreshed while the service cannot say which ticked rows it still has:
// the ticks past the first page stay, but are neither counted nor sent
// until a check confirms them, and an action that leaves them out says so.
// Checked again, the deleted row goes and the other counts.
TEST_P(ListBulkTest, TicksAFailedCheckLeftUnconfirmedAreNeitherCountedNorSent)
{
    if (!GetParam().keepsTicksPastTheFirstPage) {
        GTEST_SKIP() << "a refresh keeps no tick past the first page";
    }
    const QString kept = QStringLiteral("Alpha kept");
    std::unique_ptr<BulkHandle> list;
    QString keptId;
    QString goneId;
    ASSERT_NO_FATAL_FAILURE(tickTwoPastTheFirstPage(list, keptId, goneId));
    GetParam().removeElsewhere(*this, goneId);

    // A refresh whose first page comes, and whose check of the ticks past
    // it fails.
    const auto refreshWithoutTheCheck = [&] {
        service.faults().delayNext("", std::chrono::milliseconds(0));
        service.faults().failNext("", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
        runSync(list->refresh());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->list().isSelectionBeingChecked(); }, morlan::test::kWaitMs));
        EXPECT_EQ(service.faults().pending(), 0);
        EXPECT_FALSE(list->loadedNames().contains(kept)) << "the ticked rows are on the first page";
    };
    refreshWithoutTheCheck();
    EXPECT_TRUE(list->list().isSelectionCheckFailed());
    EXPECT_TRUE(list->list().isRowSelected(keptId));
    EXPECT_TRUE(list->list().isRowSelected(goneId));
    EXPECT_EQ(list->list().bulkCount(), 0);
    EXPECT_TRUE(listSelectionCountText(list->list()).endsWith(QStringLiteral(" - 0")));

    list->list().checkSelectionAgain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->list().isSelectionBeingChecked(); }, morlan::test::kWaitMs));
    EXPECT_FALSE(list->list().isSelectionCheckFailed());
    EXPECT_TRUE(list->list().isRowSelected(keptId));
    EXPECT_FALSE(list->list().isRowSelected(goneId));
    // A list that filters its loaded rows counts the ticks it shows.
    EXPECT_LE(list->list().bulkCount(), 1);

    // Unconfirmed again, with a row of the first page ticked: the action
    // takes that row alone.
    refreshWithoutTheCheck();
    ASSERT_TRUE(list->list().isSelectionCheckFailed());
    const QStringList loaded = list->loadedNames();
    const auto seeded = std::find_if(loaded.cbegin(), loaded.cend(), [](const QString& name) {
        return name.startsWith(QLatin1String("Aaa ")) || name.startsWith(QLatin1String("Zzz "));
    });
    ASSERT_NE(seeded, loaded.cend()) << loaded.join(u'|').toStdString();
    const QString shownId = list->idOf(*seeded);
    list->list().setRowSelected(shownId, true);
    EXPECT_EQ(list->list().bulkCount(), 1);
    if (!GetParam().bulkMethod) {
        return;
    }
    log.messages.clear();
    const std::string sent = bulkSent(*list);
    EXPECT_NE(sent.find(sentId(shownId)), std::string::npos) << sent;
    EXPECT_EQ(sent.find(sentId(keptId)), std::string::npos) << "an unconfirmed tick was sent: " << sent;
    const bool said = std::any_of(log.messages.cbegin(), log.messages.cend(), [](const ResolvedAppMessage& m) {
        return m.key == QLatin1String("table_ticks_left_out") && m.text.contains(QStringLiteral("(1)"));
    });
    EXPECT_TRUE(said) << "the action did not say that it left a tick out";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListBulkTest,
    ::testing::Values(
        ListBulkCase{"Products", "/morlan.WsProductsService/DeleteBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         auto products = t.make<ProductsUseCases, ProductsRepositoryImpl>(t.authorized, t.wsTokens);
                         for (const QString& n : names) {
                             runSync(products->createProduct(QString(), QString(), QString(), std::nullopt,
                                                             QString(), n, pieceUnits()));
                         }
                     },
                     [](ListBulkTest& t) {
                         ProductListServices s;
                         s.products = t.make<ProductsUseCases, ProductsRepositoryImpl>(t.authorized, t.wsTokens);
                         s.mayWrite = [] { return true; };
                         return handle<ProductListController>(
                             new ProductListController(s), [](const Product& p) { return p.name; },
                             [](ProductListController& c) { return c.deleteSelectedProducts(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         runSync(t.make<ProductsUseCases, ProductsRepositoryImpl>(t.authorized, t.wsTokens)
                                     ->deleteProduct(id));
                     }},
        ListBulkCase{"Tariffs", "/morlan.BillingService/DeletePlanBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         t.service.state().with<testservice::BillingState>([&](testservice::BillingState& b) {
                             b.plans.clear();
                             b.planOrder.clear();
                             for (const QString& n : names) {
                                 b.addPlan(n.toStdString(), "10.00", 30, 5);
                             }
                         });
                     },
                     [](ListBulkTest& t) {
                         auto billing = t.make<BillingUseCases, BillingRepositoryImpl>(t.authorized, t.tokens);
                         // The screen hands over what it was given; the list
                         // sends no more than the rows it shows.
                         return handle<TariffListController>(
                             new TariffListController(billing), [](const BillingPlan& p) { return p.name; },
                             [](TariffListController& c) -> QCoro::Task<void> {
                                 co_await c.deletePlanBatch(c.selectedIds());
                             },
                             [](TariffListController& c) { return c.loadPlans(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         runSync(t.make<BillingUseCases, BillingRepositoryImpl>(t.authorized, t.tokens)->deletePlan(id));
                     }},
        ListBulkCase{"Users", "/morlan.RootService/DeleteUsersArray",
                     [](ListBulkTest& t, const QStringList& names) {
                         t.service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts& a) {
                             for (const QString& n : names) {
                                 const std::string email =
                                     QString(n).replace(u' ', u'.').toLower().toStdString() + "@example.test";
                                 a.add(email, n.toStdString());
                             }
                         });
                     },
                     [](ListBulkTest& t) {
                         auto avatars = std::make_shared<AvatarCache>(t.avatarDir.path());
                         auto root = t.make<RootUseCases, RootRepositoryImpl>(t.authorized, t.tokens, avatars);
                         return handle<MemberListController>(
                             new MemberListController(root, t.user), [](const User& u) { return u.name; },
                             [](MemberListController& c) { return c.deleteSelectedUsers(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         auto avatars = std::make_shared<AvatarCache>(t.avatarDir.path());
                         runSync(t.make<RootUseCases, RootRepositoryImpl>(t.authorized, t.tokens, avatars)->deleteUser(id));
                     }},
        ListBulkCase{"Notifications", "/morlan.NotificationsService/MarkNotificationsReadBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         for (const QString& n : names) {
                             t.deliver(n.toStdString());
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<NotificationsListController>(
                             new NotificationsListController(t.cases),
                             [](const AppNotification& n) { return n.title; },
                             [](NotificationsListController& c) { return c.markSelectedRead(); },
                             [](NotificationsListController& c) { return c.loadFirst(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         runSync(t.cases->adminPurgeRecipients({{id, QString::fromStdString(t.userId)}}));
                     }},
        ListBulkCase{"Broadcasts", "/morlan.NotificationsService/DeleteBroadcastsBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         for (const QString& n : names) {
                             t.scheduled(n);
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<BroadcastListController>(
                             new BroadcastListController(t.cases, [] { return true; }),
                             [](const NotificationBroadcast& b) { return b.localeTitle(QStringLiteral("en")); },
                             [](BroadcastListController& c) { return c.deleteSelected(); },
                             [](BroadcastListController& c) { return c.loadFirst(); });
                     },
                     [](ListBulkTest& t, const QString& id) { runSync(t.cases->deleteBroadcastsBatch({id})); }},
        ListBulkCase{"BroadcastTemplates", "/morlan.NotificationsService/DeleteBroadcastTemplatesBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         for (const QString& n : names) {
                             t.addTemplate(n);
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<BroadcastTemplateListController>(
                             new BroadcastTemplateListController(t.cases),
                             [](const BroadcastTemplate& b) { return b.name; },
                             [](BroadcastTemplateListController& c) { return c.deleteSelected(); },
                             [](BroadcastTemplateListController& c) { return c.loadFirst(); });
                     },
                     [](ListBulkTest& t, const QString& id) { runSync(t.cases->deleteBroadcastTemplatesBatch({id})); }},
        ListBulkCase{"AdministrativeInbox", "/morlan.NotificationsService/AdminPurgeRecipientsBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         for (const QString& n : names) {
                             t.deliver(n.toStdString());
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<AdminInboxListController>(
                             new AdminInboxListController(t.cases),
                             [](const AppNotification& n) { return n.title; },
                             [](AdminInboxListController& c) { return c.purgeSelected(); },
                             [](AdminInboxListController& c) { return c.loadFirst(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         runSync(t.cases->adminPurgeRecipients({{id.section(u'|', 0, 0), id.section(u'|', 1)}}));
                     }},
        ListBulkCase{"SupportRequests", "/morlan.IssuesService/DeleteIssuesBatch",
                     [](ListBulkTest& t, const QStringList& names) { t.addIssues(t.bobId.toStdString(), names); },
                     [](ListBulkTest& t) {
                         return handle<IssueListController>(
                             new IssueListController(true, t.issueServices(true)),
                             [](const UserIssue& i) { return i.summary; },
                             [](IssueListController& c) -> QCoro::Task<void> { co_await c.deleteSelected(); },
                             [](IssueListController& c) { return c.loadFirst(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         t.service.state().with<testservice::IssuesState>([&](testservice::IssuesState& state) {
                             state.byId.erase(id.toStdString());
                             std::erase(state.order, id.toStdString());
                         });
                     },
                     false},
        ListBulkCase{"Organisations", "/morlan.OrgsService/DeleteBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         auto orgs = t.make<OrgsUseCases, OrgsRepositoryImpl>(t.authorized, t.tokens);
                         for (const QString& n : names) {
                             Org o;
                             o.inn = t.nextInn();
                             o.ogrn = QStringLiteral("1020000000000");
                             o.fullName = n;
                             o.shortName = n;
                             runSync(orgs->createOrg(o));
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<OrgListController>(
                             new OrgListController(t.make<OrgsUseCases, OrgsRepositoryImpl>(t.authorized, t.tokens)),
                             [](const Org& o) { return o.fullName; },
                             [](OrgListController& c) { return c.deleteSelectedOrgs(); });
                     },
                     [](ListBulkTest& t, const QString& inn) {
                         runSync(t.make<OrgsUseCases, OrgsRepositoryImpl>(t.authorized, t.tokens)->deleteOrg(inn));
                     }},
        // One organisation goes out in a single delete.
        ListBulkCase{"WorkspaceOrganisations", "/morlan.WsOrgsService/Delete",
                     [](ListBulkTest& t, const QStringList& names) {
                         auto orgs = t.make<OrgsUseCases, OrgsRepositoryImpl>(t.authorized, t.tokens);
                         auto wsOrgs = t.make<WsOrgsUseCases, WsOrgsRepositoryImpl>(t.authorized, t.tokens);
                         for (const QString& n : names) {
                             Org o;
                             o.inn = t.nextInn();
                             o.ogrn = QStringLiteral("1020000000000");
                             o.fullName = n;
                             o.shortName = n;
                             runSync(orgs->createOrg(o));
                             runSync(wsOrgs->copyGlobalOrg(o.inn));
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<OrgListController>(
                             new WsOrgListController(t.make<WsOrgsUseCases, WsOrgsRepositoryImpl>(t.authorized, t.tokens),
                                                     t.make<OrgsUseCases, OrgsRepositoryImpl>(t.authorized, t.tokens)),
                             [](const Org& o) { return o.fullName; },
                             [](OrgListController& c) { return c.deleteSelectedOrgs(); });
                     },
                     [](ListBulkTest& t, const QString& inn) {
                         runSync(t.make<WsOrgsUseCases, WsOrgsRepositoryImpl>(t.authorized, t.tokens)->deleteWsOrg(inn));
                     }},
        ListBulkCase{"UnitSets", "/morlan.UnitsService/DeleteBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         auto units = t.make<UnitsUseCases, UnitsRepositoryImpl>(t.authorized, t.tokens);
                         for (const QString& n : names) {
                             runSync(units->createUnit(n, pieceUnits()));
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<UnitListController>(
                             new UnitListController(t.make<UnitsUseCases, UnitsRepositoryImpl>(t.authorized, t.tokens)),
                             [](const Unit& u) { return u.name; },
                             [](UnitListController& c) { return c.deleteSelectedUnits(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         runSync(t.make<UnitsUseCases, UnitsRepositoryImpl>(t.authorized, t.tokens)->deleteUnit(id.toInt()));
                     }},
        ListBulkCase{"WorkspaceUnitSets", "/morlan.WsUnitsService/DeleteBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         auto units = t.make<WsUnitsUseCases, WsUnitsRepositoryImpl>(t.authorized, t.wsTokens);
                         for (const QString& n : names) {
                             runSync(units->createWsUnit(n, pieceUnits()));
                         }
                     },
                     [](ListBulkTest& t) {
                         return handle<WsUnitListController>(
                             new WsUnitListController(
                                 t.make<WsUnitsUseCases, WsUnitsRepositoryImpl>(t.authorized, t.wsTokens)),
                             [](const WsUnit& u) { return u.name; },
                             [](WsUnitListController& c) { return c.deleteSelectedUnits(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         runSync(t.make<WsUnitsUseCases, WsUnitsRepositoryImpl>(t.authorized, t.wsTokens)
                                     ->deleteWsUnit(id.toInt()));
                     }},
        // One entry a product, named after it.
        ListBulkCase{"Journal", "/morlan.WsStocksService/DeleteJournalBatch",
                     [](ListBulkTest& t, const QStringList& names) {
                         t.addStockProducts(names);
                         const QString stock = t.createStock(QStringLiteral("Main"));
                         for (const QString& n : names) {
                             t.receive(stock, n, "1");
                         }
                     },
                     [](ListBulkTest& t) {
                         WsJournalListServices s;
                         s.stocks = t.stocks();
                         s.users = t.user;
                         s.mayManage = [] { return true; };
                         return handle<WsJournalListController>(
                             new WsJournalListController(s), [](const StockJournalFull& e) { return e.productName; },
                             [](WsJournalListController& c) -> QCoro::Task<void> { co_await c.deleteSelectedEntries(); },
                             [](WsJournalListController& c) { return c.loadEntries(); });
                     },
                     [](ListBulkTest& t, const QString& id) { runSync(t.stocks()->deleteJournalEntry(id)); }},
        // Its selection's action is a refresh: it sends no ids.
        ListBulkCase{"Workspaces", nullptr,
                     [](ListBulkTest& t, const QStringList& names) {
                         t.service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState& w) {
                             for (const QString& n : names) {
                                 w.create(t.userId, n.toStdString());
                             }
                         });
                     },
                     [](ListBulkTest& t) {
                         auto c = new WorkspaceListController(
                             false, WorkspaceListController::UseCases{
                                        .workspaces = t.make<WorkspaceUseCases, WorkspaceRepositoryImpl>(
                                            t.authorized, t.base, t.tokens, t.wsTokens, &SessionScope::current),
                                        .users = t.user,
                                        .info = t.make<InfoUseCases, InfoRepositoryImpl>(t.base),
                                        .billing = {},
                                        .orgs = {},
                                        .wsOrgs = {}});
                         runSync(c->loadCurrentUserId());
                         return handle<WorkspaceListController>(
                             c, [](const WorkspaceDetail& d) { return d.workspace.name; },
                             [](WorkspaceListController& c) { return c.loadWorkspaces(); },
                             [](WorkspaceListController& c) { return c.loadWorkspaces(); });
                     },
                     [](ListBulkTest& t, const QString& id) {
                         t.service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState& w) {
                             w.byId.erase(id.toStdString());
                             std::erase(w.order, id.toStdString());
                         });
                     }}),
    [](const ::testing::TestParamInfo<ListBulkCase>& info) { return std::string(info.param.name); });

namespace {

QStringList rowKeys(const GenericTable* table)
{
    QStringList keys;
    for (const GenericTableRow& row : table->model()->rows()) {
        keys << row.key().toString();
    }
    return keys;
}

QStringList checkedKeys(const GenericTable* table)
{
    QStringList keys;
    for (const GenericTableRow& row : table->model()->rows()) {
        if (row.checked()) {
            keys << row.key().toString();
        }
    }
    return keys;
}

// Waits until the table shows these rows (views are rebuilt after the
// frame).
bool showsRows(const GenericTable* table, const QStringList& keys)
{
    return QTest::qWaitFor([&] { return rowKeys(table) == keys; }, morlan::test::kWaitMs);
}

// Ticks the table's row with this key, as a click on its box does.
void tickRow(GenericTable* table, const QString& key)
{
    GenericTableModel* model = table->model();
    const qsizetype at = rowKeys(table).indexOf(key);
    ASSERT_GE(at, 0) << key.toStdString();
    ASSERT_TRUE(model->setData(model->index(int(at), model->checkColumn()), Qt::Checked, Qt::CheckStateRole));
}

} // namespace

// The stocks: a load of the balances starts with no product ticked, and the
// table shows no tick of its own: neither of a product another client took
// off the stock since, nor of a product ticked on another stock.
TEST_F(ListTicksTest, StocksTickOnlyTheProductsOfTheStockShown)
{
    addStockProducts({QStringLiteral("Bolt"), QStringLiteral("Nut"), QStringLiteral("Washer")});
    const QString main = createStock(QStringLiteral("Main"));
    const QString shop = createStock(QStringLiteral("Shop"));
    for (const char* name : {"Bolt", "Nut", "Washer"}) {
        receive(main, QString::fromLatin1(name), "5");
    }
    receive(shop, QStringLiteral("Nut"), "7");
    WsStockListServices services;
    services.stocks = stocks();
    services.users = user;
    services.orgs = make<OrgsUseCases, OrgsRepositoryImpl>(authorized, tokens);
    services.products = make<ProductsUseCases, ProductsRepositoryImpl>(authorized, wsTokens);
    services.mayWrite = [] { return true; };
    auto* controller = new WsStockListController(services);
    WsStockListScreen screen(controller);
    screen.resize(1200, 900);
    screen.show();
    runSync(controller->loadTree());
    runSync(controller->selectNode(controller->tree()->findNodeById(main)));
    GenericTable* table = screen.table();
    ASSERT_TRUE(showsRows(table, {QStringLiteral("p-Bolt"), QStringLiteral("p-Nut"), QStringLiteral("p-Washer")}))
        << rowKeys(table).join(u'|').toStdString();
    tickRow(table, QStringLiteral("p-Bolt"));
    tickRow(table, QStringLiteral("p-Washer"));
    EXPECT_EQ(controller->selectedProductIds(), (QStringList{QStringLiteral("p-Bolt"), QStringLiteral("p-Washer")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkedKeys(table).size() == 2; }, morlan::test::kWaitMs));

    // Another client takes the washers off the stock; the balances are read
    // again.
    dropBalance(main, QStringLiteral("Washer"));
    runSync(controller->refreshProducts());
    EXPECT_TRUE(showsRows(table, {QStringLiteral("p-Bolt"), QStringLiteral("p-Nut")}))
        << rowKeys(table).join(u'|').toStdString();
    EXPECT_TRUE(checkedKeys(table).isEmpty()) << checkedKeys(table).join(u'|').toStdString();
    EXPECT_TRUE(controller->tickedProducts().isEmpty());
    tickRow(table, QStringLiteral("p-Bolt"));
    ASSERT_EQ(controller->tickedProducts().size(), 1);
    EXPECT_EQ(controller->tickedProducts().first().productId, QStringLiteral("p-Bolt"));

    // Bolt ticked on Main, the tree's root, then Shop: Shop's own row only.
    controller->selectRoot();
    EXPECT_TRUE(showsRows(table, {})) << rowKeys(table).join(u'|').toStdString();
    runSync(controller->selectNode(controller->tree()->findNodeById(shop)));
    EXPECT_TRUE(showsRows(table, {QStringLiteral("p-Nut")})) << rowKeys(table).join(u'|').toStdString();
    EXPECT_TRUE(checkedKeys(table).isEmpty()) << checkedKeys(table).join(u'|').toStdString();
    EXPECT_TRUE(controller->selectedProductIds().isEmpty());
}

// The supply plans: a position ticked and deleted by another client is gone
// from the rows and the ticks once the positions are read again, and the
// delete of the ticked positions sends the remaining one only.
TEST_F(ListTicksTest, SupplyPlansTickOnlyThePositionsShown)
{
    addStockProducts({QStringLiteral("Bolt"), QStringLiteral("Nut")});
    const QString factory = createStock(QStringLiteral("Factory"), true);
    const QString shop = createStock(QStringLiteral("Shop"));
    auto plans = make<WsSupplyPlansUseCases, WsSupplyPlansRepositoryImpl>(authorized, tokens);
    for (const char* name : {"Bolt", "Nut"}) {
        runSync(plans->createSupplyPlan(factory, shop, QStringLiteral("p-") + QString::fromLatin1(name),
                                        QStringLiteral("3")));
    }
    SupplyPlanListServices services;
    services.supplyPlans = plans;
    services.stocks = stocks();
    services.products = make<ProductsUseCases, ProductsRepositoryImpl>(authorized, wsTokens);
    services.orgs = make<OrgsUseCases, OrgsRepositoryImpl>(authorized, tokens);
    services.mayWrite = [] { return true; };
    auto* controller = new WsSupplyPlanListController(services);
    WsSupplyPlanListScreen screen(controller);
    screen.resize(1200, 900);
    screen.show();
    WsSupplyPlanListController& c = *controller;
    runSync(c.loadTree());
    runSync(c.selectNode(c.tree().findNodeById(shop)));
    QString boltId;
    QString nutId;
    for (const SupplyPlan& p : c.plans()) {
        (p.productId == QLatin1String("p-Bolt") ? boltId : nutId) = p.id;
    }
    ASSERT_FALSE(boltId.isEmpty() || nutId.isEmpty());
    GenericTable* table = screen.positionsPanel()->table();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowKeys(table).size() == 2; }, morlan::test::kWaitMs));
    tickRow(table, boltId);
    tickRow(table, nutId);
    EXPECT_EQ(c.selectedPlanIds().size(), 2);

    service.state().with<testservice::StocksState>([&](testservice::StocksState& s) {
        std::erase_if(s.workspaces["ws-1"].plans,
                      [&](const testservice::PlanPosition& p) { return p.id == nutId.toStdString(); });
    });
    runSync(c.refreshPlans());
    EXPECT_TRUE(showsRows(table, {boltId})) << rowKeys(table).join(u'|').toStdString();
    EXPECT_TRUE(checkedKeys(table).isEmpty()) << checkedKeys(table).join(u'|').toStdString();
    EXPECT_TRUE(c.selectedPlanIds().isEmpty());

    tickRow(table, boltId);
    service.recorder().clear();
    EXPECT_TRUE(runSync(c.deleteSupplyPlanBatch(c.selectedPlanIds().values())));
    const std::optional<testservice::RecordedCall> call = service.recorder().last("/morlan.WsSupplyPlansService/DeleteBatch");
    ASSERT_TRUE(call.has_value());
    const std::string sent = call->request->ShortDebugString();
    EXPECT_NE(sent.find(boltId.toStdString()), std::string::npos) << sent;
    EXPECT_EQ(sent.find(nutId.toStdString()), std::string::npos) << sent;
}

// A list with no id list on the service (the tariffs): after a refresh of
// its first page the ticks past that page are looked for on the later
// pages. Until they are found the list shows no count and its bulk actions
// send nothing; then the row another client deleted has left the ticks and
// the others stay, with no later page added to the rows.
TEST_F(ListTicksTest, WithoutAnIdListTheTicksPastTheFirstPageAreLookedForOnTheLaterPages)
{
    QStringList names;
    service.state().with<testservice::BillingState>([&](testservice::BillingState& b) {
        b.plans.clear();
        b.planOrder.clear();
        for (int i = 1; i <= 25; ++i) {
            names << QStringLiteral("Plan %1").arg(i, 2, 10, QLatin1Char('0'));
            b.addPlan(names.last().toStdString(), "10.00", 30, 5);
        }
    });
    auto billing = make<BillingUseCases, BillingRepositoryImpl>(authorized, tokens);
    TariffListController c(billing);
    runSync(c.fetchPage(true));
    runSync(c.fetchPage(false));
    ASSERT_EQ(c.rows().size(), 25);
    const auto idOf = [&](int at) { return c.rows()[at].id; };
    const QString first = idOf(0);
    const QString past = idOf(21);
    const QString gone = idOf(22);
    for (const QString& id : {first, past, gone}) {
        c.setSelected(id, true);
    }
    runSync(billing->deletePlan(gone));

    // The refresh's first page passes; the second page, read for the
    // ticks, is held.
    const char* listPlans = "/morlan.BillingService/ListPlans";
    service.faults().delayNext(listPlans, std::chrono::milliseconds(0));
    const auto gate = service.faults().holdNext(listPlans);
    runSync(c.loadPlans());
    EXPECT_EQ(c.rows().size(), 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, morlan::test::kWaitMs));
    EXPECT_TRUE(c.isSelectionBeingChecked());
    EXPECT_EQ(c.bulkCount(), 0);
    EXPECT_TRUE(listSelectionCountText(c).endsWith(QStringLiteral(" - …"))) << listSelectionCountText(c).toStdString();
    service.recorder().clear();
    EXPECT_FALSE(runSync(c.deletePlanBatch(c.selectedIds())));
    EXPECT_FALSE(service.recorder().last("/morlan.BillingService/DeletePlanBatch").has_value());

    gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.isSelectionBeingChecked(); }, morlan::test::kWaitMs));
    EXPECT_EQ(c.rows().size(), 20);
    EXPECT_EQ(c.bulkCount(), 2);
    EXPECT_TRUE(listSelectionCountText(c).endsWith(QStringLiteral(" - 2"))) << listSelectionCountText(c).toStdString();
    EXPECT_TRUE(c.isSelected(first));
    EXPECT_TRUE(c.isSelected(past));
    EXPECT_FALSE(c.isSelected(gone));
    EXPECT_TRUE(runSync(c.deletePlanBatch(c.selectedIds())));
    const std::optional<testservice::RecordedCall> call = service.recorder().last("/morlan.BillingService/DeletePlanBatch");
    ASSERT_TRUE(call.has_value());
    const std::string sent = call->request->ShortDebugString();
    EXPECT_NE(sent.find(past.toStdString()), std::string::npos) << sent;
    EXPECT_EQ(sent.find(gone.toStdString()), std::string::npos) << sent;
}

// The products ask their id list about the ticks past the first page:
// until it answers the toolbar gives no count it may have to take back,
// and the delete sends nothing.
TEST_F(ListTicksTest, TheProductsCountWaitsForTheIdList)
{
    auto products = make<ProductsUseCases, ProductsRepositoryImpl>(authorized, wsTokens);
    for (int i = 1; i <= 25; ++i) {
        runSync(products->createProduct(QString(), QString(), QString(), std::nullopt, QString(),
                                        QStringLiteral("Product %1").arg(i, 2, 10, QLatin1Char('0')), pieceUnits()));
    }
    ProductListServices s;
    s.products = products;
    s.mayWrite = [] { return true; };
    ProductListController c(s);
    runSync(c.fetchPage(true));
    runSync(c.fetchPage(false));
    ASSERT_EQ(c.rows().size(), 25);
    const QString kept = c.rows()[21].id;
    const QString gone = c.rows()[22].id;
    c.setSelected(kept, true);
    c.setSelected(gone, true);
    runSync(products->deleteProduct(gone));

    const auto gate = service.faults().holdNext("/morlan.WsProductsService/ListIDs");
    runSync(c.fetchPage(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, morlan::test::kWaitMs));
    EXPECT_EQ(c.bulkCount(), 0);
    EXPECT_TRUE(listSelectionCountText(c).endsWith(QStringLiteral(" - …"))) << listSelectionCountText(c).toStdString();
    service.recorder().clear();
    runSync(c.deleteSelectedProducts());
    EXPECT_FALSE(service.recorder().last("/morlan.WsProductsService/DeleteBatch").has_value());

    gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.isSelectionBeingChecked(); }, morlan::test::kWaitMs));
    EXPECT_EQ(c.bulkCount(), 1);
    EXPECT_TRUE(listSelectionCountText(c).endsWith(QStringLiteral(" - 1"))) << listSelectionCountText(c).toStdString();
    EXPECT_TRUE(c.isSelected(kept));
    EXPECT_FALSE(c.isSelected(gone));
}

// The workspace's organisations send one organisation in a delete of its
// own: one another client deleted meanwhile is deleted all the same.
TEST_F(ListTicksTest, AWorkspaceOrganisationGoneBeforeItsDeleteCountsAsDeleted)
{
    auto orgs = make<OrgsUseCases, OrgsRepositoryImpl>(authorized, tokens);
    auto wsOrgs = make<WsOrgsUseCases, WsOrgsRepositoryImpl>(authorized, tokens);
    Org o;
    o.inn = nextInn();
    o.ogrn = QStringLiteral("1020000000000");
    o.fullName = QStringLiteral("Solo");
    o.shortName = o.fullName;
    runSync(orgs->createOrg(o));
    runSync(wsOrgs->copyGlobalOrg(o.inn));
    WsOrgListController c(wsOrgs, orgs);
    runSync(c.fetchPage(true));
    c.setSelected(o.inn, true);
    ASSERT_EQ(c.bulkCount(), 1);
    runSync(wsOrgs->deleteWsOrg(o.inn));

    log.messages.clear();
    service.recorder().clear();
    runSync(c.deleteSelectedOrgs());
    EXPECT_TRUE(service.recorder().last("/morlan.WsOrgsService/Delete").has_value());
    ASSERT_FALSE(log.messages.isEmpty());
    for (const ResolvedAppMessage& m : std::as_const(log.messages)) {
        EXPECT_EQ(m.status, AppMessageStatus::info) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains(o.inn)) << m.text.toStdString();
    }
    EXPECT_TRUE(log.messages.last().text.endsWith(QStringLiteral("(1)"))) << log.messages.last().text.toStdString();
}

// A list that reloads its first page on its own (the notifications, also
// silently) keeps a tick on a row of a later page: the row counts again
// once its page is loaded again.
TEST_F(ListTicksTest, AReloadedFirstPageKeepsATickOnALaterPage)
{
    for (int i = 1; i <= 25; ++i) {
        deliver("Note " + std::to_string(i));
    }
    NotificationsListController c(cases);
    runSync(c.loadFirst());
    runSync(c.loadMore());
    ASSERT_EQ(c.rows().size(), 25);
    const QString later = c.rows()[22].id;
    c.setSelected(later, true);
    ASSERT_EQ(c.bulkCount(), 1);

    runSync(c.loadFirst(true));
    EXPECT_EQ(c.rows().size(), 20);
    EXPECT_EQ(c.bulkCount(), 0) << "only the rows shown are acted on";
    EXPECT_TRUE(c.isSelected(later));
    runSync(c.loadMore());
    EXPECT_EQ(c.bulkCount(), 1);
}
