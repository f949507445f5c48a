// Workspace organisations through WsOrgsUseCases over "authorizedClient".

#include "../authorized_client_fixture.h"
#include "../registry_inns.h"

#include "core/errors/api_exception.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/ws_orgs/ws_org_to_org.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"

#include <functional>

using morlan::test::failureOf;
using morlan::test::runSync;

namespace {

// Gives the tests a connected workspace and a directory that holds two organisations, while the
// workspace has no copies yet; tests make those with copyGlobalOrg. The workspace and directory
// use cases share one client and one token store. The repository is also kept by itself, because a
// test needs its full update, which takes the alias, own mark and notes directly. SetUp runs the
// base fixture first, as the client and tokens come from there.
class WsOrgsRepositoryTest : public AuthorizedClientFixture {
protected:
    void SetUp() override {
        AuthorizedClientFixture::SetUp();
        repository = std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens);
        wsOrgs = std::make_shared<WsOrgsUseCases>(repository);
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        connectWorkspace();
        runSync(orgs->fetchCreate(kNorth));
        runSync(orgs->fetchCreate(kBaltic));
    }

    std::string lastRequest(const std::string &method) {
        const auto call = service.recorder().last("/morlan.WsOrgsService/" + method);
        // The marker keeps a call that was never made apart from a call with an empty request,
        // whose text is an empty string.
        return call ? call->request->ShortDebugString() : std::string("<no call>");
    }

    std::shared_ptr<WsOrgsRepositoryImpl> repository;
    std::shared_ptr<WsOrgsUseCases> wsOrgs;
    std::shared_ptr<OrgsUseCases> orgs;
};

} // namespace

// Compares the printed form of the last recorded request for each method. Fields that print as ""
// were set to empty text, since the printer leaves out unset ones. North is copied first because
// the branch, phone and account cases act on it.
TEST_F(WsOrgsRepositoryTest, RequestsCarryWhatTheCallerGave) {
    runSync(wsOrgs->copyGlobalOrg(kNorth));
    struct Case {
        const char *name;
        std::function<void()> run;
        std::string method;
        std::string request;
    };
    const std::vector<Case> cases{
        {"list: 20 a page", [&] { runSync(wsOrgs->listWsOrgs(2)); }, "List",
         R"(page: 2 limit: 20 sortBy: "" sortOrder: "" search: "")"},
        {"branches: page 1 of 20 by default", [&] { runSync(wsOrgs->listWsBranches(kNorth)); }, "ListBranches",
         R"(inn: "7701234567" page: 1 limit: 20 sortBy: "" sortOrder: "" search: "")"},
        {"phone change: old and new in their fields",
         [&] {
             // The phone must exist before it can be changed. The update takes the new value
             // before the old one, so "2", "1" has to arrive as oldPhone "1" and newPhone "2";
             // both are plain strings, so a swap would compile.
             runSync(wsOrgs->createWsPhone(kNorth, QStringLiteral("1")));
             runSync(wsOrgs->updateWsPhone(kNorth, QStringLiteral("2"), QStringLiteral("1")));
         },
         "UpdatePhone", R"(inn: "7701234567" oldPhone: "1" newPhone: "2")"},
        {"bank account: six fields",
         [&] {
             // The arguments come in another order than the request's fields: the bank name is
             // first here but fourth in the message. Distinct values make any mix-up visible.
             runSync(wsOrgs->createWsBankAccount(QStringLiteral("Bank"), QStringLiteral("044525225"),
                                                 QStringLiteral("30101810400000000225"), kNorth,
                                                 QStringLiteral("770101001"), QStringLiteral("40702810900000000001")));
         },
         "CreateBankAccount",
         R"(inn: "7701234567" kpp: "770101001" settlementAccount: "40702810900000000001" bankName: "Bank" bik: "044525225" correspondentAccount: "30101810400000000225")"},
        {"empty batch", [&] { runSync(wsOrgs->deleteWsOrgBatch({})); }, "DeleteBatch", ""},
    };
    // An empty batch is expected to print as "", which means that the request is still sent, with
    // no items in it.
    for (const Case &c : cases) {
        c.run();
        EXPECT_EQ(lastRequest(c.method), c.request) << c.name;
    }
}

// The edit form does not offer the alias, the own mark or the notes, so the use case must carry
// them over from the organisation passed as its first argument. The test sets all three, edits
// other fields and reads the result back.
TEST_F(WsOrgsRepositoryTest, EditKeepsAliasMarkAndNotes) {
    const WsOrg copy = runSync(wsOrgs->copyGlobalOrg(kNorth));
    EXPECT_EQ(copy.inn, kNorth);
    EXPECT_FALSE(copy.isOwn);
    // The workspace's own values, set by a full request.
    runSync(repository->updateWsOrg(copy.actualAddress, copy.addressFull, QStringLiteral("North"), copy.fullName,
                                    kNorth, true, copy.managementFullName, copy.managementPost,
                                    copy.managementShortName, QStringLiteral("pays late"), copy.shortName));
    // Read again because the edit below takes the values it keeps from this object; the first copy
    // was made before they were set.
    const WsOrg held = runSync(wsOrgs->getWsOrg(kNorth));
    ASSERT_EQ(held.alias, QStringLiteral("North"));

    runSync(wsOrgs->updateWsOrg(held, QStringLiteral("Склад, 5"), held.addressFull, QStringLiteral("Renamed"),
                                held.managementFullName, held.managementPost, held.managementShortName,
                                std::nullopt));
    const WsOrg after = runSync(wsOrgs->getWsOrg(kNorth));
    EXPECT_EQ(after.fullName, QStringLiteral("Renamed"));
    EXPECT_EQ(after.actualAddress, QStringLiteral("Склад, 5"));
    // A short name passed as none is cleared and not kept, so only the values missing from the
    // edit's arguments are carried over.
    EXPECT_FALSE(after.shortName.has_value());
    EXPECT_EQ(after.alias, QStringLiteral("North"));
    EXPECT_TRUE(after.isOwn);
    EXPECT_EQ(after.notes, QStringLiteral("pays late"));
}

TEST_F(WsOrgsRepositoryTest, CopiesConvertToDirectoryEntities) {
    // The branch goes into the directory before the copy is made, so North's copy brings it along
    // while Baltic's has none.
    runSync(orgs->createBranch(OrgBranch{QStringLiteral("770101002"), QStringLiteral("Склад 2"), {}, {}}, kNorth));
    runSync(wsOrgs->copyGlobalOrg(kNorth));
    runSync(wsOrgs->copyGlobalOrg(kBaltic));
    // A second copy of the same organisation is refused with its own code and does not overwrite
    // the first.
    EXPECT_EQ(failureOf<ApiException>(wsOrgs->copyGlobalOrg(kNorth)).code, 30011);

    const PaginatedWsOrgs page = runSync(wsOrgs->listWsOrgs(1));
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.total, 2);
    // North was copied first and is expected first on the page. The reference points into the
    // page, which must stay alive while it is used.
    const WsOrg &north = page.items.front();
    ASSERT_TRUE(north.branches.has_value());
    EXPECT_FALSE(page.items.back().branches.has_value()); // none, not an empty list

    // The conversion leaves the source empty and keeps the difference between a missing list and a
    // filled one: North's branch passes through, and Baltic's bank accounts stay absent.
    const Org asOrg = WsOrgToOrg::toOrg(north);
    EXPECT_EQ(asOrg.inn, kNorth);
    EXPECT_FALSE(asOrg.source.has_value());
    ASSERT_TRUE(asOrg.branches.has_value());
    EXPECT_EQ(asOrg.branches->front().addressFull, QStringLiteral("Склад 2"));
    EXPECT_FALSE(WsOrgToOrg::toOrg(page.items.back()).bankAccounts.has_value());

    // The branch is found by the organisation's number and the branch code; only its address
    // changes, from the second warehouse to the third.
    runSync(wsOrgs->updateWsBranch(QStringLiteral("Склад 3"), kNorth, QStringLiteral("770101002")));
    EXPECT_EQ(runSync(wsOrgs->listWsBranches(kNorth)).items.front().addressFull, QStringLiteral("Склад 3"));
    runSync(wsOrgs->deleteWsBranch(kNorth, QStringLiteral("770101002")));
    EXPECT_EQ(runSync(wsOrgs->listWsBranches(kNorth)).total, 0);

    runSync(wsOrgs->createWsEmail(QStringLiteral("a@north.test"), kNorth));
    runSync(wsOrgs->updateWsEmail(kNorth, QStringLiteral("b@north.test"), QStringLiteral("a@north.test")));
    // A list of exactly one address shows that the old one was replaced and not kept beside the
    // new one.
    EXPECT_EQ(runSync(wsOrgs->getWsEmails(kNorth)), QStringList{QStringLiteral("b@north.test")});
    runSync(wsOrgs->deleteWsEmail(QStringLiteral("b@north.test"), kNorth));
    EXPECT_TRUE(runSync(wsOrgs->getWsPhones(kNorth)).isEmpty());
}

TEST_F(WsOrgsRepositoryTest, BatchDeleteTellsWhichItemFailed) {
    runSync(wsOrgs->copyGlobalOrg(kNorth));
    runSync(wsOrgs->copyGlobalOrg(kBaltic));
    // The unknown number stands between two valid ones, so a batch that stopped at its first
    // failure would report 1 deleted instead of 2.
    const DeleteWsOrgBatchResult result =
        runSync(wsOrgs->deleteWsOrgBatch({kNorth, QStringLiteral("1111111111"), kBaltic}));
    EXPECT_EQ(result.deleted, 2);
    EXPECT_EQ(result.errors, QStringList{QStringLiteral("1111111111: organisation not found")});
    // Deleting a missing organisation alone throws with a code, whereas the batch returns the
    // failure as text in its result. It also confirms that North is really gone.
    EXPECT_EQ(failureOf<ApiException>(wsOrgs->deleteWsOrg(kNorth)).code, 30010);
    EXPECT_EQ(runSync(orgs->listINNs()).size(), 2); // the directory keeps its entries
}
