/*
 * Seeds organisations, unit sets, workspace copies of both, and a few products with an analog
 * link. Data flows by copying: registry entries go to the directory, and directory entries go to
 * the workspace and into products, so a later change to one copy doesn't reach the others. For
 * that reason seedDemoManufacturers, which needs the products to exist, writes the directory
 * entries into them again.
 */
#include "directory_demo_seed.h"

#include "orgs_state.h"
#include "products_state.h"
#include "service_state.h"
#include "units_state.h"
#include "workspace_scope.h"
#include "ws_orgs_state.h"

#include <cstdio>
#include <tuple>
#include <vector>

#include <google/protobuf/util/time_util.h>

namespace testservice {

namespace {

using google::protobuf::util::TimeUtil;

// Each tuple is a short name, a full name and the number of base units in one such unit, kept as
// text. For example, a box of 12 packs of 10 pieces has "120", and a gram in a set based on the
// kilogram has "0.001".
morlan::UnitData unitSet(const std::string& base, const std::string& baseFull,
                         std::initializer_list<std::tuple<std::string, std::string, std::string>> more, int precision)
{
    morlan::UnitData d;
    d.mutable_base()->set_name(base);
    d.mutable_base()->set_fullname(baseFull);
    d.mutable_base()->set_tobase("1");
    for (const auto& [name, full, toBase] : more) {
        auto* e = d.add_additional();
        // The additional units are key and value entries, with the short name used as both the key
        // and the name inside the value.
        e->set_key(name);
        e->mutable_value()->set_name(name);
        e->mutable_value()->set_fullname(full);
        e->mutable_value()->set_tobase(toBase);
    }
    d.set_precision(precision);
    return d;
}

} // namespace

void seedDirectoryDemo(ServiceState& state, const std::string& demoUserId, const std::string& workspaceId)
{
    // Held to the end of the function and passed to each get, so the references taken below are
    // used under one lock and other holders never see half of the demo.
    auto lock = state.lock();
    const auto now = TimeUtil::GetCurrentTime();
    const std::string& ws = workspaceId;

    // The directory: the two active organisations of the outside registry.
    OrgsState& orgs = state.get<OrgsState>(lock);
    for (const char* inn : {"7701234567", "7809876543"}) {
        // A copy, so the edits below leave the registry entry as it was. An INN that the registry
        // lacks makes at throw.
        morlan::Org org = orgs.external.at(inn).org;
        org.set_source("db");
        *org.mutable_createdat() = now;
        *org.mutable_updatedat() = now;
        org.add_phones("+7 495 123-45-67");
        org.add_emails(std::string("info@") + inn + ".example");
        auto* account = org.add_bankaccounts();
        account->set_kpp(org.kpp());
        // Thirteen fixed digits and the first seven of the INN make a 20-digit account: 7701234567
        // gives 40702810900007701234.
        account->set_settlementaccount(std::string("4070281090000") + std::string(inn).substr(0, 7));
        account->set_bankname("ПАО \"Демо-Банк\"");
        account->set_bik("044525225");
        account->set_correspondentaccount("30101810400000000225");
        orgs.directory[inn] = org;
    }
    // A reference into the directory, so the branch is added to the stored entry. This has to come
    // before the products are made, because they copy the organisation whole.
    morlan::Org& north = orgs.directory.at("7701234567");
    auto* branch = north.add_branches();
    branch->set_kpp("770101002");
    branch->set_addressfull("г. Москва, ул. Складская, д. 7, склад 2");
    // Set by hand to match the one branch added above.
    north.set_branchcount(1);

    // Global unit sets.
    UnitsState& units = state.get<UnitsState>(lock);
    const std::pair<std::string, morlan::UnitData> sets[] = {
        {"Штучный", unitSet("шт", "штука", {{"уп", "упаковка (10 шт)", "10"}, {"кор", "коробка (12 уп)", "120"}}, 0)},
        {"Масса", unitSet("кг", "килограмм", {{"т", "тонна", "1000"}, {"г", "грамм", "0.001"}}, 3)},
    };
    for (const auto& [name, data] : sets) {
        morlan::Unit u;
        // Ids grow from lastId. On a fresh state the sets get 1 and 2, and the at(1) calls below
        // rely on the piece set having id 1.
        u.set_id(++units.lastId);
        u.set_name(name);
        *u.mutable_units() = data;
        *u.mutable_createdat() = now;
        *u.mutable_updatedat() = now;
        units.byId[u.id()] = u;
    }

    // The demo workspace: a copy of the first global set.
    WsUnitsState& wsUnits = state.get<WsUnitsState>(lock);
    morlan::WsUnit wsSet;
    wsSet.set_id(++wsUnits.lastId);
    wsSet.set_workspaceid(ws);
    wsSet.set_name(units.byId.at(1).name());
    *wsSet.mutable_units() = units.byId.at(1).units();
    // Records which global set this one was copied from; it has to name the same id as the at(1)
    // calls above.
    wsSet.set_sourceid(1);
    *wsSet.mutable_createdat() = now;
    *wsSet.mutable_updatedat() = now;
    wsUnits.byId[wsSet.id()] = wsSet;

    // Its organisations: copies of the directory's, the first one its own.
    WsOrgsState& wsOrgs = state.get<WsOrgsState>(lock);
    // Takes whatever the directory holds at this moment. The makers added by seedDemoManufacturers
    // come later in the demo, so they don't become organisations of the workspace.
    for (const auto& [inn, org] : orgs.directory) {
        morlan::WsOrg w;
        char id[40];
        // The prefix and twelve padded digits make 36 characters, which fit the buffer with the
        // closing zero.
        std::snprintf(id, sizeof id, "00000000-0000-4000-b000-%012d", ++wsOrgs.lastNumber);
        w.set_id(id);
        w.set_workspaceid(ws);
        w.set_inn(inn);
        w.set_ogrn(org.ogrn());
        w.set_kpp(org.kpp());
        w.set_fullname(org.fullname());
        w.set_shortname(org.shortname());
        w.set_managementfullname(org.managementfullname());
        w.set_managementpost(org.managementpost());
        w.set_addressfull(org.addressfull());
        w.set_okved(org.okved());
        *w.mutable_phones() = org.phones();
        *w.mutable_emails() = org.emails();
        const bool own = inn == "7701234567";
        w.set_alias(own ? "Наш склад" : "");
        w.set_isown(own);
        w.set_notes(own ? "Основной склад" : "");
        *w.mutable_createdat() = now;
        *w.mutable_updatedat() = now;
        // The key joins workspace and INN, so a workspace holds one entry for an INN and a second
        // write replaces the first.
        wsOrgs.byKey[WsOrgsState::key(ws, inn)] = w;
    }

    // Products made by those organisations, and one analog link.
    ProductsState& products = state.get<ProductsState>(lock);
    struct Demo {
        const char* name;
        const char* fullName;
        const char* model;
        const char* article;
        const char* inn;
    };
    const Demo demo[] = {
        {"Болт М8", "Болт с шестигранной головкой М8×40", "DIN 933", "B-0840", "7701234567"},
        {"Болт М8 оцинк.", "Болт оцинкованный М8×40", "DIN 933 Zn", "B-0840Z", "7809876543"},
        {"Гайка М8", "Гайка шестигранная М8", "DIN 934", "N-08", "7701234567"},
    };
    std::vector<std::string> ids;
    for (const Demo& d : demo) {
        morlan::WsProduct p;
        p.set_id(products.nextId());
        p.set_workspaceid(ws);
        p.set_name(d.name);
        p.set_fullname(d.fullName);
        p.set_model(d.model);
        p.set_article(d.article);
        *p.mutable_units() = units.byId.at(1).units();
        *p.mutable_manufacturer() = orgs.directory.at(d.inn);
        p.set_isactive(true);
        *p.mutable_createdat() = now;
        *p.mutable_updatedat() = now;
        products.products[p.id()] = p;
        // Keeps the ids in the order of the demo table, since the link below picks its products by
        // position.
        ids.push_back(p.id());
    }
    // Joins the plain bolt (ids[0]) to the zinc-plated one (ids[1]); reordering the table would
    // link other products. Links and products take their ids from the same nextId.
    morlan::ProductAnalog link;
    link.set_id(products.nextId());
    link.set_productid(ids[0]);
    link.set_analogproductid(ids[1]);
    link.set_ratio("1");
    link.set_isbidirectional(true);
    link.set_note("Взаимозаменяемы");
    *link.mutable_createdat() = now;
    products.analogs[link.id()] = link;
}

// Works in two passes: first it adds the makers missing from the directory, then it refreshes the
// manufacturer stored in each product. The second pass covers the products of all workspaces, not
// only the demo one.
void seedDemoManufacturers(ServiceState& state)
{
    auto lock = state.lock();
    const auto now = TimeUtil::GetCurrentTime();
    OrgsState& orgs = state.get<OrgsState>(lock);
    struct Maker {
        const char* inn;
        const char* ogrn;
        const char* fullName;
        const char* shortName; // as the stock products name it
    };
    const Maker makers[] = {
        {"7701000001", "1027701000015", "Krepezh LLC", "Krepezh"},
        {"7702000002", "1027702000026", "Kabelny zavod JSC", "Kabelny zavod"},
        {"7703000003", "1027703000037", "Cementprom LLC", "Cementprom"},
        {"7704000004", "1027704000048", "Molokozavod JSC", "Molokozavod"},
        {"7705000005", "1027705000059", "Khlebozavod LLC", "Khlebozavod"},
    };
    for (const Maker& m : makers) {
        // An entry already there keeps its details, so running this again adds no duplicates and
        // only repeats the refresh.
        if (orgs.directory.count(m.inn))
            continue;
        // Registers the maker first, because the at call on the next line reads back the entry
        // this creates.
        orgs.addExternal(m.inn, m.ogrn, m.fullName, m.shortName);
        morlan::Org org = orgs.external.at(m.inn).org;
        org.set_source("db");
        *org.mutable_createdat() = now;
        *org.mutable_updatedat() = now;
        orgs.directory[m.inn] = org;
    }
    // The workspaces' products carry the directory's entry, as one made or
    // imported through the service does.
    for (auto& [id, product] : state.get<ProductsState>(lock).products) {
        if (!product.has_manufacturer())
            continue;
        // Matches by INN, not by name, and replaces the whole embedded organisation. A product
        // whose INN isn't in the directory keeps what it has.
        if (auto it = orgs.directory.find(product.manufacturer().inn()); it != orgs.directory.end())
            *product.mutable_manufacturer() = it->second;
    }
}

} // namespace testservice
