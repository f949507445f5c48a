// Billing against the local test service: plans, a subscription paid from
// the balance, top-ups, a payment created and then checked, batches and
// the errors the service gives.

#include "workspace_billing_fixture.h"

#include "core/errors/api_exception.h"
#include "domain/state_exception.h"

#include "billing.pb.h"

using morlan::test::failureOf;
using morlan::test::runSync;

using Billing = WorkspaceBillingFixture;

// Follows money through the billing calls: top-ups and confirmed payments add to a workspace's
// balance, and subscriptions take from it. The service keeps plans, payments and balances between
// calls, so the steps of a test build on each other and cannot be reordered freely. Besides the
// returned models, the tests look at recorded requests through callsOf to see which fields were
// sent and which were left out.
TEST_F(Billing, APlanChangeMovesTheBalance) {
    signIn(); // Ann is an administrator
    EXPECT_EQ(runSync(billing->createPlan(QStringLiteral("Small teams"), std::nullopt, QStringLiteral("Standard"), 30,
                                          QStringLiteral("990.00"))),
              QStringLiteral("Plan created"));
    // The cast is not checked at run time, so the message type has to match the method path given
    // to callsOf.
    const auto *created = static_cast<const morlan::CreatePlanRequest *>(
        callsOf("/morlan.BillingService/CreatePlan").back().request.get());
    // The missing member limit is left out of the request rather than sent as 0, and the plan read
    // back has no limit either.
    EXPECT_TRUE(created->has_perioddays());
    EXPECT_FALSE(created->has_maxmembers());

    // The argument is the limit; the page is not given and is sent as 1.
    const PaginatedBillingPlans plans = runSync(billing->listPlans(200));
    ASSERT_EQ(plans.items.size(), 1);
    const BillingPlan plan = plans.items[0];
    EXPECT_EQ(plan.price, QStringLiteral("990.00"));
    EXPECT_EQ(plan.periodDays, 30);
    EXPECT_FALSE(plan.maxMembers);
    EXPECT_EQ(plans.page, 1);
    EXPECT_EQ(plans.total, 1);
    const auto *asked =
        static_cast<const morlan::ListPlansRequest *>(callsOf("/morlan.BillingService/ListPlans").back().request.get());
    EXPECT_EQ(asked->page(), 1);
    EXPECT_EQ(asked->limit(), 200);
    // The sort field is sent although it is empty, which differs from leaving it out, so both its
    // presence and its value are checked.
    EXPECT_TRUE(asked->has_sortby() && asked->sortby().empty());
    EXPECT_EQ(asked->workspaceid(), "");

    // The comma is passed on as typed, and it is the service that turns "1000,5" into 1000.50.
    const BalanceTransaction topUp = runSync(billing->topUp(QStringLiteral("1000,5"), workspaceId));
    EXPECT_EQ(topUp.type, QStringLiteral("topup"));
    EXPECT_EQ(topUp.balanceAfter, QStringLiteral("1000.50"));
    EXPECT_FALSE(topUp.refundId);
    const auto *sent =
        static_cast<const morlan::TopUpRequest *>(callsOf("/morlan.BillingService/TopUp").back().request.get());
    EXPECT_EQ(sent->amount(), "1000,5"); // the text as the user typed it
    EXPECT_EQ(sent->description(), "");

    // Subscribing pays the first period at once: 1000.50 minus 990.00 leaves the 10.50 checked
    // below.
    const BillingSubscription subscription = runSync(billing->subscribeForWorkspace(plan.id, workspaceId));
    EXPECT_EQ(subscription.planId, plan.id);
    EXPECT_EQ(subscription.status, QStringLiteral("active"));
    // Both times are optional, so they have to be present before the 30 days between them are
    // worked out.
    ASSERT_TRUE(subscription.startedAt && subscription.expiresAt);
    EXPECT_EQ(subscription.startedAt->daysTo(*subscription.expiresAt), 30);
    EXPECT_EQ(subscription.createdByEmail, QStringLiteral("ann@example.test"));

    EXPECT_EQ(runSync(billing->getBalance(workspaceId)).amount, QStringLiteral("10.50"));
    const PaginatedTransactions transactions = runSync(billing->listTransactions(workspaceId));
    ASSERT_EQ(transactions.items.size(), 2);
    EXPECT_EQ(transactions.items[0].type, QStringLiteral("subscription")); // newest first
    // The charge is listed as 990.00 without a minus sign; the type tells that it was taken from
    // the balance.
    EXPECT_EQ(transactions.items[0].amount, QStringLiteral("990.00"));
    // With only the workspace given, the client asks for page 1 with 50 entries and sends no type
    // filter.
    const auto *listed = static_cast<const morlan::ListTransactionsRequest *>(
        callsOf("/morlan.BillingService/ListTransactions").back().request.get());
    EXPECT_EQ(listed->page(), 1);
    EXPECT_EQ(listed->limit(), 50);
    EXPECT_FALSE(listed->has_type());

    EXPECT_EQ(runSync(billing->enableAutoRenew(workspaceId)), QStringLiteral("Auto-renewal enabled"));
    // The enable call returns only a message, so the flag is confirmed on the subscription read
    // back from the service.
    const SubscriptionsList subscriptions = runSync(billing->listSubscriptions(workspaceId));
    ASSERT_EQ(subscriptions.items.size(), 1);
    EXPECT_TRUE(subscriptions.items[0].autoRenew);

    // The workspace list has to show the same plan and balance as the billing calls. The three
    // parts are optional, hence the ASSERT before they are read.
    const PaginatedWorkspaceDetails list = runSync(workspaces->listWorkspacesPaginated(1));
    ASSERT_TRUE(list.items[0].plan && list.items[0].subscription && list.items[0].balance);
    EXPECT_EQ(list.items[0].plan->name, QStringLiteral("Standard"));
    EXPECT_EQ(list.items[0].balance->amount, QStringLiteral("10.50"));

    // Not enough money for a second period: refused with the service's detail.
    const ApiException refused = failureOf<ApiException>(billing->subscribeForWorkspace(plan.id, workspaceId));
    // The balance of 10.50 does not cover another 990.00. The balance read afterwards shows that
    // the refused call took nothing.
    EXPECT_EQ(refused.code, 22002);
    EXPECT_EQ(refused.httpStatus, 402);
    EXPECT_EQ(runSync(billing->getBalance(workspaceId)).amount, QStringLiteral("10.50"));
}

TEST_F(Billing, APaymentIsCreatedAndThenChecked) {
    signIn();
    // The empty display name and the missing value after it are treated alike: neither field is
    // present in the request.
    const YooKassaPaymentSession payment = runSync(billing->createYooKassaPayment(
        QStringLiteral("250.5"), QStringLiteral(""), std::nullopt, QStringLiteral("individual"), workspaceId));
    EXPECT_FALSE(payment.paymentId.isEmpty());
    const auto *sent = static_cast<const morlan::CreateYooKassaPaymentRequest *>(
        callsOf("/morlan.BillingService/CreateYooKassaPayment").back().request.get());
    EXPECT_EQ(sent->payertype(), "individual");
    EXPECT_FALSE(sent->has_payerdisplayname()); // empty: not sent
    EXPECT_FALSE(sent->has_payerinn());
    EXPECT_FALSE(sent->has_returnurl());

    // The payment exists but is not confirmed yet, so the check reports no balance at all instead
    // of an unchanged one.
    const YooKassaCheckResult pending = runSync(billing->checkYooKassaPayment(payment.paymentId, workspaceId));
    EXPECT_EQ(pending.status, QStringLiteral("pending"));
    EXPECT_FALSE(pending.balanceUpdated);
    EXPECT_FALSE(pending.balance);

    // The payer finishes on the payment page.
    service.state().with<testservice::BillingState>(
        [&](testservice::BillingState &b) { b.payments[payment.paymentId.toStdString()].confirmed = true; });
    // The balance changes on this check, the first after the confirmation: it goes from nothing to
    // 250.50.
    const YooKassaCheckResult paid = runSync(billing->checkYooKassaPayment(payment.paymentId, workspaceId));
    EXPECT_EQ(paid.status, QStringLiteral("succeeded"));
    EXPECT_TRUE(paid.balanceUpdated);
    ASSERT_TRUE(paid.balance);
    EXPECT_EQ(paid.balance->amount, QStringLiteral("250.50"));

    // Checking a finished payment again still returns the balance, but adds nothing: it stays
    // 250.50 instead of becoming 501.00. The single transaction below confirms this.
    const YooKassaCheckResult again = runSync(billing->checkYooKassaPayment(payment.paymentId, workspaceId));
    EXPECT_FALSE(again.balanceUpdated); // credited once
    EXPECT_EQ(again.balance->amount, QStringLiteral("250.50"));
    const PaginatedTransactions transactions = runSync(billing->listTransactions(workspaceId));
    ASSERT_EQ(transactions.items.size(), 1);
    EXPECT_EQ(transactions.items[0].paymentId, payment.paymentId);

    // A payment id unknown to the service ends in an error with its own code, not in a pending
    // result.
    const ApiException unknown =
        failureOf<ApiException>(billing->checkYooKassaPayment(QStringLiteral("no-such-payment"), workspaceId));
    EXPECT_EQ(unknown.code, 22005);
}

TEST_F(Billing, BatchesReportWhatFailedAndPlansNeedAnAdministrator) {
    signIn();
    // The plan is put straight into the service's state, and with() hands back the id that the
    // lambda returns.
    const std::string planId = service.state().with<testservice::BillingState>(
        [](testservice::BillingState &b) { return b.addPlan("Old", "10.00", std::nullopt); });
    // The real plan is deleted although the other id fails, and the error text names the id that
    // was not found.
    const BatchResult result =
        runSync(billing->deletePlanBatch({QString::fromStdString(planId), QStringLiteral("missing")}));
    EXPECT_EQ(result.count, 1);
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors[0].contains(QStringLiteral("missing")));

    // From here on the calls are made as Bob, who is refused with 403 for a top-up of the same
    // kind that Ann could make.
    signInAs(bobId);
    const ApiException denied = failureOf<ApiException>(billing->topUp(QStringLiteral("5.00"), workspaceId));
    EXPECT_EQ(denied.httpStatus, 403);

    // With the user's tokens gone the failure is a StateException with the client's own message,
    // not an ApiException carrying a code from the service.
    morlan::test::runSync(tokens->clear());
    EXPECT_EQ(failureText<StateException>(billing->getBalance(workspaceId)),
              QStringLiteral("Необходима авторизация"));
}
