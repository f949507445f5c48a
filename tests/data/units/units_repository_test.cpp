// Unit sets through UnitsUseCases and WsUnitsUseCases over "authorizedClient".

#include "../authorized_client_fixture.h"

#include "core/errors/api_exception.h"
#include "data/units/units_repository_impl.h"
#include "data/units/ws_units_repository_impl.h"
#include "domain/units/units_use_cases.h"
#include "domain/units/ws_units_use_cases.h"

#include "units_state.h"

#include <functional>

using morlan::test::failureOf;
using morlan::test::runSync;

namespace {

// Checks the unit set calls for a user and for a workspace: what the requests carry, what the
// service keeps and which errors come back. The fixture builds two use case objects over one
// authorized client, one with the user's tokens and one with the workspace's. Each test signs in
// or connects a workspace before its first call. Unit sets are mostly compared as a whole after a
// trip through the service, so the order of the additional units and the exact text of their
// factors count.
UnitItem item(const char *name, const char *full, const char *toBase) {
    return UnitItem{QString::fromUtf8(name), QString::fromUtf8(full), QString::fromUtf8(toBase)};
}

// Base "pcs", then additional units whose keys are not in alphabetical order.
UnitData packaging() {
    // The keys are given as pack, box, half, while sorting would give box, half, pack, so a
    // comparison fails if the order is lost on the way. The factors are counted in the base unit:
    // a box of 12 packs of 10 is 120 pieces. They are texts, which is how "0,5" can keep its
    // comma.
    UnitData d;
    d.base = item("pcs", "pieces", "1");
    d.additional = {{QStringLiteral("pack"), item("pack", "pack of 10", "10")},
                    {QStringLiteral("box"), item("box", "box of 12 packs", "120")},
                    {QStringLiteral("half"), item("half", "half piece", "0,5")}};
    d.precision = 3;
    return d;
}

class UnitsRepositoryTest : public AuthorizedClientFixture {
protected:
    void SetUp() override {
        // The base SetUp has to run first, since the repositories below are handed the client and
        // the token managers.
        AuthorizedClientFixture::SetUp();
        units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
        wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
    }

    // A call that was never made gives "<no call>", which keeps it apart from a request without
    // fields, whose text is empty as in the "ids" case.
    std::string lastRequest(const char *method) {
        const auto call = service.recorder().last(method);
        return call ? call->request->ShortDebugString() : std::string("<no call>");
    }

    std::shared_ptr<UnitsUseCases> units;
    std::shared_ptr<WsUnitsUseCases> wsUnits;
};

} // namespace

TEST_F(UnitsRepositoryTest, RequestsCarryWhatTheCallerGave) {
    connectWorkspace();
    // A real set is created first so that the batch and delete cases have an id that the service
    // knows.
    const int id = runSync(units->createUnit(QStringLiteral("Packaging"), packaging())).id;
    struct Case {
        const char *name;
        std::function<void()> run;
        const char *method;
        // The expected text is protobuf's short debug form. Fields that track presence are printed
        // even when empty, so sortBy: "" means that the client did set the field.
        std::string request;
    };
    // listUnits takes the limit before the page: listUnits(20, 3) has to arrive as page 3 with
    // limit 20. The batch case mixes a real id with 99 and 1 to show that ids are neither sorted
    // nor filtered before sending.
    const std::vector<Case> cases{
        {"list without search", [&] { runSync(units->listUnits(20, 3)); }, "/morlan.UnitsService/List",
         R"(page: 3 limit: 20 sortBy: "" sortOrder: "" search: "")"},
        {"list with search", [&] { runSync(units->listUnits(5, 1, QStringLiteral("pack"))); },
         "/morlan.UnitsService/List", R"(page: 1 limit: 5 sortBy: "" sortOrder: "" search: "pack")"},
        {"ids", [&] { runSync(units->listUnitIDs()); }, "/morlan.UnitsService/ListID", ""},
        {"batch in order", [&] { runSync(units->getUnitBatch({id, 99, 1})); }, "/morlan.UnitsService/GetBatch",
         "ids: " + std::to_string(id) + " ids: 99 ids: 1"},
        {"delete", [&] { runSync(units->deleteUnit(id)); }, "/morlan.UnitsService/Delete",
         "id: " + std::to_string(id)},
        {"workspace list", [&] { runSync(wsUnits->listWsUnits(20, 1)); }, "/morlan.WsUnitsService/List",
         R"(page: 1 limit: 20 sortBy: "" sortOrder: "" search: "")"},
        {"workspace json", [&] { runSync(wsUnits->createWsUnitJSON("{}")).isEmpty(); },
         "/morlan.WsUnitsService/CreateJSON", R"(data: "{}")"},
    };
    for (const Case &c : cases) {
        try {
            c.run();
        } catch (const ApiException &) {
            // a refused request is still a request
        }
        // The recorder is asked right after each run, because two cases use the same List method
        // and only the last call is looked at.
        EXPECT_EQ(lastRequest(c.method), c.request) << c.name;
    }
}

TEST_F(UnitsRepositoryTest, AdditionalUnitsKeepTheirOrderThroughTheService) {
    signIn();
    const Unit created = runSync(units->createUnit(QStringLiteral("Packaging"), packaging()));
    EXPECT_GT(created.id, 0);
    EXPECT_EQ(created.units, packaging());

    // Reading the set back shows what the service stored, where the check above covers only the
    // reply to the creation.
    const QList<Unit> read = runSync(units->getUnitBatch({created.id}));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.front().units, packaging());
    EXPECT_EQ(read.front().units.additional.at(2).second.toBase, QStringLiteral("0,5")); // sent unchanged

    UnitData changed = packaging();
    // Swapping the first and the third gives half, box, pack, which is neither the stored order
    // nor the alphabetical one, so the update must really carry the new order.
    std::swap(changed.additional[0], changed.additional[2]);
    runSync(units->updateUnit(created.id, QStringLiteral("Packaging"), changed));
    EXPECT_EQ(runSync(units->listUnits(20, 1)).items.front().units, changed);
}

TEST_F(UnitsRepositoryTest, BatchDeleteTellsWhichItemFailed) {
    signIn();
    const int a = runSync(units->createUnit(QStringLiteral("A"), packaging())).id;
    const int b = runSync(units->createUnit(QStringLiteral("B"), packaging())).id;
    // The unknown id 4711 sits between two real ones: both are still deleted, and the one error
    // names the id that failed.
    const DeleteUnitBatchResult result = runSync(units->deleteUnitBatch({a, 4711, b}));
    EXPECT_EQ(result.deleted, 2);
    EXPECT_EQ(result.errors, QStringList{QStringLiteral("unit set 4711: not found")});
    EXPECT_TRUE(runSync(units->listUnitIDs()).isEmpty());
}

TEST_F(UnitsRepositoryTest, ServiceErrorsReachTheCaller) {
    signIn();
    // An unknown id gives 30010, while content that is refused gives 30012, be it a base unit
    // without a name or a text that is not JSON.
    EXPECT_EQ(failureOf<ApiException>(units->deleteUnit(12)).code, 30010);
    UnitData nameless = packaging();
    nameless.base.name.clear();
    EXPECT_EQ(failureOf<ApiException>(units->createUnit(QStringLiteral("X"), nameless)).code, 30012);
    EXPECT_EQ(failureOf<ApiException>(units->createUnitsJSON("not json")).code, 30012);
}

TEST_F(UnitsRepositoryTest, JsonFileIsParsedByTheService) {
    signIn();
    // In the file the additional units are an array of key and value pairs, not an object, so
    // their order is part of the data. Full names, additional units and precision may be left out,
    // as in the second set.
    const QByteArray file = R"({"units": [
        {"name": "Mass", "units": {"base": {"name": "kg", "fullName": "kilogram", "toBase": "1"},
                                   "additional": [{"key": "t", "value": {"name": "t", "toBase": "1000"}},
                                                  {"key": "g", "value": {"name": "g", "toBase": "0.001"}}],
                                   "precision": 2}},
        {"name": "Length", "units": {"base": {"name": "m", "toBase": "1"}}}]})";
    EXPECT_EQ(runSync(units->createUnitsJSON(file)), QStringLiteral("Created 2 unit sets"));
    // The search ignores case, as "mass" finds "Mass". Both sets exist at this point, so a total
    // of 1 shows that the total counts matches only.
    const PaginatedUnits page = runSync(units->listUnits(20, 1, QStringLiteral("mass")));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.total, 1);
    // The file lists t before g, and sorting by key would put g first.
    EXPECT_EQ(page.items.front().units.additional.front().first, QStringLiteral("t"));
    EXPECT_EQ(page.items.front().units.precision, 2);
}

TEST_F(UnitsRepositoryTest, WorkspaceSetsNeedAWorkspacePair) {
    signIn();
    // The user is signed in here but has no workspace pair, and the user's own pair does not stand
    // in for it.
    try {
        runSync(wsUnits->listWsUnits(20, 1));
        // Without this line the test would pass silently if nothing were thrown.
        ADD_FAILURE() << "expected StateException";
    } catch (const StateException &e) {
        EXPECT_EQ(e.message, QStringLiteral("Необходима авторизация рабочего пространства"));
    }
    // The refusal comes from the client itself: no request has reached the service.
    EXPECT_EQ(service.recorder().count("/morlan.WsUnitsService/List"), 0u);

    connectWorkspace();
    // Creating a workspace set returns a message rather than the set, so its id has to come from
    // the list.
    EXPECT_EQ(runSync(wsUnits->createWsUnit(QStringLiteral("Packaging"), packaging())),
              QStringLiteral("Unit set created"));
    const PaginatedWsUnits page = runSync(wsUnits->listWsUnits(20, 1));
    ASSERT_EQ(page.items.size(), 1);
    const WsUnit &set = page.items.front();
    // The workspace id is derived from the user's id, so it differs from the fixed "ws-1" used by
    // other fixtures.
    EXPECT_EQ(set.workspaceId, QStringLiteral("ws-") + QString::fromStdString(userId));
    EXPECT_EQ(set.units, packaging());
    EXPECT_FALSE(set.sourceId.has_value());
    EXPECT_EQ(runSync(wsUnits->getWsUnitBatch({set.id})).size(), 1);

    const DeleteWsUnitBatchResult result = runSync(wsUnits->deleteWsUnitBatch({set.id, 77}));
    EXPECT_EQ(result.deleted, 1);
    EXPECT_EQ(result.errors.size(), 1);
    // The batch has already removed this set, so deleting it again gives the same code as an
    // unknown id.
    EXPECT_EQ(failureOf<ApiException>(wsUnits->deleteWsUnit(set.id)).code, 30010);
}
