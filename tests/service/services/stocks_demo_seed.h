#pragma once

#include <string>

namespace testservice {

class ServiceState;

// Gives a workspace a small stock tree with products, about three weeks of
// journal entries (receipts, moves, an inventory, a reversal) with their
// documents, and a supply plan with a substitution, so that every report
// has rows. `userId` is the user the entries are made by.
void seedDemoStocks(ServiceState& state, const std::string& workspaceId, const std::string& userId);

// A small shop's stocks: a shop floor and a back room, a handful of
// grocery products, a fortnight of receipts and moves, and a supply plan.
void seedShopStocks(ServiceState& state, const std::string& workspaceId, const std::string& userId);

} // namespace testservice
