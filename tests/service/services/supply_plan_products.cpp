/*
 * Moves products between the stock operations' own list and the workspace catalogue.
 * ensureStockProduct copies one from the catalogue on demand, while the seeding functions go the
 * other way and keep the ids, so both sides name a product alike. The demo seeding expects the
 * demo stocks to be there already, then adds one more product and two analogs.
 */
#include "supply_plan_products.h"

#include "jwt_helper.h"
#include "products_state.h"
#include "service_state.h"
#include "stocks_state.h"
#include "workspace_call.h"

#include <google/protobuf/util/time_util.h>

namespace testservice {

namespace {

morlan::WsProduct catalogueProduct(const StockProduct& p, const std::string& workspaceId, std::int64_t now)
{
    morlan::WsProduct out;
    out.set_id(p.id);
    out.set_workspaceid(workspaceId);
    out.set_name(p.name);
    out.set_fullname(p.fullName);
    out.set_model(p.model);
    out.set_article(p.article);
    out.set_description(p.description);
    if (p.units)
        *out.mutable_units() = *p.units;
    // Without an INN no manufacturer is set at all. The stock product has a single manufacturer
    // name, so it fills both the full and the short one.
    if (!p.manufacturerInn.empty()) {
        out.mutable_manufacturer()->set_inn(p.manufacturerInn);
        out.mutable_manufacturer()->set_fullname(p.manufacturerName);
        out.mutable_manufacturer()->set_shortname(p.manufacturerName);
    }
    out.set_isactive(true);
    *out.mutable_createdat() = google::protobuf::util::TimeUtil::SecondsToTimestamp(now);
    *out.mutable_updatedat() = google::protobuf::util::TimeUtil::SecondsToTimestamp(now);
    return out;
}

} // namespace

// Uses the lock the call already holds. The copy is made once, so later changes in the catalogue
// don't reach the stock product.
bool ensureStockProduct(WorkspaceCall& c, const std::string& productId)
{
    if (c.stocks.product(productId))
        return true;
    const ProductsState& catalogue = c.state.get<ProductsState>(c.lock);
    const auto it = catalogue.products.find(productId);
    // The catalogue map is keyed by product id alone, so the workspace has to be compared to keep
    // out another workspace's product.
    if (it == catalogue.products.end() || it->second.workspaceid() != c.workspaceId)
        return false;
    const morlan::WsProduct& p = it->second;
    StockProduct copy;
    copy.id = p.id();
    copy.name = p.name();
    copy.fullName = p.fullname();
    copy.model = p.model();
    copy.article = p.article();
    copy.description = p.description();
    copy.manufacturerInn = p.manufacturer().inn();
    // Prefers the short name and falls back to the full one, as there is room for only one.
    copy.manufacturerName =
        p.manufacturer().shortname().empty() ? p.manufacturer().fullname() : p.manufacturer().shortname();
    if (p.has_units())
        copy.units = p.units();
    c.stocks.products.push_back(copy);
    return true;
}

void seedCatalogueFromStocks(ServiceState& state, const std::string& workspaceId)
{
    auto lock = state.lock();
    const WorkspaceStocks& w = state.get<StocksState>(lock).workspaces[workspaceId];
    ProductsState& catalogue = state.get<ProductsState>(lock);
    const std::int64_t now = nowSeconds();
    // An id already in the catalogue is left as it is, so running this again doesn't overwrite
    // catalogue edits.
    for (const StockProduct& p : w.products)
        if (!catalogue.products.count(p.id))
            catalogue.products[p.id] = catalogueProduct(p, workspaceId, now);
}

void seedDemoSupplyPlanCatalogue(ServiceState& state, const std::string& workspaceId)
{
    auto lock = state.lock();
    WorkspaceStocks& w = state.get<StocksState>(lock).workspaces[workspaceId];
    ProductsState& catalogue = state.get<ProductsState>(lock);
    const std::int64_t now = nowSeconds();

    morlan::UnitData bag;
    bag.mutable_base()->set_name("bag");
    bag.mutable_base()->set_fullname("bag");
    bag.mutable_base()->set_tobase("1");
    bag.set_precision(3);
    // Added before the catalogue is filled, so that "demo-p6" is copied there too and the analog
    // below has a product to point at.
    w.products.push_back({"demo-p6", "Cement M400", "Portland cement M400", "M400", "CEM-400", "Bag of 50 kg",
                          "7703000003", "Cementprom", bag});
    // This takes the state lock again while it is held here, so it relies on one thread being able
    // to lock twice.
    seedCatalogueFromStocks(state, workspaceId);

    // Stores an analog under a fresh catalogue id; calling it again for the same pair adds another
    // record.
    const auto link = [&](const char* product, const char* analog, const char* ratio, bool both, const char* note) {
        morlan::ProductAnalog a;
        a.set_id(catalogue.nextId());
        a.set_productid(product);
        a.set_analogproductid(analog);
        a.set_ratio(ratio);
        a.set_isbidirectional(both);
        a.set_note(note);
        *a.mutable_createdat() = google::protobuf::util::TimeUtil::SecondsToTimestamp(now);
        catalogue.analogs[a.id()] = a;
    };
    link("demo-p4", "demo-p6", "1", true, "Same bag, lower grade");
    // The cement is the analog here, not the product, so it is found from the cement's side only
    // by following the bidirectional flag.
    link("demo-p5", "demo-p4", "1.25", true, "Stored from the paint's side");
}

} // namespace testservice
