/*
 * Fills the state with two demo workspaces, two plans, balances, a subscription for each workspace
 * and one invitation. The order follows the ids: a workspace must exist before members, money or
 * invitations refer to it, and the plan before the subscription that names it. One lock is held
 * from start to end, so other holders of the lock never see the data half built.
 */
#include "workspace_demo.h"

#include "billing_state.h"
#include "service_state.h"
#include "workspace_state.h"

#include <google/protobuf/util/time_util.h>

namespace testservice {

std::string seedDemoWorkspace(ServiceState& state, const std::string& ownerId, const std::string& memberId,
                              std::string* shopId)
{
    using google::protobuf::util::TimeUtil;
    auto lock = state.lock();
    WorkspaceState& workspaces = state.get<WorkspaceState>(lock);
    BillingState& billing = state.get<BillingState>(lock);

    const std::string id = workspaces.create(ownerId, "Demo warehouse", "Workspace of the demo account");
    workspaces.addMember(id, memberId, kWsMemberAcl);

    const std::string plan = billing.addPlan("Standard", "990.00", 30, 10);
    billing.addPlan("Business", "2490.00", 30, 50);
    // Amounts are in cents: the 99000 charged below is the 990.00 price of the Standard plan.
    billing.move(id, "topup", 500000, "Opening balance", ownerId, {});
    billing.move(id, "subscription", -99000, "Plan Standard", ownerId, {});

    morlan::Subscription s;
    s.set_id(billing.nextId("00000005"));
    s.set_workspaceid(id);
    s.set_planid(plan);
    s.set_status("active");
    // One instant serves all the stamps below, so the start, creation and expiry times agree
    // exactly.
    const auto now = TimeUtil::GetCurrentTime();
    *s.mutable_startedat() = now;
    *s.mutable_expiresat() = now + TimeUtil::SecondsToDuration(30 * 86400);
    s.set_autorenew(true);
    *s.mutable_createdat() = now;
    *s.mutable_updatedat() = now;
    s.set_createdby(ownerId);
    billing.subscriptions[id].push_back(s);

    // A second workspace, the member's, in which the demo account manages
    // (bit 1): its plan runs out in three days and the balance is short.
    const std::string shop = workspaces.create(memberId, "Corner shop", "Workspace of the demo member");
    workspaces.addMember(shop, ownerId, std::int64_t(1) << 1);
    // 12000 cents are 120.00, less than the 990.00 a renewal of the plan costs.
    billing.move(shop, "topup", 12000, "Opening balance", memberId, {});
    // The copy keeps the plan, the status and the start time. What must differ, above all the id
    // and the workspace, is set anew below.
    morlan::Subscription short_ = s;
    short_.set_id(billing.nextId("00000005"));
    short_.set_workspaceid(shop);
    *short_.mutable_expiresat() = now + TimeUtil::SecondsToDuration(3 * 86400);
    short_.set_autorenew(false);
    short_.set_createdby(memberId);
    billing.subscriptions[shop].push_back(short_);
    if (shopId)
        *shopId = shop;

    // An open invitation to the demo workspace.
    morlan::WorkspaceInvite invite;
    invite.set_id(workspaces.nextId("00000006"));
    invite.set_token("DEMO-INVITE-7Q2K9X");
    invite.set_acl(kWsMemberAcl);
    // With one of five uses spent, four more users can join.
    invite.set_maxuses(5);
    invite.set_usedcount(1);
    invite.set_isactive(true);
    *invite.mutable_createdat() = now;
    *invite.mutable_expiresat() = now + TimeUtil::SecondsToDuration(14 * 86400);
    // The workspace was created above under this id, so the result is used without a null check.
    workspaces.find(id)->invites.push_back(invite);
    return id;
}

} // namespace testservice
