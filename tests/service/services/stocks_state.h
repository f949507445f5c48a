#pragma once

#include "units.pb.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testservice {

// A stock of a workspace's tree. `path` is one number per level joined by ".".
struct StockNode {
    std::string id;
    std::string inn;
    std::string name;
    std::string path;
    std::string parentId; // "" at the top level
    bool isProvider = false;
    bool isBlocked = false;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

// A product as the stock operations and reports know it.
struct StockProduct {
    std::string id;
    std::string name;
    std::string fullName;
    std::string model;
    std::string article;
    std::string description;
    std::string manufacturerInn;
    std::string manufacturerName;
    std::optional<morlan::UnitData> units;
};

// One journal entry: `quantity` of a product arrives at `dt` and/or leaves `kt`.
struct JournalEntry {
    std::string id;
    std::string productId;
    double quantity = 0;
    std::string dt;
    std::string kt;
    std::string userId;
    std::optional<std::string> note;
    std::string stornoId;    // on a reversal: the entry it reverses
    std::string operationId; // the operation that made it; documents hang on it
    bool isInventory = false;
    bool isCancelled = false; // reversed by a later entry
    std::int64_t createdAt = 0;

    // Neither reversed nor a reversal: what the movement reports count. A
    // reversal cancels its operation, so neither of the two moved anything.
    bool stands() const { return !isCancelled && stornoId.empty(); }
};

// A plan position: the provider stock is to supply `planned` of a product
// to the target stock. Its documents hang on "supply_plan" with its id.
struct PlanPosition {
    std::string id;
    std::string providerId;
    std::string targetId;
    std::string productId;
    double planned = 0;
    std::optional<std::string> note;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

// An analog product supplied in place of a position's product. Its
// documents hang on "supply_plan_substitution" with its id.
struct Substitution {
    std::string id;
    std::string planId;
    std::string substituteProductId;
    double qtyPlanned = 0;
    double qtySubstitute = 0;
    std::optional<std::string> reason;
    std::string userId;
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> cancelledAt;
};

// The stocks, products, journal and supply plans of one workspace.
struct WorkspaceStocks {
    std::vector<StockNode> stocks;
    std::vector<StockProduct> products;
    std::vector<JournalEntry> journal; // oldest first
    std::vector<PlanPosition> plans;
    std::vector<Substitution> substitutions;

    StockNode* stock(const std::string& id);
    const StockProduct* product(const std::string& id) const;
    JournalEntry* entry(const std::string& id);
    bool hasChildren(const std::string& id) const;
    // The balance of a product on a stock over the journal up to `asOf`
    // (seconds, inclusive; none for all of it).
    double balance(const std::string& stockId, const std::string& productId,
                   std::optional<std::int64_t> asOf = std::nullopt) const;
    // The products with an entry on the stock, in first-entry order.
    std::vector<std::string> productsOn(const std::string& stockId) const;
    // The next path below a parent ("" for the top level).
    std::string nextChildPath(const std::string& parentId);
};

// WsStocksService's data, per workspace id.
struct StocksState {
    std::map<std::string, WorkspaceStocks> workspaces;
    int lastNumber = 0;

    std::string nextId(const char* prefix) { return prefix + std::to_string(++lastNumber); }
};

// A quantity as decimal text: up to three decimals, no trailing zeros.
std::string quantityText(double value);
// A decimal text as a number; none when it is not one.
std::optional<double> parseQuantity(const std::string& text);

} // namespace testservice
