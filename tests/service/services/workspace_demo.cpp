#include "workspace_demo.h"

#include "billing_state.h"
#include "service_state.h"
#include "workspace_state.h"

#include <google/protobuf/util/time_util.h>

namespace testservice {

std::string seedDemoWorkspace(ServiceState& state, const std::string& ownerId, const std::string& memberId)
{
    using google::protobuf::util::TimeUtil;
    auto lock = state.lock();
    WorkspaceState& workspaces = state.get<WorkspaceState>(lock);
    BillingState& billing = state.get<BillingState>(lock);

    const std::string id = workspaces.create(ownerId, "Demo warehouse", "Workspace of the demo account");
    workspaces.addMember(id, memberId, kWsMemberAcl);

    const std::string plan = billing.addPlan("Standard", "990.00", 30, 10);
    billing.addPlan("Business", "2490.00", 30, 50);
    billing.autoConfirmPayments = true;
    billing.move(id, "topup", 500000, "Opening balance", ownerId, {});
    billing.move(id, "subscription", -99000, "Plan Standard", ownerId, {});

    morlan::Subscription s;
    s.set_id(billing.nextId("00000005"));
    s.set_workspaceid(id);
    s.set_planid(plan);
    s.set_status("active");
    const auto now = TimeUtil::GetCurrentTime();
    *s.mutable_startedat() = now;
    *s.mutable_expiresat() = now + TimeUtil::SecondsToDuration(30 * 86400);
    s.set_autorenew(true);
    *s.mutable_createdat() = now;
    *s.mutable_updatedat() = now;
    s.set_createdby(ownerId);
    billing.subscriptions[id].push_back(s);
    return id;
}

} // namespace testservice
