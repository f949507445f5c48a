/*
 * Fills the state with the demo data, in an order set by dependencies: the accounts come first
 * because their ids own what follows, then the workspace and shop, then the stocks and catalogue
 * built on them.
 */
#include "demo_seed.h"

#include "directory_demo_seed.h"
#include "service_state.h"
#include "stocks_demo_seed.h"
#include "supply_plan_products.h"
#include "user_service_state.h"
#include "workspace_demo.h"

#include <cstdint>

namespace testservice {

namespace {

constexpr std::int64_t kAllGlobalRoles = (1LL << 1) | (1LL << 2) | (1LL << 3); // root, admin, user

} // namespace

DemoSeed seedDemo(ServiceState& state, const std::string& password, const std::string& memberPassword)
{
    DemoSeed seed;
    state.with<UserAccounts>([&](UserAccounts& accounts) {
        seed.ownerId = accounts.add(kDemoEmail, "Demo Administrator", password, kAllGlobalRoles);
        seed.memberId = accounts.add(kDemoMemberEmail, "Demo Member", memberPassword, 1LL << 3);
    });
    seed.workspaceId = seedDemoWorkspace(state, seed.ownerId, seed.memberId, &seed.shopId);
    seedDemoStocks(state, seed.workspaceId, seed.ownerId);
    seedDemoSupplyPlanCatalogue(state, seed.workspaceId);
    seedShopStocks(state, seed.shopId, seed.memberId);
    seedCatalogueFromStocks(state, seed.shopId);
    seedDemoIssues(state, seed.ownerId);
    seedDemoNotifications(state, seed.ownerId);
    seedDirectoryDemo(state, seed.ownerId, seed.workspaceId);
    // Runs last because it updates the manufacturers of products already stored, and skips
    // organisations that seedDirectoryDemo has put in the directory.
    seedDemoManufacturers(state);
    return seed;
}

} // namespace testservice
