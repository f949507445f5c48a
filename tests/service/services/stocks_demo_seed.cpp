/*
 * Fills one workspace with sample stock data: products, a stock tree, a journal, supply plans and,
 * for the larger demo, documents and a substitution. Both seeding functions take the state lock,
 * replace the workspace's product list, then append the rest through a StocksSeeder that refers
 * into the locked state. Times count forward from a start worked out from the current day, and the
 * entries are made oldest first because the journal is kept in that order. Operation ids follow
 * from the order of the entry calls, and the documents name those ids literally.
 */
#include "stocks_demo_seed.h"

#include "documents_state.h"
#include "jwt_helper.h"
#include "service_state.h"
#include "stocks_state.h"

#include <google/protobuf/util/time_util.h>

namespace testservice {

namespace {

morlan::UnitData units(const std::string& base, const std::string& fullName)
{
    morlan::UnitData u;
    u.mutable_base()->set_name(base);
    u.mutable_base()->set_fullname(fullName);
    u.mutable_base()->set_tobase("1");
    u.set_precision(3);
    return u;
}

// Writes one workspace's demo stocks: its stock tree, journal and plan
// positions, with ids under the workspace's own prefix ("demo-", "shop-").
struct StocksSeeder {
    // These refer into the locked state, so a seeder may be used only while its creator holds the
    // lock.
    StocksState& all;
    WorkspaceStocks& w;
    std::string prefix;
    std::string userId;
    std::int64_t start; // the first day of the demo; the stock tree is a day older
    // Counts the entry() calls of this seeder, so an operation number is the position of its call,
    // starting at 1.
    int op = 0;

    // The path is stored as given, not worked out by nextChildPath, so it has to agree with the
    // parent: "2.1" belongs under the node whose path is "2".
    void node(const char* id, const char* name, const char* path, const char* parent, const char* inn,
              bool provider)
    {
        StockNode s;
        s.id = id;
        s.name = name;
        s.path = path;
        s.parentId = parent;
        s.inn = inn;
        s.isProvider = provider;
        s.createdAt = s.updatedAt = start - 86'400;
        w.stocks.push_back(s);
    }

    // Appends one movement: `dt` receives, `kt` gives, and "" stands for no stock on that side.
    // The returned reference points into the journal vector and the next call may reallocate it,
    // so finish with it before adding another entry.
    JournalEntry& entry(const char* product, double qty, const char* dt, const char* kt, std::int64_t at,
                        const char* note, bool inventory = false)
    {
        JournalEntry e;
        // This number comes from a counter shared by the workspaces, so unlike the operation id it
        // can't be told from the position of the call.
        e.id = all.nextId((prefix + "entry-").c_str());
        e.productId = product;
        e.quantity = qty;
        e.dt = dt;
        e.kt = kt;
        e.userId = userId;
        if (note)
            e.note = note;
        e.isInventory = inventory;
        e.operationId = prefix + "op-" + std::to_string(++op);
        e.createdAt = at;
        w.journal.push_back(e);
        return w.journal.back();
    }

    void plan(const char* id, const char* provider, const char* target, const char* product, double planned)
    {
        PlanPosition p;
        p.id = id;
        p.providerId = provider;
        p.targetId = target;
        p.productId = product;
        p.planned = planned;
        p.createdAt = p.updatedAt = start;
        w.plans.push_back(p);
    }
};

} // namespace

void seedDemoStocks(ServiceState& state, const std::string& workspaceId, const std::string& userId)
{
    // Held until the function returns; the state is read and written under this one lock.
    auto lock = state.lock();
    StocksState& all = state.get<StocksState>(lock);
    DocumentsState& documents = state.get<DocumentsState>(lock);
    // Creates the workspace's stocks when the id is new.
    WorkspaceStocks& w = all.workspaces[workspaceId];
    const std::int64_t day = 86'400;
    // The integer division drops the time of day: at 1700000000 the day number is 19675, minus 21
    // gives 19654, so start is 1698138000. The last entry, 18 days later, is therefore always in
    // the past.
    const std::int64_t start = (nowSeconds() / day - 21) * day + 9 * 3600; // three weeks ago, 09:00 UTC

    // Assigned, not appended, so products already in the workspace are dropped. Anything that adds
    // to this list, as seedDemoSupplyPlanCatalogue does with "demo-p6", has to run afterwards.
    w.products = {
        {"demo-p1", "Bolt M8", "Bolt M8x40 zinc", "M8x40", "BLT-840", "Hex bolt", "7701000001", "Krepezh", units("pcs", "piece")},
        {"demo-p2", "Nut M8", "Nut M8 zinc", "M8", "NUT-8", "Hex nut", "7701000001", "Krepezh", units("pcs", "piece")},
        {"demo-p3", "Cable VVG 3x2.5", "Copper cable VVG 3x2.5", "VVG-3x2.5", "CBL-325", "Power cable", "7702000002", "Kabelny zavod", units("m", "metre")},
        {"demo-p4", "Cement M500", "Portland cement M500", "M500", "CEM-500", "Bag of 50 kg", "7703000003", "Cementprom", units("bag", "bag")},
        {"demo-p5", "Paint white", "Facade paint white", "PW-10", "PNT-W10", "10 l bucket", "", "", units("bucket", "bucket")},
    };
    StocksSeeder seed{all, w, "demo-", userId, start};
    seed.node("demo-central", "Central warehouse", "1", "", "7700000010", true);
    seed.node("demo-site-a", "Site A", "2", "", "7700000020", false);
    seed.node("demo-site-a-store", "Site A store room", "2.1", "demo-site-a", "7700000020", false);
    seed.node("demo-site-b", "Site B", "3", "", "7700000030", false);

    // Stores a small text document and ties it to a journal operation. The operation id is not
    // checked against the journal, so a wrong one gives a link that leads to no entry.
    const auto document = [&](const std::string& filename, const std::string& operationId, std::int64_t at) {
        StoredDocument d;
        d.meta.set_id("demo-doc-" + std::to_string(++documents.lastNumber));
        d.meta.set_workspaceid(workspaceId);
        d.meta.set_filename(filename);
        d.meta.set_contenttype("text/plain");
        d.data = "Demo document " + filename + "\n";
        // Taken from the data just built, so the recorded size matches the content.
        d.meta.set_size(std::int64_t(d.data.size()));
        d.meta.set_sha256("");
        d.meta.set_uploadedby(userId);
        *d.meta.mutable_createdat() = google::protobuf::util::TimeUtil::SecondsToTimestamp(at);
        documents.byWorkspace[workspaceId].push_back(d);
        // link() looks the document up by id among the stored ones, so it has to come after the
        // push_back.
        documents.link(workspaceId, d.meta.id(), "stock_operation", operationId, userId, at);
    };

    // Receipts at the central warehouse with their waybills.
    seed.entry("demo-p1", 1000, "demo-central", "", start, "Waybill 101");
    // The literal id relies on this being the document of the first entry() call; the later
    // "demo-op-3" and "demo-op-6" count the same way. An entry inserted above them shifts the
    // numbers and moves the documents to other operations.
    document("waybill-101.txt", "demo-op-1", start);
    seed.entry("demo-p2", 1200, "demo-central", "", start + 600, "Waybill 101");
    seed.entry("demo-p3", 500, "demo-central", "", start + day, "Waybill 102");
    document("waybill-102.txt", "demo-op-3", start + day);
    seed.entry("demo-p4", 80, "demo-central", "", start + 2 * day, "Waybill 103");
    seed.entry("demo-p5", 40, "demo-central", "", start + 2 * day + 60, nullptr);

    // Moves to the sites over two weeks.
    seed.entry("demo-p1", 300, "demo-site-a", "demo-central", start + 4 * day, "To site A");
    document("transfer-a1.txt", "demo-op-6", start + 4 * day);
    seed.entry("demo-p2", 300, "demo-site-a", "demo-central", start + 4 * day + 60, "To site A");
    seed.entry("demo-p3", 120, "demo-site-b", "demo-central", start + 7 * day, "To site B");
    seed.entry("demo-p4", 30, "demo-site-b", "demo-central", start + 9 * day, "To site B");
    seed.entry("demo-p1", 50, "demo-site-a-store", "demo-site-a", start + 11 * day, "Store room");
    // The flag is set through the reference before the next entry() call, which may leave the
    // reference dangling.
    JournalEntry& wrong = seed.entry("demo-p3", 60, "demo-site-a", "demo-central", start + 12 * day, "By mistake");
    // ... reversed the next day.
    wrong.isCancelled = true;
    JournalEntry& reversal = seed.entry("demo-p3", 60, "demo-central", "demo-site-a", start + 13 * day, "Wrong site");
    // The reversed entry is reached by index, second from the end, because `wrong` may no longer
    // be valid here. The flag on one entry and stornoId on the other make stands() false for both.
    reversal.stornoId = w.journal[w.journal.size() - 2].id;
    // An inventory at site A: two bolts missing.
    seed.entry("demo-p1", 2, "", "demo-site-a", start + 15 * day, "Inventory", true);
    seed.entry("demo-p2", 100, "demo-site-a", "demo-central", start + 18 * day, "To site A");

    // A supply plan for site A and site B, one position with a substitution.
    seed.plan("demo-plan-1", "demo-central", "demo-site-a", "demo-p1", 400);
    seed.plan("demo-plan-2", "demo-central", "demo-site-a", "demo-p2", 350);
    seed.plan("demo-plan-3", "demo-central", "demo-site-b", "demo-p3", 100);
    seed.plan("demo-plan-4", "demo-central", "demo-site-b", "demo-p4", 50);
    // Covers 10 of the cement in "demo-plan-4" with 8 of the paint, which agrees with the 1.25
    // ratio seedDemoSupplyPlanCatalogue stores for that pair. cancelledAt stays empty.
    Substitution s;
    s.id = "demo-subst-1";
    s.planId = "demo-plan-4";
    s.substituteProductId = "demo-p5";
    s.qtyPlanned = 10;
    s.qtySubstitute = 8;
    s.reason = "Cement out of stock";
    s.userId = userId;
    s.createdAt = start + 10 * day;
    w.substitutions.push_back(s);
}

// Follows the same steps as seedDemoStocks under the "shop-" prefix, but touches no documents, so
// nothing here depends on the operation numbers.
void seedShopStocks(ServiceState& state, const std::string& workspaceId, const std::string& userId)
{
    auto lock = state.lock();
    StocksState& all = state.get<StocksState>(lock);
    WorkspaceStocks& w = all.workspaces[workspaceId];
    const std::int64_t day = 86'400;
    const std::int64_t start = (nowSeconds() / day - 14) * day + 8 * 3600; // two weeks ago, 08:00 UTC

    w.products = {
        {"shop-p1", "Milk 3.2%", "Milk 3.2% 1 l", "1 l", "MLK-1", "Carton", "7704000004", "Molokozavod", units("pcs", "piece")},
        {"shop-p2", "Rye bread", "Rye bread 500 g", "500 g", "BRD-500", "Loaf", "7705000005", "Khlebozavod", units("pcs", "piece")},
        {"shop-p3", "Black tea", "Black tea 100 bags", "100 bags", "TEA-100", "Box", "", "", units("box", "box")},
        {"shop-p4", "Sugar", "White sugar", "1 kg", "SGR-1", "Bag of 1 kg", "", "", units("kg", "kilogram")},
    };
    StocksSeeder seed{all, w, "shop-", userId, start};
    seed.node("shop-back-room", "Back room", "1", "", "7700000040", true);
    seed.node("shop-floor", "Shop floor", "2", "", "7700000040", false);

    seed.entry("shop-p1", 120, "shop-back-room", "", start, "Delivery 12");
    seed.entry("shop-p2", 80, "shop-back-room", "", start + 600, "Delivery 12");
    seed.entry("shop-p3", 30, "shop-back-room", "", start + day, "Delivery 13");
    seed.entry("shop-p4", 50, "shop-back-room", "", start + day + 600, "Delivery 13");
    // Later moves never take more than the back room received: 40 + 60 of 120 milk, 30 of 80
    // bread, 10 of 30 tea.
    seed.entry("shop-p1", 40, "shop-floor", "shop-back-room", start + 2 * day, "Shelves");
    seed.entry("shop-p2", 30, "shop-floor", "shop-back-room", start + 2 * day + 60, "Shelves");
    seed.entry("shop-p3", 10, "shop-floor", "shop-back-room", start + 6 * day, "Shelves");
    seed.entry("shop-p1", 60, "shop-floor", "shop-back-room", start + 9 * day, "Shelves");

    // The milk position is met exactly by the moves of 40 and 60, while no sugar has been moved
    // against its 20.
    seed.plan("shop-plan-1", "shop-back-room", "shop-floor", "shop-p1", 100);
    seed.plan("shop-plan-2", "shop-back-room", "shop-floor", "shop-p4", 20);
}

} // namespace testservice
