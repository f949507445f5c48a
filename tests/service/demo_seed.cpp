/*
 * Fills a ServiceState with demo data in dependency order: the accounts first, then the workspace,
 * which needs both account ids, then the remaining sets, which take the owner's id, the
 * workspace's or both.
 */
#include "demo_seed.h"

#include "directory_demo_seed.h"
#include "issues_service.h"
#include "notifications_service.h"
#include "service_state.h"
#include "stocks_demo_seed.h"
#include "supply_plan_products.h"
#include "user_service_state.h"
#include "workspace_demo.h"

#include <cstdint>
#include <utility>

namespace testservice {

namespace {
// Each role is one bit, so the mask is 2 + 4 + 8 = 14.
constexpr std::int64_t kAllGlobalRoles = (1LL << 1) | (1LL << 2) | (1LL << 3); // root, admin, user
constexpr std::int64_t kUserRole = 1LL << 3;
} // namespace

DemoAccounts seedDemo(ServiceState& state, const std::string& ownerPassword, const std::string& memberPassword)
{
    DemoAccounts demo;
    std::tie(demo.ownerId, demo.memberId) = state.with<UserAccounts>([&](UserAccounts& accounts) {
        // The order in which these two arguments are evaluated is unspecified, but the pair holds
        // the owner's id first either way, matching the tie.
        return std::pair(accounts.add(kDemoEmail, "Demo Administrator", ownerPassword, kAllGlobalRoles),
                         accounts.add(kDemoMemberEmail, "Demo Member", memberPassword, kUserRole));
    });
    demo.workspaceId = seedDemoWorkspace(state, demo.ownerId, demo.memberId);
    seedDemoStocks(state, demo.workspaceId, demo.ownerId);
    seedDemoSupplyPlanCatalogue(state, demo.workspaceId);
    seedDemoIssues(state, demo.ownerId);
    seedDemoNotifications(state, demo.ownerId);
    seedDirectoryDemo(state, demo.ownerId, demo.workspaceId);
    return demo;
}

} // namespace testservice
