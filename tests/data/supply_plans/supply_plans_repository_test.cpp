// Supply plans and substitutions through WsSupplyPlansUseCases over
// "authorizedClient", against the local test service.

#include "../workspace_fixture.h"

#include "core/errors/api_exception.h"

#include "ws_supply_plans.pb.h"

using morlan::test::failureOf;
using morlan::test::runSync;

namespace {

// Runs supply plan and substitution calls against the test service and checks the models that come
// back, and in one place the request that was sent. Each test starts from a connected workspace
// with three products and two stocks, whose ids the fixture keeps as provider and target. Plans
// are created through the use cases or pushed straight into the service's state, then read back by
// target stock. Substitutions hang on a plan's id, so a plan has to be listed before one can be
// created.
class SupplyPlansTest : public WorkspaceFixture {
protected:
    // The order matters: the base SetUp builds the use cases that createTopStock calls, and
    // connectWorkspace signs the user in first. The products go straight into the state of "ws-1",
    // the default workspace of both helpers.
    void SetUp() override {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        addProducts({{"p1", "Bolt", "B-1"}, {"p2", "Bolt M8", "B-8"}, {"p3", "Nut", "N-3"}});
        provider = createTopStock(QStringLiteral("Factory"), true);
        target = createTopStock(QStringLiteral("Site"));
    }

    QString provider;
    QString target;
};

} // namespace

TEST_F(SupplyPlansTest, APlanWithASubstitution) {
    const Document contract = runSync(documents->upload(QByteArray("contract"), std::nullopt, std::nullopt,
                                                        QStringLiteral("contract.pdf"), std::nullopt));
    // The result of the call is not used, so the plan and its id are taken from the list of the
    // target stock below.
    runSync(supplyPlans->createSupplyPlan(provider, target, QStringLiteral("p1"), QStringLiteral("100"),
                                          QStringLiteral("first delivery"), QStringList{contract.id}));
    const PaginatedSupplyPlans plans = runSync(supplyPlans->listSupplyPlansPaginated(target));
    ASSERT_EQ(plans.items.size(), 1);
    EXPECT_EQ(plans.total, 1);
    const SupplyPlan plan = plans.items[0];
    EXPECT_EQ(plan.providerName, QStringLiteral("Factory"));
    EXPECT_EQ(plan.productName, QStringLiteral("Bolt"));
    EXPECT_EQ(plan.plannedQty, QStringLiteral("100"));
    EXPECT_EQ(plan.note, QStringLiteral("first delivery"));
    // The contract was passed by id when the plan was created, and is found again under the plan's
    // id with the entity type "supply_plan".
    EXPECT_EQ(runSync(documents->listByEntity(plan.id, QStringLiteral("supply_plan"))).size(), 1);

    // Of the two quantities, the second one, 38.5, comes back as qtySubstitute.
    const SupplyPlanSubstitution created = runSync(supplyPlans->createSubstitution(
        plan.id, QStringLiteral("p2"), QStringLiteral("40"), QStringLiteral("38.5"), QStringLiteral("out of stock")));
    EXPECT_EQ(created.substituteProductId, QStringLiteral("p2"));
    EXPECT_EQ(created.qtySubstitute, QStringLiteral("38.5"));
    EXPECT_EQ(created.reason, QStringLiteral("out of stock"));
    EXPECT_EQ(created.cancelledAt, std::nullopt);
    // No reason is given here, which is why the second listed substitution has none at all rather
    // than an empty text.
    runSync(supplyPlans->createSubstitution(plan.id, QStringLiteral("p3"), QStringLiteral("1"), QStringLiteral("1")));

    const SupplyPlanSubstitution cancelled = runSync(supplyPlans->cancelSubstitution(created.id));
    EXPECT_TRUE(cancelled.cancelledAt.has_value());

    // Cancelled ones are listed too, 100 at most, for this position only.
    const PaginatedSubstitutions listed = runSync(supplyPlans->listSubstitutions(plan.id));
    // The cancelled p2 entry still counts and stays ahead of p3, so index 0 is the cancelled one
    // in the checks below.
    ASSERT_EQ(listed.items.size(), 2);
    EXPECT_EQ(listed.items[0].substituteProductName, QStringLiteral("Bolt M8"));
    EXPECT_TRUE(listed.items[0].substitution.cancelledAt.has_value());
    EXPECT_EQ(listed.items[1].substitution.reason, std::nullopt);
    EXPECT_EQ(listed.items[0].userName, QStringLiteral("Ann"));
    const auto *sent =
        service.recorder().last("/morlan.WsSupplyPlansService/ListSubstitutions")->requestAs<morlan::ListSubstitutionsPaginatedRequest>();
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(sent->includecancelled());
    EXPECT_EQ(sent->limit(), 100);
    EXPECT_EQ(sent->page(), 1);
    EXPECT_FALSE(sent->has_targetid());
    // A substitution can be cancelled once; the second attempt is refused with 400.
    EXPECT_EQ(failureOf<ApiException>(supplyPlans->cancelSubstitution(created.id)).httpStatus, 400);
}

TEST_F(SupplyPlansTest, CsvImportUpdateAndBatchDeletion) {
    const BatchResult imported = runSync(supplyPlans->createSupplyPlanCSV(
        provider, target, "article,planned_qty\nB-1,10\nX-0,5\nN-3,-1\nN-3,7\n"));
    EXPECT_EQ(imported.count, 2);
    ASSERT_EQ(imported.errors.size(), 2);
    EXPECT_TRUE(imported.errors[0].startsWith(QStringLiteral("line 3")));

    PaginatedSupplyPlans plans = runSync(supplyPlans->listSupplyPlansPaginated(target));
    ASSERT_EQ(plans.items.size(), 2);
    // The update passes provider, target and product again along with the new quantity. The local
    // list keeps the old values afterwards, so the check reads the plans anew.
    runSync(supplyPlans->updateSupplyPlan(plans.items[0].id, provider, target, QStringLiteral("p1"),
                                          QStringLiteral("12"), QStringLiteral("more")));
    EXPECT_EQ(runSync(supplyPlans->listSupplyPlansPaginated(target)).items[0].plannedQty, QStringLiteral("12"));

    // The unknown id stands between two real ones to show that a failed item does not stop the
    // batch: two are deleted and one error is reported.
    const BatchResult deleted = runSync(
        supplyPlans->deleteSupplyPlanBatch({plans.items[0].id, QStringLiteral("missing"), plans.items[1].id}));
    EXPECT_EQ(deleted.count, 2);
    EXPECT_EQ(deleted.errors.size(), 1);
    EXPECT_TRUE(runSync(supplyPlans->listSupplyPlansPaginated(target)).items.isEmpty());
}

// The positions of a stock are read as one request of 1000; the total
// tells the caller that there are more.
TEST_F(SupplyPlansTest, PlansBeyondTheFirstThousandAreCounted) {
    // Writing to the state directly avoids 1200 create calls. The positions need the id of the
    // target stock, since the list is asked for by target.
    service.state().with<testservice::StocksState>([&](testservice::StocksState &s) {
        for (int i = 0; i < 1200; ++i) {
            testservice::PlanPosition p;
            p.id = "plan-x" + std::to_string(i);
            p.providerId = provider.toStdString();
            p.targetId = target.toStdString();
            p.productId = "p1";
            p.planned = 1;
            s.workspaces["ws-1"].plans.push_back(p);
        }
    });
    const PaginatedSupplyPlans plans = runSync(supplyPlans->listSupplyPlansPaginated(target));
    // Of the 1200 stored positions 1000 are returned while total stays 1200, and that difference
    // is what isIncomplete reports.
    EXPECT_EQ(plans.items.size(), 1000);
    EXPECT_EQ(plans.total, 1200);
    EXPECT_TRUE(plans.isIncomplete());
}
