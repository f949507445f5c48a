// The organisation directory through OrgsUseCases over "authorizedClient".

#include "../authorized_client_fixture.h"
#include "../registry_inns.h"

#include "core/errors/api_exception.h"
#include "data/orgs/orgs_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"

#include "orgs_state.h"

#include <functional>

using morlan::test::failureOf;
using morlan::test::runSync;
using testservice::OrgsState;

namespace {

// Drives the organisation use cases through the authorized client against the test service and
// checks both ends: the request the service recorded and the value or failure the caller gets.
// SetUp builds the use cases on the inherited client and account tokens. Each test signs in, fills
// the directory by fetchCreate or createOrg, and reads it back through the same use cases, so a
// change is confirmed by a separate read.
const QStringList kActive{QStringLiteral("ACTIVE")};

class OrgsRepositoryTest : public AuthorizedClientFixture {
protected:
    void SetUp() override {
        // The base SetUp has to run first, since the next line passes on the inherited authorized
        // and tokens.
        AuthorizedClientFixture::SetUp();
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
    }

    // Gives the latest recorded request of one method as a single line of text. If the method was
    // not called, the marker makes the comparison fail with a readable difference instead of
    // dereferencing an empty result.
    std::string lastRequest(const std::string &method) {
        const auto call = service.recorder().last("/morlan.OrgsService/" + method);
        return call ? call->request->ShortDebugString() : std::string("<no call>");
    }

    // Fills three fields and leaves the optional ones as none, which lets the create case show
    // none going out as an empty string.
    Org minimalOrg(const QString &inn) {
        Org o;
        o.inn = inn;
        o.ogrn = QStringLiteral("1020000000000");
        o.fullName = QStringLiteral("ООО \"Ромашка\"");
        return o;
    }

    std::shared_ptr<OrgsUseCases> orgs;
};

} // namespace

TEST_F(OrgsRepositoryTest, RequestsCarryWhatTheCallerGave) {
    signIn();
    // The branch, account and contact cases below address kNorth, so it has to be in the directory
    // before they run.
    runSync(orgs->fetchCreate(kNorth));
    OrgBankAccount account;
    account.settlementAccount = QStringLiteral("40702810900000000001");
    account.bik = QStringLiteral("044525225");
    // Set so that the bank account case can show it is left out: the expected request holds no
    // date.
    account.createdAt = QDateTime::currentDateTime();
    Org dated = minimalOrg(QStringLiteral("5000000001"));
    // 1000 ms is one whole second, so the expected text has seconds: 1 and no nanos.
    dated.registrationDate = QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC);
    // One branch is given, yet the expected Create request ends with branchCount: 0 and the date:
    // branches do not travel with a new organisation.
    dated.branches = QList<OrgBranch>{OrgBranch{QStringLiteral("500001001"), {}, {}, {}}};

    struct Case {
        const char *name;
        std::function<void()> run;
        std::string method;
        std::string request;
    };
    // The expected texts are protobuf's short debug form. An entry such as kpp: "" shows that the
    // field was set, though empty; a field that was not set does not appear. Text outside ASCII is
    // printed as octal UTF-8 bytes, so the first letter of the full name, U+041E, becomes
    // \320\236.
    const std::vector<Case> cases{
        {"list: 20 a page, no sorting", [&] { runSync(orgs->listOrgs(3)); }, "List",
         R"(page: 3 limit: 20 sortBy: "" sortOrder: "" search: "")"},
        {"search: page 1 of 20, no type or sorting", [&] { runSync(orgs->searchOrgs(QStringLiteral("77"), kActive)); },
         "Search", R"(query: "77" page: 1 limit: 20 status: "ACTIVE" type: "" sortBy: "" sortOrder: "")"},
        {"create: none as empty, no branches, date to the microsecond",
         [&] { runSync(orgs->createOrg(dated)); }, "Create",
         "inn: \"5000000001\" ogrn: \"1020000000000\" kpp: \"\" fullName: \"\\320\\236\\320\\236\\320\\236 "
         "\\\"\\320\\240\\320\\276\\320\\274\\320\\260\\321\\210\\320\\272\\320\\260\\\"\" shortName: \"\" "
         "managementFullName: \"\" managementShortName: \"\" managementPost: \"\" addressFull: \"\" "
         "actualAddress: \"\" okved: \"\" okvedType: \"\" okpo: \"\" okato: \"\" oktmo: \"\" okogu: \"\" "
         "okfs: \"\" branchCount: 0 registrationDate { seconds: 1 }"},
        {"branches: page 1 of 20 by default", [&] { runSync(orgs->listBranches(kNorth)); }, "ListBranches",
         R"(inn: "7701234567" page: 1 limit: 20 sortBy: "" sortOrder: "" search: "")"},
        {"bank account: none as empty, no dates", [&] { runSync(orgs->createBankAccount(account, kNorth)); },
         "CreateBankAccount",
         R"(inn: "7701234567" bankAccount { kpp: "" settlementAccount: "40702810900000000001" bankName: "" bik: "044525225" correspondentAccount: "" })"},
        {"phone change: old and new in their fields",
         [&] {
             // The old number is created first so that there is something to change. updatePhone
             // takes the new number before the old one, the reverse of the message. Both are
             // strings, so a swap would compile and only the request text would show it.
             runSync(orgs->createPhone(kNorth, QStringLiteral("+7 495 000-00-01")));
             runSync(orgs->updatePhone(kNorth, QStringLiteral("+7 495 000-00-02"), QStringLiteral("+7 495 000-00-01")));
         },
         "UpdatePhone", R"(inn: "7701234567" oldPhone: "+7 495 000-00-01" newPhone: "+7 495 000-00-02")"},
        {"e-mail change", [&] {
             // createEmail takes the address before the INN, while createPhone takes the INN
             // first.
             runSync(orgs->createEmail(QStringLiteral("a@north.test"), kNorth));
             runSync(orgs->updateEmail(kNorth, QStringLiteral("b@north.test"), QStringLiteral("a@north.test")));
         },
         "UpdateEmail", R"(inn: "7701234567" oldEmail: "a@north.test" newEmail: "b@north.test")"},
        {"batch in order", [&] { runSync(orgs->fetchUpdateBatch({kBaltic, kNorth})); }, "FetchUpdateBatch",
         R"(inns: "7809876543" inns: "7701234567")"},
    };
    // The cases run in order on one service and keep what earlier ones stored, so each request is
    // read right after its own call.
    for (const Case &c : cases) {
        c.run();
        EXPECT_EQ(lastRequest(c.method), c.request) << c.name;
    }
}

TEST_F(OrgsRepositoryTest, TaxNumberSearchFindsTheDirectoryAndTheOutsideRegistry) {
    signIn();
    EXPECT_EQ(runSync(orgs->fetchCreate(kNorth)), QStringLiteral("Organisation created"));

    // Both registry INNs contain a 7, but only kNorth has been stored. The search therefore joins
    // one stored record with one from outside.
    const SearchOrgsResult found = runSync(orgs->searchOrgs(QStringLiteral("7"), kActive));
    // Stops the test before at(0) and at(1) could go out of range.
    ASSERT_EQ(found.orgs.size(), 2);
    const Org &inDirectory = found.orgs.at(0);
    const Org &outside = found.orgs.at(1);
    EXPECT_EQ(inDirectory.inn, kNorth);
    EXPECT_EQ(inDirectory.source, QStringLiteral("db"));
    EXPECT_FALSE(inDirectory.isExternal());
    EXPECT_EQ(outside.inn, kBaltic);
    EXPECT_TRUE(outside.isExternal());
    EXPECT_EQ(outside.shortName, QStringLiteral("АО \"Балтийские поставки\""));
    EXPECT_FALSE(outside.branches.has_value()); // an empty list reads as none

    // The outside result goes into the directory as a whole record.
    runSync(orgs->createOrg(outside));
    const Org stored = runSync(orgs->getOrg(kBaltic));
    EXPECT_EQ(stored.fullName, outside.fullName);
    EXPECT_EQ(stored.registrationDate, outside.registrationDate);
    // Once stored, the record counts as the directory's own, whatever source it was sent with.
    EXPECT_EQ(stored.source, QStringLiteral("db"));
    // Still two: kBaltic now comes from the directory and is not listed a second time from the
    // outside registry.
    EXPECT_EQ(runSync(orgs->searchOrgs(QStringLiteral("7"), kActive)).orgs.size(), 2);
    EXPECT_EQ(runSync(orgs->listINNs()), (QStringList{kNorth, kBaltic}));
}

TEST_F(OrgsRepositoryTest, BatchDeleteTellsWhichItemFailed) {
    signIn();
    runSync(orgs->fetchCreate(kNorth));
    runSync(orgs->fetchCreate(kBaltic));
    // The unknown number stands in the middle, so a batch that stopped at the first failure would
    // leave kBaltic behind. Two deletions, one named error and a total of 0 show that it went on.
    const DeleteOrgBatchResult result =
        runSync(orgs->deleteOrgBatch({kNorth, QStringLiteral("1111111111"), kBaltic}));
    EXPECT_EQ(result.deleted, 2);
    EXPECT_EQ(result.errors, QStringList{QStringLiteral("1111111111: organisation not found")});
    EXPECT_EQ(runSync(orgs->listOrgs(1)).total, 0);
}

TEST_F(OrgsRepositoryTest, RefreshKeepsContactsAndReportsMisses) {
    signIn();
    runSync(orgs->fetchCreate(kNorth));
    runSync(orgs->createPhone(kNorth, QStringLiteral("+7 495 000-00-01")));
    // Only the name changes in the copy. updateOrg sends the record as a whole, so the other
    // fields have to go back as they were read, which the kpp check below confirms.
    const Org edited = runSync(orgs->getOrg(kNorth)).copyWith({.fullName = QStringLiteral("Renamed")});
    runSync(orgs->updateOrg(edited));
    EXPECT_EQ(runSync(orgs->getOrg(kNorth)).fullName, QStringLiteral("Renamed"));
    EXPECT_EQ(runSync(orgs->getOrg(kNorth)).kpp, edited.kpp); // the rest of the record went back unchanged

    // The refresh takes the registry's data again. It overwrites the edited name, keeps the phone
    // added by hand, and reports the unknown INN without failing the call.
    const FetchUpdateBatchResult result = runSync(orgs->fetchUpdateBatch({kNorth, QStringLiteral("2222222222")}));
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(result.errors, QStringList{QStringLiteral("2222222222: organisation not found")});
    const Org refreshed = runSync(orgs->getOrg(kNorth));
    EXPECT_NE(refreshed.fullName, QStringLiteral("Renamed"));
    EXPECT_EQ(refreshed.phones, QStringList{QStringLiteral("+7 495 000-00-01")});
}

TEST_F(OrgsRepositoryTest, BranchesAccountsAndContacts) {
    signIn();
    runSync(orgs->fetchCreate(kNorth));
    runSync(orgs->createBranch(OrgBranch{QStringLiteral("770101002"), QStringLiteral("Склад 2"), {}, {}}, kNorth));
    // The number 770101002 identifies the branch, so this changes the address of the existing one,
    // and the list below still holds one item.
    runSync(orgs->updateBranch(OrgBranch{QStringLiteral("770101002"), QStringLiteral("Склад 3"), {}, {}}, kNorth));
    const PaginatedBranches branches = runSync(orgs->listBranches(kNorth));
    ASSERT_EQ(branches.items.size(), 1);
    EXPECT_EQ(branches.items.front().addressFull, QStringLiteral("Склад 3"));
    EXPECT_TRUE(branches.items.front().createdAt.has_value());
    EXPECT_EQ(runSync(orgs->getOrg(kNorth)).branchCount, 1);
    // The same number again is refused as a duplicate, even though the address differs.
    EXPECT_EQ(failureOf<ApiException>(orgs->createBranch(
                  OrgBranch{QStringLiteral("770101002"), QStringLiteral("again"), {}, {}}, kNorth))
                  .code,
              30011);
    runSync(orgs->deleteBranch(kNorth, QStringLiteral("770101002")));
    EXPECT_FALSE(runSync(orgs->getOrg(kNorth)).branchCount.has_value()); // 0 reads as none

    OrgBankAccount account;
    account.settlementAccount = QStringLiteral("40702810900000000001");
    account.bankName = QStringLiteral("Bank");
    runSync(orgs->createBankAccount(account, kNorth));
    // The settlement account stays the same and identifies the record; only the bank's name
    // changes.
    account.bankName = QStringLiteral("Other bank");
    runSync(orgs->updateBankAccount(account, kNorth));
    // 4070 is the beginning of the account number, so the search finds the one account.
    EXPECT_EQ(runSync(orgs->listBankAccounts(kNorth, 5, 1, QStringLiteral("4070"))).items.front().bankName,
              QStringLiteral("Other bank"));
    // The optional can be dereferenced because the number was assigned above.
    runSync(orgs->deleteBankAccount(kNorth, *account.settlementAccount));
    EXPECT_EQ(runSync(orgs->listBankAccounts(kNorth)).total, 0);

    runSync(orgs->createEmail(QStringLiteral("a@north.test"), kNorth));
    runSync(orgs->createEmail(QStringLiteral("b@north.test"), kNorth));
    runSync(orgs->deleteEmail(QStringLiteral("a@north.test"), kNorth));
    EXPECT_EQ(runSync(orgs->getEmails(kNorth)), QStringList{QStringLiteral("b@north.test")});
    runSync(orgs->createPhone(kNorth, QStringLiteral("1")));
    runSync(orgs->deletePhone(kNorth, QStringLiteral("1")));
    EXPECT_TRUE(runSync(orgs->getPhones(kNorth)).isEmpty());
    // The phone was deleted just before, so a second deletion fails as not found instead of
    // passing silently.
    EXPECT_EQ(failureOf<ApiException>(orgs->deletePhone(kNorth, QStringLiteral("1"))).code, 30010);
}

TEST_F(OrgsRepositoryTest, FailuresReachTheCaller) {
    signIn();
    // Text that is not a number gets 30012. A ten-digit number unknown to the registry gets 30010.
    // Both calls fail, so the directory is still empty and kNorth, though known to the registry,
    // is not found either.
    EXPECT_EQ(failureOf<ApiException>(orgs->fetchCreate(QStringLiteral("12ab"))).code, 30012);
    EXPECT_EQ(failureOf<ApiException>(orgs->fetchCreate(QStringLiteral("1234567890"))).code, 30010);
    EXPECT_EQ(failureOf<ApiException>(orgs->getOrg(kNorth)).code, 30010);
    EXPECT_EQ(failureOf<ApiException>(orgs->deleteOrg(kNorth)).code, 30010);

    // Without account tokens the call has to fail on the client side: the count of 0 at the end
    // shows that no request reached the service.
    runSync(tokens->clear());
    try {
        runSync(orgs->listINNs());
        ADD_FAILURE() << "expected StateException";
    } catch (const StateException &e) {
        EXPECT_EQ(e.message, QStringLiteral("Необходима авторизация"));
    }
    EXPECT_EQ(service.recorder().count("/morlan.OrgsService/ListINNs"), 0u);
}
