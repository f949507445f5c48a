// The list state under real list controllers of different screens (unit
// sets of the service and of a workspace, organisations, the workspace's
// products), against the local test service: the same table of behaviours
// runs for each screen.
#include "../../data/authorized_client_fixture.h"
#include "support/capturing_sink.h"
#include "support/wait.h"

#include "core/messages/app_tooltip_notifier.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/units/units_repository_impl.h"
#include "data/units/ws_units_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/catalogue/unit_list_controller.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "screens/ws_directory/ws_write_rights.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTest>

#include <functional>
#include <memory>

using morlan::test::CapturingSink;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// One screen's list, seen through its rows' names.
class ListHandle
{
public:
    virtual ~ListHandle() = default;
    virtual ListTableController& table() = 0;
    virtual QCoro::Task<ListPage<QString>> fetch(bool reset) = 0;
    virtual QCoro::Task<void> reload() = 0;
    virtual QCoro::Task<void> selectAll() = 0;
    // The screen's bulk action (a delete of the selection).
    virtual QCoro::Task<void> bulk() = 0;
    // The screen's delete of one row.
    virtual QCoro::Task<bool> removeOne(const QString& name) = 0;
    // The id of the row as the table carries it.
    virtual QString idText(const QString& name) const = 0;
    virtual QStringList rows() const = 0;
    virtual QStringList selected() const = 0;
    virtual void select(const QString& name, bool selected) = 0;
    virtual void setBusy(const QString& name, bool busy) = 0;
    virtual bool isBusy(const QString& name) const = 0;
};

template <typename Controller>
class ControllerHandle : public ListHandle
{
public:
    using Row = typename Controller::RowType;
    using Id = typename Controller::IdType;

    ControllerHandle(std::unique_ptr<Controller> controller, std::function<QString(const Row&)> nameOf,
                     std::function<QCoro::Task<void>(Controller&)> bulk,
                     std::function<QCoro::Task<bool>(Controller&, Row)> remove)
        : _c(std::move(controller)), _nameOf(std::move(nameOf)), _bulk(std::move(bulk)), _remove(std::move(remove))
    {
    }

    ListTableController& table() override { return *_c; }

    QCoro::Task<ListPage<QString>> fetch(bool reset) override
    {
        const ListPage<Row> page = co_await _c->fetchPage(reset);
        ListPage<QString> names{{}, page.isLast};
        for (const Row& row : page.items) {
            names.items << _nameOf(row);
        }
        co_return names;
    }

    QCoro::Task<void> reload() override { return _c->reload(); }
    QCoro::Task<void> selectAll() override { return _c->selectAll(); }
    QCoro::Task<void> bulk() override { return _bulk(*_c); }
    QCoro::Task<bool> removeOne(const QString& name) override { return _remove(*_c, *_c->findRow(idOf(name))); }
    QString idText(const QString& name) const override { return listIdText(idOf(name)); }

    QStringList rows() const override
    {
        QStringList names;
        for (const Row& row : _c->rows()) {
            names << _nameOf(row);
            _names[_c->idOf(row)] = _nameOf(row);
        }
        return names;
    }

    QStringList selected() const override
    {
        rows();
        QStringList names;
        for (const Id& id : _c->selectedIds()) {
            names << _names.value(id, QStringLiteral("?"));
        }
        names.sort();
        return names;
    }

    void select(const QString& name, bool selected) override { _c->setSelected(idOf(name), selected); }

    void setBusy(const QString& name, bool busy) override
    {
        busy ? _c->beginBusy(idOf(name)) : _c->endBusy(idOf(name));
    }

    bool isBusy(const QString& name) const override { return _c->isBusy(idOf(name)); }

private:
    Id idOf(const QString& name) const
    {
        rows();
        return _names.key(name);
    }

    std::unique_ptr<Controller> _c;
    std::function<QString(const Row&)> _nameOf;
    std::function<QCoro::Task<void>(Controller&)> _bulk;
    std::function<QCoro::Task<bool>(Controller&, Row)> _remove;
    mutable QHash<Id, QString> _names;
};

class ListStateTest;

struct ListScreenCase
{
    const char* name;
    const char* listMethod;
    const char* bulkMethod;
    const char* rowMethod;
    std::function<void(ListStateTest&, const QStringList&)> seed;
    std::function<std::unique_ptr<ListHandle>(ListStateTest&)> open;
    // The service's id list of the whole list (what select-all asks).
    const char* idsMethod;
    // Another client deletes the row with this id (as the table carries it).
    std::function<void(ListStateTest&, const QString&)> removeElsewhere;
};

void PrintTo(const ListScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

UnitData pieces()
{
    UnitData d;
    d.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    return d;
}

class ListStateTest : public AuthorizedClientFixture, public ::testing::WithParamInterface<ListScreenCase>
{
protected:
    void SetUp() override
    {
        AuthorizedClientFixture::SetUp();
        connectWorkspace();
        units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
        wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        products.products =
            std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        products.mayWrite = [] { return true; };
        AppTooltipNotifier::instance().setSink(&sink);
        WsWriteRights::overrideForTests() = [] { return true; };
    }
    void TearDown() override
    {
        WsWriteRights::overrideForTests() = {};
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthorizedClientFixture::TearDown();
    }

    std::unique_ptr<ListHandle> open(const QStringList& names)
    {
        GetParam().seed(*this, names);
        return GetParam().open(*this);
    }

public:
    std::shared_ptr<UnitsUseCases> units;
    std::shared_ptr<WsUnitsUseCases> wsUnits;
    std::shared_ptr<OrgsUseCases> orgs;
    ProductListServices products;
    CapturingSink sink;
};

QStringList numbered(int n)
{
    QStringList names;
    for (int i = 1; i <= n; ++i) {
        names << QStringLiteral("Set %1").arg(i, 2, 10, QLatin1Char('0'));
    }
    return names;
}

} // namespace

// A page overtaken by a refresh or a new search adds nothing and never ends
// the paging of the newer rows.
TEST_P(ListStateTest, ASupersededPageIsDroppedAndKeepsPagingOpen)
{
    auto list = open(numbered(45));
    runSync(list->fetch(true));

    // The older page's answer is held until the refresh has answered.
    auto gate = service.faults().holdNext(GetParam().listMethod);
    auto stale = list->fetch(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    const ListPage<QString> fresh = runSync(list->fetch(true));
    EXPECT_EQ(fresh.items.size(), 20);
    gate->open();
    const ListPage<QString> old = runSync(std::move(stale));
    EXPECT_TRUE(old.items.isEmpty());
    EXPECT_FALSE(old.isLast);
    EXPECT_EQ(list->rows().size(), 20);
    EXPECT_EQ(list->table().page, 1);
    EXPECT_TRUE(list->table().hasMorePages());

    // Overtaken by a search: the old search's rows never mix in.
    gate = service.faults().holdNext(GetParam().listMethod);
    auto beforeSearch = list->fetch(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    list->table().resetSearchState(QStringLiteral("  Set 4  "));
    const ListPage<QString> found = runSync(list->fetch(true));
    EXPECT_EQ(found.items.size(), 6); // Set 40 .. Set 45
    EXPECT_TRUE(found.isLast);
    gate->open();
    const ListPage<QString> dropped = runSync(std::move(beforeSearch));
    EXPECT_TRUE(dropped.items.isEmpty());
    EXPECT_FALSE(dropped.isLast);
    EXPECT_EQ(list->rows().size(), 6);
    EXPECT_EQ(list->table().total, 6);
}

// A reload overtaken by a newer one leaves the rows, the paging and the
// messages to the newer one, also when it fails.
TEST_P(ListStateTest, AnOvertakenReloadShowsNeitherItsRowsNorItsFailure)
{
    auto list = open(numbered(25));
    // The first reload's failure is held until the second has answered.
    const auto gate =
        service.faults().holdNext(GetParam().listMethod, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    auto stale = list->reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    list->table().resetSearchState(QStringLiteral("Set 2"));
    runSync(list->reload());
    EXPECT_EQ(list->rows().size(), 6); // Set 20 .. Set 25
    gate->open();
    runSync(std::move(stale));
    EXPECT_EQ(list->rows().size(), 6);
    EXPECT_EQ(list->table().total, 6);
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(u'|').toStdString();

    // The newest reload's own failure is shown.
    service.faults().failNext(GetParam().listMethod, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    runSync(list->reload());
    EXPECT_EQ(sink.errors.size(), 1);
}

// Select-all takes what the search finds, also past the loaded page, and
// nothing the search hides; the selection stays across searches, and
// deselect-all empties it.
TEST_P(ListStateTest, SelectAllFollowsTheSearchAndTheSelectionOutlivesIt)
{
    QStringList names = numbered(23);
    names << QStringLiteral("Nut") << QStringLiteral("Washer");
    auto list = open(names);
    list->table().resetSearchState(QStringLiteral("Set"));
    runSync(list->fetch(true));
    ASSERT_EQ(list->rows().size(), 20);
    runSync(list->selectAll());
    runSync(list->fetch(false)); // the last rows, to know their names
    EXPECT_EQ(list->selected(), numbered(23));

    list->table().resetSearchState(QStringLiteral("Nut"));
    runSync(list->fetch(true));
    list->select(QStringLiteral("Nut"), true);
    EXPECT_EQ(list->selected().size(), 24);
    EXPECT_FALSE(list->selected().contains(QStringLiteral("Washer")));

    list->table().deselectAllFiltered();
    EXPECT_TRUE(list->selected().isEmpty());
}

// A selected row the search hides is not counted, not acted on, and stays
// selected: the count, and what the action sends, are the rows shown and
// ticked.
TEST_P(ListStateTest, BulkActionLeavesASelectedRowTheSearchHides)
{
    auto list = open({QStringLiteral("Alpha"), QStringLiteral("Beta one"), QStringLiteral("Beta two")});
    runSync(list->fetch(true));
    list->select(QStringLiteral("Alpha"), true);
    EXPECT_EQ(list->table().bulkCount(), 1);
    list->table().resetSearchState(QStringLiteral("Beta"));
    EXPECT_EQ(list->table().bulkCount(), 0) << "the new search shows no selected row yet";
    runSync(list->fetch(true));
    list->select(QStringLiteral("Beta one"), true);
    EXPECT_EQ(list->table().bulkCount(), 1);

    runSync(list->bulk());
    EXPECT_EQ(service.recorder().count(GetParam().bulkMethod), 1u);
    ASSERT_FALSE(sink.infos.isEmpty());
    EXPECT_TRUE(sink.infos.last().endsWith(QStringLiteral(" (1)"))) << sink.infos.last().toStdString();
    EXPECT_EQ(list->rows(), QStringList{QStringLiteral("Beta two")}); // reloaded under the search
    EXPECT_EQ(list->selected(), QStringList{QStringLiteral("Alpha")});

    list->table().resetSearchState(QString());
    runSync(list->fetch(true));
    EXPECT_EQ(list->rows(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta two")}));
}

// A refresh of the first page holds the ticks against what the service
// has: a ticked row another client deleted leaves the selection, on the
// reloaded page or past it (past it the service's id list tells), while a
// tick on a row of a page not loaded again stays, and is sent.
TEST_P(ListStateTest, ARefreshDropsTheTicksOfDeletedRowsAndKeepsTheRest)
{
    auto list = open(numbered(45));
    runSync(list->fetch(true));
    runSync(list->fetch(false));
    const QStringList loaded = list->rows();
    ASSERT_EQ(loaded.size(), 40);
    // Two rows of the first page and two of the second; one of each goes.
    const QString kept = loaded[0];
    const QString gone = loaded[1];
    const QString keptPast = loaded[24];
    const QString gonePast = loaded[29];
    for (const QString& name : {kept, gone, keptPast, gonePast}) {
        list->select(name, true);
    }
    ASSERT_EQ(list->table().bulkCount(), 4);
    for (const QString& name : {gone, gonePast}) {
        GetParam().removeElsewhere(*this, list->idText(name));
    }

    service.recorder().clear();
    runSync(list->fetch(true)); // the refresh: the first page again
    EXPECT_FALSE(list->rows().contains(keptPast));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->table().bulkCount() == 2; }, kWaitMs))
        << list->selected().join(u'|').toStdString();
    QStringList expected{kept, keptPast};
    expected.sort();
    EXPECT_EQ(list->selected(), expected);
    EXPECT_EQ(service.recorder().count(GetParam().idsMethod), 1u);

    runSync(list->bulk());
    ASSERT_FALSE(sink.infos.isEmpty());
    EXPECT_TRUE(sink.infos.last().endsWith(QStringLiteral(" (2)"))) << sink.infos.last().toStdString();
    runSync(list->fetch(false));
    runSync(list->fetch(false));
    EXPECT_EQ(list->rows().size(), 41);
    EXPECT_FALSE(list->rows().contains(keptPast));
}

// Rows are busy while an operation holds them; the list is busy while any
// row is, and a bulk action holds its rows until its reload is done.
TEST_P(ListStateTest, BusyMarksHoldRowsAndTheList)
{
    auto list = open({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    runSync(list->fetch(true));
    EXPECT_FALSE(list->table().isListBusy());
    list->setBusy(QStringLiteral("Alpha"), true);
    EXPECT_TRUE(list->isBusy(QStringLiteral("Alpha")));
    EXPECT_FALSE(list->isBusy(QStringLiteral("Beta")));
    EXPECT_TRUE(list->table().isListBusy());

    list->select(QStringLiteral("Alpha"), true);
    const auto gate = service.faults().holdNext(GetParam().bulkMethod);
    auto running = list->bulk();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    EXPECT_TRUE(list->isBusy(QStringLiteral("Alpha"))); // while the bulk action runs
    gate->open();
    // The row operation still holds Alpha after the bulk action ended.
    runSync(std::move(running));
    EXPECT_TRUE(list->table().isListBusy());
    list->setBusy(QStringLiteral("Alpha"), false);
    EXPECT_FALSE(list->table().isListBusy());
}

// A call on one row holds that row busy while it runs; a failure is shown,
// keeps the row and clears the mark; a success changes the rows.
TEST_P(ListStateTest, ARowCallHoldsItsRowAndShowsItsFailure)
{
    auto list = open({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    runSync(list->fetch(true));
    service.faults().failNext(GetParam().rowMethod, grpc::Status(grpc::StatusCode::FAILED_PRECONDITION, "refused"));
    sink.errors.clear();
    EXPECT_FALSE(runSync(list->removeOne(QStringLiteral("Alpha"))));
    EXPECT_EQ(sink.errors.size(), 1);
    EXPECT_FALSE(list->table().isListBusy());
    EXPECT_EQ(list->rows(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));

    const auto gate = service.faults().holdNext(GetParam().rowMethod);
    auto running = list->removeOne(QStringLiteral("Alpha"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    // While the call runs.
    EXPECT_TRUE(list->isBusy(QStringLiteral("Alpha")));
    EXPECT_FALSE(list->isBusy(QStringLiteral("Beta")));
    gate->open();
    EXPECT_TRUE(runSync(std::move(running)));
    EXPECT_FALSE(list->table().isListBusy());
    EXPECT_EQ(list->rows(), QStringList{QStringLiteral("Beta")});
}

// Typing applies only the last text, trimmed, once the typing pauses.
TEST(ListSearch, AppliesTheLastTextAfterThePause)
{
    ListSearch search(50);
    QStringList applied;
    QElapsedTimer clock;
    clock.start();
    search.type(QStringLiteral("bo"), [&](const QString& t) { applied << t; });
    search.type(QStringLiteral(" bolt "), [&](const QString& t) { applied << t; });
    EXPECT_TRUE(search.isPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !applied.isEmpty(); }, kWaitMs));
    // Not before the pause (a coarse timer may fire up to 5 % early).
    EXPECT_GE(clock.elapsed(), 47);
    // Nothing is left waiting: the earlier text is never applied after it.
    EXPECT_FALSE(search.isPending());
    EXPECT_EQ(applied, QStringList{QStringLiteral("bolt")});

    search.type(QStringLiteral("nut"), [&](const QString& t) { applied << t; });
    search.cancel();
    // Nothing is left waiting: a cancelled text is never applied.
    EXPECT_FALSE(search.isPending());
    EXPECT_EQ(applied.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ListStateTest,
    ::testing::Values(
        ListScreenCase{"GlobalUnitSets", "/morlan.UnitsService/List", "/morlan.UnitsService/DeleteBatch",
                       "/morlan.UnitsService/Delete",
                       [](ListStateTest& t, const QStringList& names) {
                           for (const QString& n : names) {
                               runSync(t.units->createUnit(n, pieces()));
                           }
                       },
                       [](ListStateTest& t) -> std::unique_ptr<ListHandle> {
                           return std::make_unique<ControllerHandle<UnitListController>>(
                               std::make_unique<UnitListController>(t.units), [](const Unit& u) { return u.name; },
                               [](UnitListController& c) { return c.deleteSelectedUnits(); },
                               [](UnitListController& c, Unit u) { return c.deleteUnit(u); });
                       },
                       "/morlan.UnitsService/ListID",
                       [](ListStateTest& t, const QString& id) { runSync(t.units->deleteUnit(id.toInt())); }},
        ListScreenCase{"WorkspaceUnitSets", "/morlan.WsUnitsService/List", "/morlan.WsUnitsService/DeleteBatch",
                       "/morlan.WsUnitsService/Delete",
                       [](ListStateTest& t, const QStringList& names) {
                           for (const QString& n : names) {
                               runSync(t.wsUnits->createWsUnit(n, pieces()));
                           }
                       },
                       [](ListStateTest& t) -> std::unique_ptr<ListHandle> {
                           return std::make_unique<ControllerHandle<WsUnitListController>>(
                               std::make_unique<WsUnitListController>(t.wsUnits),
                               [](const WsUnit& u) { return u.name; },
                               [](WsUnitListController& c) { return c.deleteSelectedUnits(); },
                               [](WsUnitListController& c, WsUnit u) { return c.deleteUnit(u); });
                       },
                       "/morlan.WsUnitsService/ListID",
                       [](ListStateTest& t, const QString& id) { runSync(t.wsUnits->deleteWsUnit(id.toInt())); }},
        ListScreenCase{"Organisations", "/morlan.OrgsService/List", "/morlan.OrgsService/DeleteBatch",
                       "/morlan.OrgsService/Delete",
                       [](ListStateTest& t, const QStringList& names) {
                           int n = 0;
                           for (const QString& name : names) {
                               Org o;
                               o.inn = QStringLiteral("60000%1").arg(++n, 5, 10, QLatin1Char('0'));
                               o.ogrn = QStringLiteral("1020000000000");
                               o.fullName = name;
                               o.shortName = name;
                               runSync(t.orgs->createOrg(o));
                           }
                       },
                       [](ListStateTest& t) -> std::unique_ptr<ListHandle> {
                           return std::make_unique<ControllerHandle<OrgListController>>(
                               std::make_unique<OrgListController>(t.orgs), [](const Org& o) { return o.fullName; },
                               [](OrgListController& c) { return c.deleteSelectedOrgs(); },
                               [](OrgListController& c, Org o) { return c.deleteOrg(o); });
                       },
                       "/morlan.OrgsService/ListINNs",
                       [](ListStateTest& t, const QString& inn) { runSync(t.orgs->deleteOrg(inn)); }},
        ListScreenCase{"Products", "/morlan.WsProductsService/List", "/morlan.WsProductsService/DeleteBatch",
                       "/morlan.WsProductsService/Delete",
                       [](ListStateTest& t, const QStringList& names) {
                           for (const QString& n : names) {
                               runSync(t.products.products->createProduct(QString(), QString(), QString(),
                                                                          std::nullopt, QString(), n, pieces()));
                           }
                       },
                       [](ListStateTest& t) -> std::unique_ptr<ListHandle> {
                           return std::make_unique<ControllerHandle<ProductListController>>(
                               std::make_unique<ProductListController>(t.products),
                               [](const Product& p) { return p.name; },
                               [](ProductListController& c) { return c.deleteSelectedProducts(); },
                               [](ProductListController& c, Product p) { return c.deleteProduct(p); });
                       },
                       "/morlan.WsProductsService/ListIDs",
                       [](ListStateTest& t, const QString& id) { runSync(t.products.products->deleteProduct(id)); }}),
    [](const ::testing::TestParamInfo<ListScreenCase>& info) { return std::string(info.param.name); });
