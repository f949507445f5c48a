#pragma once

#include <string>

namespace testservice {

struct WorkspaceCall;
class ServiceState;

// The stock operations keep their own copy of the products they handle; a
// product of the workspace's catalogue that a plan or a substitution names
// for the first time is copied in. Returns false when the catalogue has no
// such product either.
bool ensureStockProduct(WorkspaceCall& c, const std::string& productId);

// Demo data of the supply-plan screen: the plan's products also in the
// catalogue (same ids, so analogs can be listed), an analog of the cement
// and a second one stored from the other side.
void seedDemoSupplyPlanCatalogue(ServiceState& state, const std::string& workspaceId);

// Puts every stock product of the workspace into its product catalogue.
void seedCatalogueFromStocks(ServiceState& state, const std::string& workspaceId);

} // namespace testservice
