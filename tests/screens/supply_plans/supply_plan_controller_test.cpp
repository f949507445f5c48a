// The supply-plan controller against the local test service: positions of
// the selected and the checked stocks, latest load wins, a failed load
// empties the panel, the exact messages of the batch operations, the stock
// operations' refusals, the product form's requests and the layout metrics
// of the screen.
#include "supply_plan_fixture.h"
#include "../../data/org_lookup_check.h"
#include "support/wait.h"

#include "screens/shared/stocks/stock_tree.h"
#include "screens/supply_plans/supply_plan_split_metrics.h"
#include "support/languages.h"

#include "ws_supply_plans.pb.h"

#include <QTest>

using morlan::test::kWaitMs;
using morlan::test::kEn;
using morlan::test::kRu;
using morlan::test::runSync;
using morlan::test::ScopedLanguage;

namespace {

class SupplyPlanControllerTest : public SupplyPlanFixture {
protected:
    StockTreeNodePtr node(WsSupplyPlanListController& c, const QString& id)
    {
        StockTreeNodePtr n = c.tree().findNodeById(id);
        EXPECT_TRUE(n) << id.toStdString();
        return n;
    }
    static QStringList products(const WsSupplyPlanListController& c)
    {
        QStringList out;
        for (const SupplyPlan& p : c.plans())
            out << p.productId;
        return out;
    }
};

} // namespace

TEST_F(SupplyPlanControllerTest, PositionsFollowSelectionAndCheckMarks)
{
    WsSupplyPlanListController c(services);
    runSync(c.loadTree());
    EXPECT_TRUE(c.rootSelected());
    EXPECT_TRUE(c.plans().isEmpty());
    EXPECT_EQ(calls("/morlan.WsSupplyPlansService/ListPaginated"), 0u);

    runSync(c.selectNode(node(c, site)));
    EXPECT_EQ(products(c), (QStringList{"p1", "p2"}));
    EXPECT_EQ(c.plansTotal(), 2);
    const int revision = c.plansRevision();
    c.setPlanSelected(c.plans().first().id, true);

    // Checking Site takes its whole subtree (Yard, Bay), one request each in
    // check order; Shop adds its five: 2 + 0 + 0 + 5.
    service.recorder().clear();
    runSync(c.toggleCheck(node(c, site)));
    EXPECT_EQ(c.checkedStockIds(), (QStringList{site, yard, bay}));
    EXPECT_TRUE(c.selectedPlanIds().isEmpty()) << "a load empties the row selection";
    runSync(c.toggleCheck(node(c, shop)));
    EXPECT_EQ(c.plans().size(), 7);
    EXPECT_EQ(c.plansTotal(), 7);
    EXPECT_GT(c.plansRevision(), revision);
    const auto* last =
        service.recorder().last("/morlan.WsSupplyPlansService/ListPaginated")->requestAs<morlan::ListSupplyPlansPaginatedRequest>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->limit(), 1000);
    EXPECT_EQ(last->page(), 1);
    EXPECT_FALSE(last->has_search());

    // A failed load of the checked stocks leaves no rows that no longer
    // match the check marks.
    const int before = c.plansRevision();
    service.faults().failNext("/morlan.WsSupplyPlansService/ListPaginated",
                              grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    runSync(c.refreshPlans());
    EXPECT_TRUE(c.plans().isEmpty());
    EXPECT_EQ(c.plansTotal(), 0);
    EXPECT_GT(c.plansRevision(), before);
    EXPECT_FALSE(c.plansLoading());
    ASSERT_FALSE(sink.messages.isEmpty());
    EXPECT_EQ(sink.messages.last().status, AppMessageStatus::error);

    // The root row clears every check mark and the positions, without a call.
    runSync(c.refreshPlans());
    service.recorder().clear();
    c.selectRoot();
    EXPECT_TRUE(c.checkedStockIds().isEmpty());
    EXPECT_TRUE(c.plans().isEmpty());
    EXPECT_EQ(service.recorder().count(), 0u);
}

TEST_F(SupplyPlanControllerTest, TheLatestLoadWinsAndCutsAreReported)
{
    WsSupplyPlanListController c(services);
    runSync(c.loadTree());
    // Site's answer is held; Shop, selected after it, answers first.
    const auto gate = service.faults().holdNext("/morlan.WsSupplyPlansService/ListPaginated");
    QCoro::Task<void> slow = c.selectNode(node(c, site));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    runSync(c.selectNode(node(c, shop)));
    EXPECT_EQ(c.plans().size(), 5);
    EXPECT_FALSE(c.plansLoading());
    gate->open();
    runSync(std::move(slow));
    EXPECT_EQ(c.plans().size(), 5) << "the older load must not replace the newer one";
    EXPECT_EQ(c.selectedStock()->id, shop);
    EXPECT_FALSE(c.plansIncomplete());

    // More than one request returns: the rows are cut, the total is the
    // service's and the cut is flagged.
    service.state().with<testservice::StocksState>([&](testservice::StocksState& s) {
        auto& w = s.workspaces["ws-1"];
        for (int i = 0; i < 1000; ++i) {
            testservice::PlanPosition p;
            p.id = "bulk-" + std::to_string(i);
            p.providerId = factory.toStdString();
            p.targetId = shop.toStdString();
            p.productId = "p1";
            p.planned = 1;
            w.plans.push_back(p);
        }
    });
    runSync(c.refreshPlans());
    EXPECT_EQ(c.plans().size(), 1000);
    EXPECT_EQ(c.plansTotal(), 1005);
    EXPECT_TRUE(c.plansIncomplete());
}

TEST_F(SupplyPlanControllerTest, BatchMessagesAndWrites)
{
    std::optional<ScopedLanguage> language(std::in_place, kRu);
    WsSupplyPlanListController c(services);
    runSync(c.loadTree());
    runSync(c.selectNode(node(c, shop)));
    const QList<SupplyPlan> shopPlans = c.plans();
    ASSERT_EQ(shopPlans.size(), 5);

    // Nothing selected: nothing happens.
    service.recorder().clear();
    EXPECT_FALSE(runSync(c.deleteSupplyPlanBatch({})));
    EXPECT_EQ(service.recorder().count(), 0u);

    struct Case {
        const char* what;
        std::function<bool()> run;
        AppMessageStatus status;
        QString text;
    };
    const QList<Case> cases = {
        {"delete with one refused",
         [&] { return runSync(c.deleteSupplyPlanBatch({shopPlans[0].id, shopPlans[1].id, QStringLiteral("gone")})); },
         AppMessageStatus::warn, QStringLiteral("Удалено 2, ошибок: 1")},
        {"delete all accepted", [&] { return runSync(c.deleteSupplyPlanBatch({shopPlans[2].id})); },
         AppMessageStatus::info, QStringLiteral("Удалено позиций: 1")},
        {"CSV all accepted",
         [&] {
             QByteArray csv("article,planned_qty\n");
             for (int i = 0; i < 10; ++i)
                 csv += "B-1," + QByteArray::number(i + 1) + "\n";
             return runSync(c.createSupplyPlanCSV(csv, std::nullopt, factory, shop));
         },
         AppMessageStatus::info, QStringLiteral("CSV импорт выполнен (10)")},
        {"CSV with refused rows",
         [&] {
             QByteArray csv("article,planned_qty\n");
             for (int i = 0; i < 8; ++i)
                 csv += "N-3,2\n";
             csv += "X-0,1\nN-3,-4\n";
             return runSync(c.createSupplyPlanCSV(csv, std::nullopt, factory, shop));
         },
         AppMessageStatus::warn, QStringLiteral("CSV: 8 записей, ошибок: 2")},
        {"create", [&] { return runSync(c.createSupplyPlan(std::nullopt, std::nullopt, "3,5", "p3", factory, site)); },
         AppMessageStatus::info, QStringLiteral("Позиция плана создана")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sink.messages.clear();
        EXPECT_TRUE(k.run());
        ASSERT_FALSE(sink.messages.isEmpty());
        EXPECT_EQ(sink.messages.first().text, k.text);
        EXPECT_EQ(sink.messages.first().status, k.status);
        EXPECT_FALSE(c.busy());
    }
    // The batch operations reloaded the panel; the create did not.
    EXPECT_EQ(c.plans().size(), 2 + 10 + 8);

    // An update sends the position's own stocks and product back and, with
    // the note emptied, no note; in the English window it says so in English.
    language.reset();
    language.emplace(kEn);
    const SupplyPlan first = c.plans().first();
    c.setPlanSelected(first.id, true);
    sink.messages.clear();
    EXPECT_TRUE(runSync(c.updateSupplyPlan(first.id, std::nullopt, "7", first.productId, first.providerId, first.targetId)));
    EXPECT_EQ(sink.texts(), QStringList{QStringLiteral("Plan position updated")});
    const auto* sent =
        service.recorder().last("/morlan.WsSupplyPlansService/Update")->requestAs<morlan::UpdateSupplyPlanRequest>();
    ASSERT_NE(sent, nullptr);
    EXPECT_FALSE(sent->has_note());
    EXPECT_EQ(sent->productid(), first.productId.toStdString());
    EXPECT_TRUE(c.selectedPlanIds().isEmpty());

    // A refused write keeps busy off and reports under the operation's key.
    service.faults().failNext("/morlan.WsSupplyPlansService/DeleteBatch",
                              grpc::Status(grpc::StatusCode::INTERNAL, "boom"));
    sink.messages.clear();
    EXPECT_FALSE(runSync(c.deleteSupplyPlanBatch({first.id})));
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages.first().status, AppMessageStatus::error);
    EXPECT_FALSE(c.busy());
}

TEST_F(SupplyPlanControllerTest, StockOperationsRefuseBadInputRightsAndMovesIntoTheirOwnBranch)
{
    const ScopedLanguage russian(kRu);
    WsSupplyPlanListController c(services);
    runSync(c.loadTree());
    runSync(c.toggleCheck(node(c, site))); // loads Yard and Bay
    const Stock siteStock = node(c, site)->stock;
    const Stock bayStock = node(c, bay)->stock;

    service.recorder().clear();
    EXPECT_FALSE(runSync(c.createStock(QStringLiteral("7700000002"), QStringLiteral("   "), QStringLiteral("4"))));
    EXPECT_FALSE(runSync(c.updateStock(site, QString())));
    EXPECT_FALSE(runSync(c.moveStock(siteStock, bayStock)));
    EXPECT_FALSE(runSync(c.moveStock(siteStock, siteStock)));
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_EQ(sink.texts().count(QStringLiteral("Введите название склада")), 2) << sink.texts().join('|').toStdString();

    // A member without manager rights changes nothing.
    mayWrite = false;
    sink.messages.clear();
    EXPECT_FALSE(runSync(c.createSupplyPlan(std::nullopt, std::nullopt, "1", "p1", factory, site)));
    EXPECT_FALSE(runSync(c.blockStock(shop)));
    EXPECT_EQ(service.recorder().count(), 0u);
    ASSERT_EQ(sink.messages.size(), 2);
    EXPECT_EQ(sink.messages[0].status, AppMessageStatus::error);
    EXPECT_EQ(sink.messages[1].text, sink.messages[0].text);
    mayWrite = true;

    // A move into another branch is the service's to refuse; within the
    // branch it goes through and the tree reloads with the selection kept.
    runSync(c.selectNode(node(c, bay)));
    sink.messages.clear();
    EXPECT_TRUE(runSync(c.moveStock(bayStock, siteStock)));
    EXPECT_EQ(sink.texts().first(), QStringLiteral("Склад перемещён"));
    ASSERT_TRUE(c.selectedStock());
    EXPECT_EQ(c.selectedStock()->id, bay);

    // Deleting the selected stock leaves no stock selected.
    EXPECT_TRUE(runSync(c.deleteStock(bay)));
    EXPECT_FALSE(c.selectedStock());
}

TEST(SupplyPlanSplitMetricsTest, HeightsAndGutters)
{
    const struct {
        double height;
        double ratio;
        double top;
        double bottom;
    } heights[] = {
        {400, 0.4, 148, 244},   {400, 0.85, 148, 244}, {1000, 0.4, 396.8, 595.2},
        {1000, 0.15, 148.8, 843.2}, {1000, 0.85, 712, 280}, {100, 0.4, 92, 0},
        {4, 0.4, 0, 0},         {-1, 0.4, 236.8, 355.2}, // unbounded: 600
    };
    for (const auto& h : heights) {
        const SupplyPlanSplitMetrics m = SupplyPlanSplitMetrics::compute(h.height, h.ratio);
        EXPECT_NEAR(m.top, h.top, 1e-9) << h.height << " " << h.ratio;
        EXPECT_NEAR(m.bottom, h.bottom, 1e-9) << h.height << " " << h.ratio;
    }
    EXPECT_DOUBLE_EQ(SupplyPlanSplitMetrics::dragRatio(0.4, -5000, 1000), 0.15);
    EXPECT_DOUBLE_EQ(SupplyPlanSplitMetrics::dragRatio(0.4, 5000, 1000), 0.85);
    EXPECT_DOUBLE_EQ(SupplyPlanSplitMetrics::dragRatio(0.4, 100, 1000), 0.5);
    EXPECT_EQ(SupplyPlanSplitMetrics::gutterForWidth(1190), 24);
    EXPECT_EQ(SupplyPlanSplitMetrics::gutterForWidth(1189), 12);
    EXPECT_EQ(SupplyPlanSplitMetrics::gutterForWidth(1600), 24);
    EXPECT_EQ(SupplyPlanSplitMetrics::gutterForWidth(std::numeric_limits<double>::quiet_NaN()), 12);
}

TEST_F(SupplyPlanControllerTest, TheProductFormRequestsAnswerOrFallBackWithAnError)
{
    WsSupplyPlanListController c(services);
    const PaginatedProducts page = runSync(c.listProducts(1, 20, std::nullopt));
    EXPECT_EQ(page.items.size(), 5);
    EXPECT_TRUE(sink.messages.isEmpty());

    // A blank query or INN asks nothing.
    service.recorder().clear();
    EXPECT_TRUE(runSync(c.searchOrgs(QStringLiteral("  "))).isEmpty());
    EXPECT_FALSE(runSync(c.fetchOrgData(QString())).has_value());
    EXPECT_EQ(service.recorder().count(), 0u);

    struct Case {
        const char* method;
        std::function<bool()> fellBack;
    };
    const QList<Case> cases = {
        // The product picker's page fails on to the picker, which says that
        // its list could not be loaded: no empty page that reads "no data".
        {"/morlan.WsProductsService/List",
         [&] {
             try {
                 runSync(c.listProducts(1, 20, std::nullopt));
             } catch (const std::exception&) {
                 return true;
             }
             return false;
         }},
        // So do the unit picker's page and the organisation search.
        {"/morlan.UnitsService/List",
         [&] {
             try {
                 runSync(c.listUnits(1, 20, std::nullopt));
             } catch (const std::exception&) {
                 return true;
             }
             return false;
         }},
        {"/morlan.OrgsService/Search",
         [&] {
             try {
                 runSync(c.searchOrgs(QStringLiteral("Acme")));
             } catch (const std::exception&) {
                 return true;
             }
             return false;
         }},
        {"/morlan.OrgsService/FetchUpdate",
         [&] { return !runSync(c.fetchOrgData(QStringLiteral("7700000002"))).has_value(); }},
        {"/morlan.OrgsService/Update", [&] { return !runSync(c.updateOrg(Org{})); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        sink.messages.clear();
        service.faults().failNext(k.method, grpc::Status(grpc::StatusCode::INTERNAL, "boom"));
        EXPECT_TRUE(k.fellBack());
        ASSERT_EQ(sink.messages.size(), 1);
        EXPECT_EQ(sink.messages.first().status, AppMessageStatus::error);
    }
}

TEST_F(SupplyPlanControllerTest, AnOrgLookupStopsWhenTheControllerIsGone)
{
    expectOrgLookupStopsWithItsController<WsSupplyPlanListController>(service, services);
}
