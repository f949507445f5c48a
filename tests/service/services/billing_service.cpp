/*
 * Answers the billing RPCs: plans, subscriptions, workspace balances and online payments. The
 * macro near the end turns each RPC into a call of serveWithWorkspaceCaller with one handler,
 * which reads the request, fills the response and reaches the shared data through WorkspaceCaller.
 * Handlers that change something check rights and input first and change the billing state last,
 * so a refused request leaves plans, money and subscriptions as they were. Amounts are counted in
 * whole cents, and balance changes go through billing.move, with a negative amount for a charge.
 * An online payment takes two calls: createPayment records it, and checkPayment credits it once it
 * is confirmed.
 */
#include "billing_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "workspace_caller.h"

#include <google/protobuf/util/time_util.h>

namespace testservice {

namespace {

using google::protobuf::util::TimeUtil;

// Also the answer of subscribe for a plan that exists but is inactive.
grpc::Status planNotFound()
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "22001", "Plan not found", "Тариф не найден");
}

// Shared by plan prices, balance moves and online payments. A plan may have a price of zero, while
// the other two refuse a zero amount as well as text that does not parse.
grpc::Status badAmount()
{
    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "22004", "Invalid amount", "Неверная сумма");
}

grpc::Status notEnoughMoney()
{
    return appErrorStatus(grpc::StatusCode::FAILED_PRECONDITION, 402, "22002", "Not enough money on the balance",
                          "Недостаточно средств на балансе");
}

grpc::Status noSubscription()
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "22003", "The workspace has no subscription",
                          "У рабочего пространства нет подписки");
}

grpc::Status paymentNotFound()
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "22005", "Payment not found", "Платёж не найден");
}

// Returns OK for an admin, so callers pass on any other status and stop before they touch the
// data.
grpc::Status adminOnly(WorkspaceCaller& c)
{
    return c.isAdmin() ? grpc::Status::OK
                       : appErrorStatus(grpc::StatusCode::PERMISSION_DENIED, 403, "20010", "Not enough rights",
                                        "Недостаточно прав");
}

// The workspace a billing request names, which the caller may read (or
// manage).
grpc::Status workspaceOf(WorkspaceCaller& c, const std::string& id, bool manage)
{
    // The lookup comes first, so an unknown id gives "not found" whatever the caller's rights are.
    WorkspaceRecord* w = c.workspaces.find(id);
    if (!w)
        return wserr::notFound();
    // With manage set, the right to read is not enough; without it, mayRead alone decides.
    if (manage ? !c.mayManage(*w) : !c.mayRead(*w))
        return wserr::forbidden();
    return grpc::Status::OK;
}

grpc::Status message(morlan::MessageResponse& out, const char* text)
{
    out.set_message(text);
    return grpc::Status::OK;
}

morlan::WorkspaceBalanceMessage balanceOf(WorkspaceCaller& c, const std::string& workspaceId)
{
    morlan::WorkspaceBalanceMessage b;
    b.set_workspaceid(workspaceId);
    // A workspace with no entry yet gets one holding zero here, so a balance that was never moved
    // reads as zero instead of an error.
    b.set_amount(BillingState::formatCents(c.billing.balanceCents[workspaceId]));
    *b.mutable_updatedat() = TimeUtil::GetCurrentTime();
    return b;
}

// --- plans -------------------------------------------------------------------

grpc::Status getPlan(const morlan::GetPlanRequest& in, morlan::PlanResponse& out, WorkspaceCaller& c)
{
    // The active flag is not looked at, so a deactivated plan can still be read by its id even by
    // callers for whom listPlans hides it.
    auto it = c.billing.plans.find(in.id());
    if (it == c.billing.plans.end())
        return planNotFound();
    *out.mutable_plan() = it->second;
    return grpc::Status::OK;
}

grpc::Status listPlans(const morlan::ListPlansRequest& in, morlan::ListPlansResponse& out, WorkspaceCaller& c)
{
    const bool admin = c.isAdmin();
    std::vector<const morlan::BillingPlan*> found;
    // Walking planOrder gives the plans a fixed order for paging. Each id in it must exist in
    // plans, because the lookup with [] would otherwise add an empty plan; changePlan therefore
    // removes a deleted id from both.
    for (const std::string& id : c.billing.planOrder) {
        const morlan::BillingPlan& p = c.billing.plans[id];
        // Admins see inactive plans too; everyone else gets active ones only. The search on the
        // name applies to both.
        if ((admin || p.isactive()) && containsText(p.name(), in.search()))
            found.push_back(&p);
    }
    // Filtering is done before paging, so page and limit count only the plans this caller may see.
    pageOf(found, in.page(), in.limit(), out, [&](const morlan::BillingPlan* p) { *out.add_plans() = *p; });
    return grpc::Status::OK;
}

// A template because the create and update requests are separate message types with the same
// fields. Both checks come before the first write, so on failure the plan passed in is unchanged.
// The id and the active flag are left to the caller.
template <typename Request>
grpc::Status writePlan(const Request& in, morlan::BillingPlan& p)
{
    if (in.name().empty())
        return wserr::invalid("The plan needs a name", "Укажите название тарифа");
    // Parsed only to check it; the plan keeps the price as the text given, and subscribe parses it
    // again when it charges.
    if (!BillingState::parseCents(in.price()))
        return badAmount();
    p.set_name(in.name());
    p.set_description(in.description());
    p.set_price(in.price());
    // An absent optional field clears the stored value, so an update replaces the whole plan.
    // Changing only the name of a 30-day plan without sending the period again leaves it with no
    // period.
    if (in.has_perioddays())
        p.set_perioddays(in.perioddays());
    else
        p.clear_perioddays();
    if (in.has_maxmembers())
        p.set_maxmembers(in.maxmembers());
    else
        p.clear_maxmembers();
    *p.mutable_updatedat() = TimeUtil::GetCurrentTime();
    return grpc::Status::OK;
}

grpc::Status createPlan(const morlan::CreatePlanRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c)
{
    if (auto s = adminOnly(c); !s.ok())
        return s;
    // A scratch plan that exists only to run the checks, so that a bad name or price is refused
    // before addPlan stores anything.
    morlan::BillingPlan plan;
    if (auto s = writePlan(in, plan); !s.ok())
        return s;
    const std::string id = c.billing.addPlan(in.name(), in.price(), std::nullopt);
    morlan::BillingPlan& stored = c.billing.plans[id];
    // Fills in what addPlan was not given, such as the description and the member limit. The
    // status can be ignored because the same request has just passed the same checks.
    writePlan(in, stored);
    return message(out, "Plan created");
}

grpc::Status updatePlan(const morlan::UpdatePlanRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c)
{
    if (auto s = adminOnly(c); !s.ok())
        return s;
    auto it = c.billing.plans.find(in.id());
    if (it == c.billing.plans.end())
        return planNotFound();
    // The edit is made on a copy and stored only when writePlan accepts it. Starting from the
    // stored plan keeps the fields that writePlan does not set, such as the active flag.
    morlan::BillingPlan changed = it->second;
    if (auto s = writePlan(in, changed); !s.ok())
        return s;
    it->second = changed;
    return message(out, "Plan updated");
}

// One plan's activation, deactivation or deletion; false when there is no such plan.
bool changePlan(WorkspaceCaller& c, const std::string& id, int what)
{
    auto it = c.billing.plans.find(id);
    if (it == c.billing.plans.end())
        return false;
    // The values of what are 2 to delete, 1 to activate and 0 to deactivate. Setting a flag that
    // is already set still succeeds and renews the update time.
    if (what == 2) {
        c.billing.plans.erase(it);
        // The id has to leave the order list as well, or listPlans would bring the plan back as an
        // empty entry.
        std::erase(c.billing.planOrder, id);
    } else {
        it->second.set_isactive(what == 1);
        *it->second.mutable_updatedat() = TimeUtil::GetCurrentTime();
    }
    return true;
}

// A template because activation, deactivation and deletion have their own request types, each with
// an id. The admin check comes first, so other callers do not learn whether the plan exists.
template <typename Request>
grpc::Status onePlan(const Request& in, morlan::MessageResponse& out, WorkspaceCaller& c, int what)
{
    if (auto s = adminOnly(c); !s.ok())
        return s;
    if (!changePlan(c, in.id(), what))
        return planNotFound();
    return message(out, what == 1 ? "Plan activated" : what == 0 ? "Plan deactivated" : "Plan deleted");
}

grpc::Status planBatch(const morlan::UUIDArrayRequest& in, morlan::BatchResponse& out, WorkspaceCaller& c, int what)
{
    if (auto s = adminOnly(c); !s.ok())
        return s;
    int done = 0;
    // The batch is not all or nothing: an unknown id adds an error line and the rest go on, still
    // with status OK. For three ids of which one is unknown, the count is 2 with one error. An id
    // listed twice for deletion is deleted once and then reported as not found.
    for (const std::string& id : in.ids()) {
        if (changePlan(c, id, what))
            ++done;
        else
            out.add_errors("plan " + id + ": not found");
    }
    out.set_count(done);
    return grpc::Status::OK;
}

// --- subscriptions -------------------------------------------------------

grpc::Status subscribe(const morlan::SubscribeRequest& in, morlan::SubscriptionResponse& out, WorkspaceCaller& c)
{
    // Spending the workspace's money needs the right to manage it, not just to read it.
    if (auto s = workspaceOf(c, in.workspaceid(), true); !s.ok())
        return s;
    auto plan = c.billing.plans.find(in.planid());
    if (plan == c.billing.plans.end() || !plan->second.isactive())
        return planNotFound();
    // The fallback of 0 applies only to a price that does not parse, which writePlan does not let
    // into a plan.
    const std::int64_t price = BillingState::parseCents(plan->second.price()).value_or(0);
    // A balance equal to the price is enough: 49900 cents buys a plan for 49900, while 49899 is
    // refused. This is the last check; from here on the state changes.
    if (c.billing.balanceCents[in.workspaceid()] < price)
        return notEnoughMoney();

    // The plan is paid from the balance for its period; the subscription it
    // replaces ends now.
    auto& list = c.billing.subscriptions[in.workspaceid()];
    // Replaced entries stay in the list as history. Marking them before the new one is added
    // leaves at most one active subscription, which autoRenew relies on.
    for (morlan::Subscription& s : list)
        if (s.status() == "active")
            s.set_status("replaced");
    // The price goes in negated, so a plan for 49900 cents is a move of -49900.
    c.billing.move(in.workspaceid(), "subscription", -price, "Plan " + plan->second.name(), c.userId, c.email());

    morlan::Subscription s;
    s.set_id(c.billing.nextId("00000005"));
    s.set_workspaceid(in.workspaceid());
    s.set_planid(in.planid());
    s.set_status("active");
    const auto now = TimeUtil::GetCurrentTime();
    *s.mutable_startedat() = now;
    // A plan without a period leaves the expiry unset, so the subscription has no end date. With
    // 30 days it ends 30 * 86400 = 2592000 seconds after the start. The cast widens before
    // multiplying, since a 32-bit product would overflow from 24856 days on.
    if (plan->second.has_perioddays())
        *s.mutable_expiresat() = now + TimeUtil::SecondsToDuration(std::int64_t(plan->second.perioddays()) * 86400);
    s.set_autorenew(false);
    *s.mutable_createdat() = now;
    *s.mutable_updatedat() = now;
    s.set_createdby(c.userId);
    s.set_createdbyemail(c.email());
    // Appended at the end, so the list runs from oldest to newest.
    list.push_back(s);
    *out.mutable_subscription() = s;
    return grpc::Status::OK;
}

grpc::Status listSubscriptions(const morlan::ListSubscriptionsRequest& in, morlan::ListSubscriptionsResponse& out,
                               WorkspaceCaller& c)
{
    if (auto s = workspaceOf(c, in.workspaceid(), false); !s.ok())
        return s;
    // Replaced subscriptions are returned too, oldest first; the status tells them apart from the
    // active one.
    for (const morlan::Subscription& s : c.billing.subscriptions[in.workspaceid()])
        *out.add_subscriptions() = s;
    return grpc::Status::OK;
}

grpc::Status autoRenew(const morlan::AutoRenewRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c,
                       bool on)
{
    if (auto s = workspaceOf(c, in.workspaceid(), true); !s.ok())
        return s;
    // Searches from the newest entry back, since subscribe appends. A workspace that never
    // subscribed has an empty list, so the loop does not run and the answer is "no subscription",
    // as it is when no entry is active.
    for (auto s = c.billing.subscriptions[in.workspaceid()].rbegin();
         s != c.billing.subscriptions[in.workspaceid()].rend(); ++s) {
        if (s->status() == "active") {
            s->set_autorenew(on);
            *s->mutable_updatedat() = TimeUtil::GetCurrentTime();
            return message(out, on ? "Auto-renewal enabled" : "Auto-renewal disabled");
        }
    }
    return noSubscription();
}

// --- balance and transactions ---------------------------------------------

grpc::Status getBalance(const morlan::GetBalanceRequest& in, morlan::WorkspaceBalanceResponse& out,
                        WorkspaceCaller& c)
{
    if (auto s = workspaceOf(c, in.workspaceid(), false); !s.ok())
        return s;
    *out.mutable_balance() = balanceOf(c, in.workspaceid());
    return grpc::Status::OK;
}

// Serves both TopUp and TopDown: sign is 1 or -1 and decides the transaction type, the direction
// of the move and whether the balance is checked.
template <typename Request>
grpc::Status adminMove(const Request& in, morlan::BalanceTransactionResponse& out, WorkspaceCaller& c, int sign)
{
    if (auto s = adminOnly(c); !s.ok())
        return s;
    if (!c.workspaces.find(in.workspaceid()))
        return wserr::notFound();
    const auto cents = BillingState::parseCents(in.amount());
    if (!cents || *cents == 0)
        return badAmount();
    // Only a withdrawal can fail for lack of money. Taking 500 cents from a balance of 300 is
    // refused, while taking exactly 300 is allowed.
    if (sign < 0 && c.billing.balanceCents[in.workspaceid()] < *cents)
        return notEnoughMoney();
    *out.mutable_transaction() = c.billing.move(in.workspaceid(), sign > 0 ? "topup" : "topdown", sign * *cents,
                                                in.description(), c.userId, c.email());
    return grpc::Status::OK;
}

grpc::Status listTransactions(const morlan::ListTransactionsRequest& in, morlan::ListTransactionsResponse& out,
                              WorkspaceCaller& c)
{
    if (auto s = workspaceOf(c, in.workspaceid(), false); !s.ok())
        return s;
    std::vector<const morlan::BalanceTransaction*> newestFirst;
    const auto& all = c.billing.transactions[in.workspaceid()];
    // Stored transactions are in the order they were made, so the reverse walk puts the newest on
    // page one. An empty type matches all of them; otherwise it must be equal, and the search must
    // match as well.
    for (auto t = all.rbegin(); t != all.rend(); ++t)
        if ((in.type().empty() || t->type() == in.type()) && containsText(t->description(), in.search()))
            newestFirst.push_back(&*t);
    pageOf(newestFirst, in.page(), in.limit(), out,
           [&](const morlan::BalanceTransaction* t) { *out.add_transactions() = *t; });
    return grpc::Status::OK;
}

// --- online payments ----------------------------------------------------

std::string jsonEscaped(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        // Quotes and backslashes get a backslash in front, so a name such as A"B becomes A\"B and
        // cannot end the JSON string early.
        if (ch == '"' || ch == '\\')
            out += '\\';
        // Control characters are dropped, as JSON does not allow them raw inside a string. Without
        // the cast, bytes of UTF-8 text would be negative where char is signed: 0xD0 would read as
        // -48 and Cyrillic names would vanish.
        if (static_cast<unsigned char>(ch) >= 0x20)
            out += ch;
    }
    return out;
}

grpc::Status createPayment(const morlan::CreateYooKassaPaymentRequest& in, morlan::CreateYooKassaPaymentResponse& out,
                           WorkspaceCaller& c)
{
    // The right to read the workspace is enough to start a payment, unlike subscribe, which needs
    // the right to manage.
    if (auto s = workspaceOf(c, in.workspaceid(), false); !s.ok())
        return s;
    const auto cents = BillingState::parseCents(in.amount());
    if (!cents || *cents == 0)
        return badAmount();
    // The payer type may be left empty; the name and tax number are then not required.
    if (!in.payertype().empty() && in.payertype() != "individual" && in.payertype() != "legal_entity")
        return wserr::invalid("Unknown payer type", "Неизвестный тип плательщика");
    if (in.payertype() == "legal_entity" && (in.payerdisplayname().empty() || in.payerinn().empty()))
        return wserr::invalid("A legal entity needs its name and tax number",
                              "Для юридического лица укажите название и ИНН");
    // The values are matched to the fields by position, so their order must follow PaymentRecord.
    // The payment starts out not credited: no balance changes here, even when payments confirm
    // themselves.
    PaymentRecord payment{in.workspaceid(), c.userId, *cents, randomToken(), c.billing.autoConfirmPayments, false,
                          in.payertype(), in.payerdisplayname(), in.payerinn()};
    const std::string id = c.billing.nextId("00000006");
    c.billing.payments[id] = payment;
    out.set_paymentid(id);
    out.set_confirmationtoken(payment.confirmationToken);
    // Reported as pending even with autoConfirmPayments on; the client learns of success from
    // checkPayment.
    out.set_status("pending");
    out.set_amount(BillingState::formatCents(*cents));
    out.set_currency("RUB");
    // The payer fields are echoed only if the request had them, so an absent field stays absent
    // instead of turning into an empty one.
    if (in.has_payertype())
        out.set_payertype(in.payertype());
    if (in.has_payerdisplayname())
        out.set_payerdisplayname(in.payerdisplayname());
    if (in.has_payerinn())
        out.set_payerinn(in.payerinn());
    return grpc::Status::OK;
}

grpc::Status checkPayment(const morlan::CheckYooKassaPaymentRequest& in, morlan::CheckYooKassaPaymentResponse& out,
                          WorkspaceCaller& c)
{
    auto it = c.billing.payments.find(in.paymentid());
    // A payment of another workspace gets the same answer as an unknown id, so the reply does not
    // reveal that it exists.
    if (it == c.billing.payments.end() || it->second.workspaceId != in.workspaceid())
        return paymentNotFound();
    if (auto s = workspaceOf(c, in.workspaceid(), false); !s.ok())
        return s;
    PaymentRecord& p = it->second;
    // Asking about an unconfirmed payment changes nothing, so a client can repeat the call until
    // the status changes.
    if (!p.confirmed) {
        out.set_status("pending");
        out.set_balanceupdated(false);
        return grpc::Status::OK;
    }
    out.set_status("succeeded");
    // The first check after confirmation credits the money. Later checks still answer "succeeded"
    // with the current balance, but report no balance update and carry no transaction, so polling
    // cannot credit a payment twice.
    if (!p.credited) {
        p.credited = true;
        // The service keeps a company's payment as a JSON description.
        std::string description = "Online payment";
        // The name and tax number are typed by the payer, so both are escaped before they go into
        // the JSON text.
        if (p.payerType == "legal_entity") {
            description = "{\"desc\":\"Online payment\",\"paytype\":\"legal_entity\",\"name\":\"" +
                          jsonEscaped(p.payerName) + "\",\"inn\":\"" + jsonEscaped(p.payerInn) + "\"}";
        }
        morlan::BalanceTransaction t = c.billing.move(p.workspaceId, "topup", p.amountCents, description, p.userId,
                                                      c.email());
        t.set_paymentid(in.paymentid());
        // The returned transaction is a copy, so the stored one needs the payment id too. It is
        // the last in the list only because move has just appended it; no other move may come
        // between the two steps.
        c.billing.transactions[p.workspaceId].back().set_paymentid(in.paymentid());
        *out.mutable_transaction() = t;
        out.set_balanceupdated(true);
    } else {
        out.set_balanceupdated(false);
    }
    *out.mutable_balance() = balanceOf(c, p.workspaceId);
    return grpc::Status::OK;
}

} // namespace

BillingService::BillingService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeBillingService(ServiceHost& host)
{
    return std::make_unique<BillingService>(host);
}

// Defines one RPC method; #Method turns its name into the last part of the call path, so it must
// be spelled as in the proto. Only parentheses shield commas in a macro argument, so a lambda
// passed as handler must not have a bare comma in its captures or body.
#define MORLAN_BILLING_METHOD(Method, Request, Response, handler)                                             \
    grpc::ServerUnaryReactor* BillingService::Method(grpc::CallbackServerContext* ctx,                        \
                                                     const morlan::Request* request, morlan::Response* response) \
    {                                                                                                          \
        return serveWithWorkspaceCaller(m_host, ctx, "/morlan.BillingService/" #Method, request, response,     \
                                        handler);                                                              \
    }

MORLAN_BILLING_METHOD(GetPlan, GetPlanRequest, PlanResponse, &getPlan)
MORLAN_BILLING_METHOD(ListPlans, ListPlansRequest, ListPlansResponse, &listPlans)
MORLAN_BILLING_METHOD(CreatePlan, CreatePlanRequest, MessageResponse, &createPlan)
MORLAN_BILLING_METHOD(UpdatePlan, UpdatePlanRequest, MessageResponse, &updatePlan)
MORLAN_BILLING_METHOD(ActivatePlan, ActivatePlanRequest, MessageResponse,
                      [](const morlan::ActivatePlanRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c) {
                          // The last argument is the action code of changePlan, here 1 to
                          // activate; the lambdas that follow pass 0 to deactivate and 2 to
                          // delete, and the batch RPCs use the same codes.
                          return onePlan(in, out, c, 1);
                      })
MORLAN_BILLING_METHOD(DeActivatePlan, DeActivatePlanRequest, MessageResponse,
                      [](const morlan::DeActivatePlanRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c) {
                          return onePlan(in, out, c, 0);
                      })
MORLAN_BILLING_METHOD(DeletePlan, DeletePlanRequest, MessageResponse,
                      [](const morlan::DeletePlanRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c) {
                          return onePlan(in, out, c, 2);
                      })
MORLAN_BILLING_METHOD(ActivatePlanBatch, UUIDArrayRequest, BatchResponse,
                      [](const morlan::UUIDArrayRequest& in, morlan::BatchResponse& out, WorkspaceCaller& c) {
                          return planBatch(in, out, c, 1);
                      })
MORLAN_BILLING_METHOD(DeActivatePlanBatch, UUIDArrayRequest, BatchResponse,
                      [](const morlan::UUIDArrayRequest& in, morlan::BatchResponse& out, WorkspaceCaller& c) {
                          return planBatch(in, out, c, 0);
                      })
MORLAN_BILLING_METHOD(DeletePlanBatch, UUIDArrayRequest, BatchResponse,
                      [](const morlan::UUIDArrayRequest& in, morlan::BatchResponse& out, WorkspaceCaller& c) {
                          return planBatch(in, out, c, 2);
                      })
MORLAN_BILLING_METHOD(Subscribe, SubscribeRequest, SubscriptionResponse, &subscribe)
MORLAN_BILLING_METHOD(ListSubscriptions, ListSubscriptionsRequest, ListSubscriptionsResponse, &listSubscriptions)
MORLAN_BILLING_METHOD(EnableAutoRenew, AutoRenewRequest, MessageResponse,
                      [](const morlan::AutoRenewRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c) {
                          return autoRenew(in, out, c, true);
                      })
MORLAN_BILLING_METHOD(DisableAutoRenew, AutoRenewRequest, MessageResponse,
                      [](const morlan::AutoRenewRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c) {
                          return autoRenew(in, out, c, false);
                      })
MORLAN_BILLING_METHOD(GetBalance, GetBalanceRequest, WorkspaceBalanceResponse, &getBalance)
MORLAN_BILLING_METHOD(TopUp, TopUpRequest, BalanceTransactionResponse,
                      [](const morlan::TopUpRequest& in, morlan::BalanceTransactionResponse& out,
                         WorkspaceCaller& c) { return adminMove(in, out, c, 1); })
MORLAN_BILLING_METHOD(TopDown, TopDownRequest, BalanceTransactionResponse,
                      [](const morlan::TopDownRequest& in, morlan::BalanceTransactionResponse& out,
                         WorkspaceCaller& c) { return adminMove(in, out, c, -1); })
MORLAN_BILLING_METHOD(ListTransactions, ListTransactionsRequest, ListTransactionsResponse, &listTransactions)
MORLAN_BILLING_METHOD(CreateYooKassaPayment, CreateYooKassaPaymentRequest, CreateYooKassaPaymentResponse,
                      &createPayment)
MORLAN_BILLING_METHOD(CheckYooKassaPayment, CheckYooKassaPaymentRequest, CheckYooKassaPaymentResponse,
                      &checkPayment)

#undef MORLAN_BILLING_METHOD

} // namespace testservice
