// The workspace's members, organisations and unit sets against the local
// test service: the role label, member paging and avatar requests, the
// organisation controller's workspace operations, the unit-set files, and
// a member who may only read.
#include "../../data/authorized_client_fixture.h"
#include "support/capturing_sink.h"
#include "support/wait.h"

#include "app/session/avatar_cache.h"
#include "app/session/permissions/ws_permission_localizer.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/storage/theme_customizer.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/account/user_repository_impl.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/units/ws_units_repository_impl.h"
#include "data/workspaces/workspace_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/account/user_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/units/ws_units_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/shared/catalogue/units_file.h"
#include "screens/ws_directory/ws_members_controller.h"
#include "screens/ws_directory/ws_members_table_box.h"
#include "screens/ws_directory/ws_org_list_controller.h"
#include "screens/ws_directory/ws_org_list_screen.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "screens/ws_directory/ws_unit_list_screen.h"
#include "screens/ws_directory/ws_write_rights.h"
#include "user_service_state.h"
#include "workspace_state.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

using morlan::test::runSync;
using morlan::test::CapturingSink;

namespace {

// A unit set of pieces counted to three places, with the additional units
// given as {name, full name, pieces in it}.
UnitData threePlacePieces(std::initializer_list<std::array<const char *, 3>> extra = {})
{
    UnitData d;
    d.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    // The unit's short name serves both as the key and as the name inside the entry. {"box", "box
    // of 12", "12"} is stored under "box" and says that one box holds 12 pieces.
    for (const auto &[n, f, t] : extra)
        d.additional.append({QString::fromUtf8(n), UnitItem{QString::fromUtf8(n), QString::fromUtf8(f), QString::fromUtf8(t)}});
    d.precision = 3;
    return d;
}

// The tests vary only the INN and the full name; the other two fields are the same for each
// organisation. An empty name is allowed here, for calls that need no more than the INN.
Org dirOrg(const char *inn, const char *fullName)
{
    Org o;
    o.inn = QString::fromLatin1(inn);
    o.ogrn = QStringLiteral("1027700000000");
    o.fullName = QString::fromUtf8(fullName);
    o.source = QStringLiteral("db");
    return o;
}

// Each test gets a signed-in client, a connected workspace and the use cases over real
// repositories, so a call goes through the whole client down to the local service. Messages meant
// for the user land in the sink, where the tests count and read them.
class WsDirectoryTest : public AuthorizedClientFixture {
protected:
    void SetUp() override
    {
        // The base has to be set up first, as the repositories below are built from its client and
        // tokens. The unit sets take the workspace tokens, while the two organisation repositories
        // take the account's.
        AuthorizedClientFixture::SetUp();
        connectWorkspace();
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
        wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
        workspaces = std::make_shared<WorkspaceUseCases>(
            std::make_shared<WorkspaceRepositoryImpl>(authorized, base, tokens, wsTokens, &SessionScope::current));
        AppTooltipNotifier::instance().setSink(&sink);
        // The flag is read at each check and not copied, so a test can take the right away halfway
        // through, after it has filled the service with data.
        WsWriteRights::overrideForTests() = [this] { return mayWrite; };
    }
    void TearDown() override
    {
        // The override refers to this fixture and the notifier to its sink. Both are taken back
        // before the fixture goes, or the next test would call into a destroyed object.
        WsWriteRights::overrideForTests() = {};
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthorizedClientFixture::TearDown();
    }
    // The account's own workspace (the one its plain tokens work in), kept
    // by the service with the account as a member with `acl`.
    void keepOwnWorkspaceWithRole(std::int64_t acl)
    {
        // Writes the record straight into the service's state, replacing one that has the same id.
        // The account becomes its sole member, so the mask given here decides what the service
        // lets it do.
        service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState &s) {
            testservice::WorkspaceRecord r;
            r.workspace.set_id("ws-" + userId);
            r.members.push_back({userId, acl, {}});
            s.byId[r.workspace.id()] = r;
        });
    }
    // Counts requests that arrived since the recorder was last cleared. A method is named by its
    // full path, such as "/morlan.WsOrgsService/DeleteBatch"; without an argument the tests use it
    // to show that nothing was sent.
    std::size_t calls(const char *method = "") { return service.recorder().count(method); }

    std::shared_ptr<OrgsUseCases> orgs;
    std::shared_ptr<WsOrgsUseCases> wsOrgs;
    std::shared_ptr<WsUnitsUseCases> wsUnits;
    std::shared_ptr<WorkspaceUseCases> workspaces;
    CapturingSink sink;
    bool mayWrite = true;
};

} // namespace

TEST(WsMembersRoleLabel, CaptionsOfTheSetBitsInAscendingOrder)
{
    const QString none = WsMembersController::roleLabel(0);
    EXPECT_EQ(none, QStringLiteral("—")) << "no role bits: no role, not the caption of bit 0";
    const QString b1 = WsMembersController::roleLabel(1 << 1);
    const QString b3 = WsMembersController::roleLabel(1 << 3);
    EXPECT_FALSE(b1.isEmpty());
    // The mask is 8 + 2 = 10, written with the higher bit first. The label still begins with the
    // caption of bit 1, so the order comes from the bits and not from the way the mask is put
    // together.
    EXPECT_EQ(WsMembersController::roleLabel((1 << 3) | (1 << 1)), b1 + QStringLiteral(", ") + b3);
    // The lowest qint64 has just bit 63 set and is negative. The label must take it as one more
    // bit, with its caption after that of bit 1; a loop that stops at values below zero would lose
    // both.
    const QString negative = WsMembersController::roleLabel(std::numeric_limits<qint64>::min() | (1 << 1));
    EXPECT_TRUE(negative.startsWith(b1 + QStringLiteral(", "))) << negative.toStdString();
    EXPECT_TRUE(negative.endsWith(WsMembersController::roleLabel(std::numeric_limits<qint64>::min())));
}

// A plain member of the service's workspaces is shown with the role's
// caption, in the interface language, not as a bit number.
TEST(WsMembersRoleLabel, PlainMemberShowsTheRoleCaption)
{
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    WsPermissionLocalizer::resetForTesting();
    // The captions are loaded after the base directory is set and the old state dropped, so they
    // come from the source tree and not from an earlier test.
    runSync(WsPermissionLocalizer::ensureLoaded());
    const Language before = ThemeCustomizer::instance().language;
    // The language changes between the two checks without loading again, so the label has to look
    // up its language at each call and may not keep the first text.
    ThemeCustomizer::instance().language = Language::getLanguageFromCode(QStringLiteral("en"));
    EXPECT_EQ(WsMembersController::roleLabel(testservice::kWsMemberAcl), QStringLiteral("Member"));
    ThemeCustomizer::instance().language = Language::getLanguageFromCode(QStringLiteral("ru"));
    EXPECT_EQ(WsMembersController::roleLabel(testservice::kWsMemberAcl), QStringLiteral("Участник"));
    // The language, the captions and the base directory are shared by the whole process, so they
    // are put back for the tests that run after this one. A failed EXPECT does not end the test,
    // so this part is still reached.
    ThemeCustomizer::instance().language = before;
    WsPermissionLocalizer::resetForTesting();
    AppAssets::setBaseDir({});
}

TEST_F(WsDirectoryTest, MembersPageWithSearchAndOneAvatarRequestPerId)
{
    const std::string ws = service.state().with<testservice::WorkspaceState>(
        [&](testservice::WorkspaceState &s) { return s.create(userId, "Shop"); });
    service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts &a) {
        // Together with the account that created the workspace there are 22 members, so a page of
        // 20 is followed by one of 2. The first two share an avatar id and the others have none;
        // the first also has no role bits.
        for (int i = 0; i < 21; ++i) {
            const std::string id = a.add("m" + std::to_string(i) + "@example.test", "Member " + std::to_string(i));
            a.byId[id].user.set_avatarid(i < 2 ? "shared-avatar" : "");
            service.state().with<testservice::WorkspaceState>(
                [&](testservice::WorkspaceState &s) { s.addMember(ws, id, i == 0 ? 0 : (1 << 1)); });
        }
    });
    WsMembersController c(workspaces);
    // The controller asks this function for the workspace at each fetch, which lets the test point
    // it at the new workspace and later at none.
    c.workspaceId = [ws] { return QString::fromStdString(ws); };
    // True starts again from the first page and false goes on to the next one. The total of 22
    // checked below counts all members, not just the rows of the page read last.
    const auto first = runSync(c.fetchPageForScroll(true));
    EXPECT_EQ(first.items.size(), 20);
    EXPECT_FALSE(first.isLast);
    const auto second = runSync(c.fetchPageForScroll(false));
    EXPECT_EQ(second.items.size(), 2);
    EXPECT_TRUE(second.isLast);
    EXPECT_EQ(c.total, 22);

    // The text is given with spaces around it, as a user may type it. The eleven matches need them
    // to be cut off, since no name has a space after the digits.
    c.resetSearchState(QStringLiteral(" Member 1 "));
    const auto found = runSync(c.fetchPageForScroll(true));
    EXPECT_EQ(found.items.size(), 11) << "Member 1 and Member 10..19";

    // No workspace connected: no request, an empty last page.
    c.workspaceId = [] { return QString(); };
    service.recorder().clear();
    EXPECT_TRUE(runSync(c.fetchPageForScroll(true)).isLast);
    EXPECT_EQ(calls(), 0u);

    // Two members with one avatar id cause one download; none without.
    c.workspaceId = [ws] { return QString::fromStdString(ws); };
    c.resetSearchState(QString());
    const auto page = runSync(c.fetchPageForScroll(true));
    QTemporaryDir avatars;
    auto users = std::make_shared<UserUseCases>(std::make_shared<UserRepositoryImpl>(authorized, tokens, std::make_shared<AvatarCache>(avatars.path())));
    WsMembersController withUsers(workspaces, users);
    withUsers.workspaceId = c.workspaceId;
    runSync(withUsers.fetchPageForScroll(true));
    WsMembersTableBox box(&withUsers, {});
    // The first pass asks for the shared avatar twice while it is still loading. The second pass
    // asks again once the loading has ended, so the single request counted below covers both kinds
    // of repetition.
    for (const WorkspaceMember &m : withUsers.members())
        box.ensureAvatarLoaded(m);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isAvatarLoading(QStringLiteral("shared-avatar")); }, morlan::test::kWaitMs));
    for (const WorkspaceMember &m : withUsers.members())
        box.ensureAvatarLoaded(m);
    EXPECT_EQ(box.avatarRequests(), 1);

    // A refresh makes the table start again and forgets failed avatars.
    const int before = withUsers.reloadCounter();
    withUsers.refreshOnlineStatus();
    // The table is told to begin again through the counter and the flag; the refresh itself does
    // not empty the list.
    EXPECT_EQ(withUsers.reloadCounter(), before + 1);
    EXPECT_TRUE(withUsers.reloadRequested);
    // The rows stay shown until the first page of the refresh replaces them.
    EXPECT_FALSE(withUsers.members().isEmpty());
    Q_UNUSED(page)
}

TEST_F(WsDirectoryTest, OrganisationsAreCopiedEditedAndDeletedInTheWorkspace)
{
    for (const auto &[inn, name] : {std::pair{"7700000001", "Alpha"}, {"7700000002", "Beta"}, {"7700000003", "Gamma"}})
        runSync(orgs->createOrg(dirOrg(inn, name)));
    WsOrgListController c(wsOrgs, orgs);

    // The search is the directory's; every found organisation can be copied.
    const QList<Org> found = runSync(c.searchOrgsForAdd(QStringLiteral("7700000001")));
    ASSERT_EQ(found.size(), 1);
    // An INN of nothing but spaces is turned down in the client: the call returns false and the
    // count of copy requests stays at 0.
    EXPECT_FALSE(runSync(c.createOrg(dirOrg("   ", "Blank"))));
    EXPECT_EQ(calls("/morlan.WsOrgsService/CopyGlobal"), 0u);
    // The copies are asked for with an empty name, as the INN alone picks the directory's entry.
    // The service fills in the rest, and "Alpha" is found there later.
    for (const char *inn : {"7700000001", "7700000002", "7700000003"})
        EXPECT_TRUE(runSync(c.createOrg(dirOrg(inn, ""))));
    // Creating adds no row by itself. It asks for a reload, and the three rows appear with the
    // fetch on the next line.
    EXPECT_TRUE(c.reloadRequested);
    runSync(c.fetchPageForScroll(true));
    ASSERT_EQ(c.orgs().size(), 3);
    EXPECT_EQ(c.wsOrgs().size(), 3);

    // Saving the card needs a full name; it reads the copy again.
    Org edited = *c.findOrg(QStringLiteral("7700000001"));
    edited.fullName = QStringLiteral("  ");
    // A name of spaces counts as missing and the save is refused. The cleared OGRN further down
    // does not stop the save, so the full name is the field that is required here.
    EXPECT_FALSE(runSync(c.updateOrg(edited)));
    edited.fullName = QStringLiteral("Alpha Local");
    edited.ogrn.clear();
    EXPECT_TRUE(runSync(c.updateOrg(edited)));
    EXPECT_EQ(c.findOrg(QStringLiteral("7700000001"))->fullName, QStringLiteral("Alpha Local"));
    EXPECT_EQ(runSync(orgs->getOrg(QStringLiteral("7700000001"))).fullName, QStringLiteral("Alpha"))
        << "the directory keeps its own entry";

    // Contacts change and the row is read again.
    EXPECT_TRUE(runSync(c.createPhone(QStringLiteral("7700000001"), QStringLiteral("+7 900 000-00-01"))));
    EXPECT_EQ(runSync(c.getPhones(QStringLiteral("7700000001"))), QStringList{QStringLiteral("+7 900 000-00-01")});

    // Refreshing a workspace copy asks nothing.
    service.recorder().clear();
    EXPECT_FALSE(runSync(c.refreshOrg(edited)));
    EXPECT_EQ(calls(), 0u);

    // One: Delete, counted locally.
    EXPECT_TRUE(runSync(c.deleteOrg(*c.findOrg(QStringLiteral("7700000003")))));
    // The total goes from 3 to 2 without another fetch: the controller takes the row out and
    // lowers the count itself.
    EXPECT_EQ(c.total, 2);
    EXPECT_EQ(c.orgs().size(), 2);

    // Select all takes the loaded rows; the bulk delete reports the
    // service's count.
    c.selectAllFiltered();
    QCoreApplication::processEvents();
    EXPECT_EQ(c.selectedInns().size(), 2);
    // Old messages and requests are dropped first, so that the first message and the count below
    // belong to this deletion.
    sink.infos.clear();
    service.recorder().clear();
    runSync(c.deleteSelectedOrgs());
    // Two selected rows cost one request, not one each. The message ends in the number that came
    // back, here " (2)".
    EXPECT_EQ(calls("/morlan.WsOrgsService/DeleteBatch"), 1u);
    ASSERT_FALSE(sink.infos.isEmpty());
    EXPECT_TRUE(sink.infos.first().endsWith(QStringLiteral(" (2)"))) << sink.infos.first().toStdString();
    EXPECT_TRUE(c.orgs().isEmpty());
    EXPECT_FALSE(c.hasBusyRows());
}

TEST_F(WsDirectoryTest, UnitSetsAndTheirFiles)
{
    WsUnitListController c(wsUnits);
    EXPECT_FALSE(runSync(c.createUnit(QStringLiteral("   "), threePlacePieces())));
    EXPECT_EQ(calls("/morlan.WsUnitsService/Create"), 0u);
    // The slash in the name is there for the file name check below, and the additional unit for
    // the nested part of the JSON.
    EXPECT_TRUE(runSync(c.createUnit(QStringLiteral("kg/box"), threePlacePieces({{"box", "box of 12", "12"}}))));
    EXPECT_TRUE(runSync(c.createUnit(QStringLiteral("Nails"), threePlacePieces())));
    EXPECT_TRUE(runSync(c.createUnit(QStringLiteral("Screws"), threePlacePieces())));
    runSync(c.fetchPageForScroll(true));
    // The indexes used from here on rely on the order of the rows: kg/box first, then Nails, then
    // Screws.
    ASSERT_EQ(c.units().size(), 3);

    const WsUnit kg = c.units()[0];
    // A workspace set is turned into the directory's Unit, so one file writer serves both kinds of
    // set.
    const Unit one = WsUnitListScreen::toUnit(kg);
    // The bytes are compared exactly, which fixes the order of the keys, the indent of two spaces
    // and the missing line break at the end. The precision is a number, the factor to the base
    // unit is a string, and the base unit itself has no factor.
    EXPECT_EQ(UnitsFile::encodeUnit(one),
              QByteArray("{\n"
                         "  \"name\": \"kg/box\",\n"
                         "  \"units\": {\n"
                         "    \"base\": {\n"
                         "      \"name\": \"pcs\",\n"
                         "      \"full_name\": \"pieces\"\n"
                         "    },\n"
                         "    \"precision\": 3,\n"
                         "    \"additional\": {\n"
                         "      \"box\": {\n"
                         "        \"name\": \"box\",\n"
                         "        \"full_name\": \"box of 12\",\n"
                         "        \"to_base\": \"12\"\n"
                         "      }\n"
                         "    }\n"
                         "  }\n"
                         "}"));
    // A slash would be read as a directory separator, so "kg/box" is saved as kg_box.json. The
    // name inside the file keeps its slash.
    EXPECT_EQ(UnitsFile::fileNameFor(one), QStringLiteral("kg_box.json")) << "a safe file name";

    // The sets come back in the order in which their ids were given, so Nails opens the array.
    // Each set is indented one step further than in a file of its own.
    const QList<WsUnit> batch = runSync(c.getUnitBatch({c.units()[1].id, c.units()[2].id}));
    QList<Unit> two;
    for (const WsUnit &u : batch)
        two << WsUnitListScreen::toUnit(u);
    const QByteArray array = UnitsFile::encodeUnits(two);
    EXPECT_TRUE(array.startsWith("[\n  {\n    \"name\": \"Nails\",")) << array.constData();
    EXPECT_TRUE(array.endsWith("  }\n]")) << array.constData();

    // A copy of a global set prefills the create form.
    Unit global{7, QStringLiteral("Box"), threePlacePieces({{"pack", "pack", "10"}}), std::nullopt, std::nullopt};
    const UnitCreateDialogOptions copy = WsUnitListScreen::copyOptions(global);
    // Only the end of the suggested name is checked: something is put before " Box", which keeps
    // the copy's name apart from the original. The precision 3 becomes the text "3", because the
    // form works with text.
    EXPECT_TRUE(copy.initialName.endsWith(QStringLiteral(" Box")));
    EXPECT_EQ(copy.initialPrecision, QStringLiteral("3"));
    ASSERT_EQ(copy.initialAdditional.size(), 1);
    EXPECT_EQ(copy.initialAdditional[0].toBase, QStringLiteral("10"));

    // Update keeps the created time; bulk delete reports the service's
    // count, with the set it no longer has (999) as deleted.
    EXPECT_TRUE(runSync(c.updateUnit(kg.id, QStringLiteral("Kilo"), threePlacePieces())));
    EXPECT_EQ(c.getUnitById(kg.id)->createdAt, kg.createdAt);
    // Selection goes by id and does not need a loaded row, so 999 can be selected too. The three
    // ids give the count 3, although only two rows leave the list.
    c.setUnitSelected(c.units()[1].id, true);
    c.setUnitSelected(c.units()[2].id, true);
    c.setUnitSelected(999, true);
    sink.infos.clear();
    runSync(c.deleteSelectedUnits());
    ASSERT_FALSE(sink.infos.isEmpty());
    EXPECT_TRUE(sink.infos.first().endsWith(QStringLiteral(" (3)"))) << sink.infos.first().toStdString();
    // The set renamed to Kilo was not selected and is the one that remains; no row may stay marked
    // as busy after the deletion.
    EXPECT_EQ(c.units().size(), 1);
    EXPECT_FALSE(c.hasBusyUnits());
}

TEST_F(WsDirectoryTest, AMemberWhoMayOnlyReadIsRefusedByTheClientAndTheService)
{
    // The organisation and the unit set are created while writing is still allowed, so that there
    // is something to read and to try to change later.
    runSync(orgs->createOrg(dirOrg("7700000001", "Alpha")));
    runSync(wsOrgs->copyGlobalOrg(QStringLiteral("7700000001")));
    const QString unitMessage = runSync(wsUnits->createWsUnit(QStringLiteral("Nails"), threePlacePieces()));
    Q_UNUSED(unitMessage)
    keepOwnWorkspaceWithRole(1 << 0);
    // This flag governs the client's own check, while the role set just above governs the service.
    // They are separate, which is why the test can try each refusal on its own.
    mayWrite = false;

    WsOrgListController o(wsOrgs, orgs);
    WsUnitListController u(wsUnits);
    // Both lists are read before the recorder is cleared: the rows are needed as arguments below,
    // and these reads must not count among the requests.
    runSync(o.fetchPageForScroll(true));
    runSync(u.fetchPageForScroll(true));
    ASSERT_EQ(o.orgs().size(), 1);
    ASSERT_EQ(u.units().size(), 1);

    service.recorder().clear();
    sink.errors.clear();
    EXPECT_FALSE(runSync(o.createOrg(dirOrg("7700000001", ""))));
    EXPECT_FALSE(runSync(o.updateOrg(o.orgs()[0])));
    EXPECT_FALSE(runSync(o.deleteOrg(o.orgs()[0])));
    EXPECT_FALSE(runSync(o.createEmail(QStringLiteral("7700000001"), QStringLiteral("a@b.test"))));
    // The contact forms show what their call fails with: the refusal's own text.
    const std::exception_ptr refused = [&] {
        // Unlike the calls above, this one throws instead of returning false. The exception is
        // caught and kept, because the key of its message is what is checked; nothing thrown would
        // leave a null pointer.
        try {
            runSync(o.createBranch(QStringLiteral("7700000001"), OrgBranch{}));
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    }();
    // The second key is the fallback for an error the resolver can't name. Getting the key for
    // missing rights shows that the refusal kept its own meaning on the way.
    EXPECT_EQ(AppMessageResolver::instance().resolveError(refused, ERR_KEY("common.unknown_error")).key,
              TR_KEY("ws_dir_no_rights"));
    EXPECT_FALSE(runSync(u.createUnit(QStringLiteral("Bolts"), threePlacePieces())));
    EXPECT_FALSE(runSync(u.deleteUnit(u.units()[0])));
    EXPECT_FALSE(runSync(u.importUnitsFromFile("[]")));
    EXPECT_EQ(calls(), 0u);
    // Seven calls returned false and showed an error: create, update, delete and the email for
    // organisations, then create, delete and import for unit sets. The branch threw and left its
    // message to the caller, so it adds none.
    EXPECT_EQ(sink.errors.size(), 7);

    // A call forced past the client is refused by the service; reading works.
    EXPECT_ANY_THROW(runSync(wsOrgs->deleteWsOrg(QStringLiteral("7700000001"))));
    EXPECT_ANY_THROW(runSync(wsUnits->deleteWsUnit(u.units()[0].id)));
    // One organisation and one unit set are still listed, which shows that reading is allowed and
    // also that the two refused deletions changed nothing.
    EXPECT_EQ(runSync(wsOrgs->listWsOrgs(1)).items.size(), 1);
    EXPECT_EQ(runSync(wsUnits->listWsUnits(20, 1)).items.size(), 1);
}

TEST_F(WsDirectoryTest, PagesOfferNoWriteActionToAMemberWhoMayOnlyRead)
{
    for (const bool write : {true, false}) {
        SCOPED_TRACE(write ? "manager" : "reader");
        // The right has to be set before the pages are built: a reader's page is made without the
        // floating button at all, and not with a hidden one.
        mayWrite = write;
        QWidget host;
        host.resize(1200, 800);
        auto *units = new WsUnitListScreen(new WsUnitListController(wsUnits), &host);
        auto *orgsPage = new WsOrgListScreen(new WsOrgListController(wsOrgs, orgs), &host);
        host.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(units->fab() != nullptr, write);
        // isVisibleTo() asks whether the button would show if its page did, so the answer depends
        // on the button and its parents up to the page, and not on the state of the window.
        EXPECT_EQ(units->bulkDeleteButton()->isVisibleTo(units), write);
        EXPECT_TRUE(units->saveSelectedButton()->isVisibleTo(units)) << "exporting stays open";
        EXPECT_EQ(orgsPage->createButton()->isVisibleTo(orgsPage), write);
        EXPECT_EQ(orgsPage->selectionDeleteButton()->isVisibleTo(orgsPage), write);
        // Refreshing is hidden from the manager as well. A workspace copy has nothing to ask for,
        // as the controller's refresh returns false without a request.
        EXPECT_FALSE(orgsPage->selectionRefreshButton()->isVisibleTo(orgsPage));
        // The pages go before the host and before the next pass, and the events they leave behind
        // are handled here, so the second role starts with nothing left of the first.
        delete units;
        delete orgsPage;
        QCoreApplication::processEvents();
    }
}

// The directory's list and the workspace's run the same save and contact
// steps over their own calls: a call the service refuses keeps the row as
// it was, releases its busy mark and shows the failure; a change the
// service took shows in the row. The workspace reads the organisation
// again after a save, and a failure of that reading still counts the save
// as done, with the row as it was. Their record operations reach their own
// service.
TEST_F(WsDirectoryTest, BothOrganisationListsShareTheirSaveAndContactSteps)
{
    runSync(orgs->createOrg(dirOrg("7700000001", "Alpha")));
    runSync(wsOrgs->copyGlobalOrg(QStringLiteral("7700000001")));
    const QString inn = QStringLiteral("7700000001");
    const grpc::Status refused(grpc::StatusCode::INVALID_ARGUMENT, "refused");
    // Each controller is used through the base type, so the same steps run against both. The
    // service string is the front part of a method path: with "Update" added it names the call
    // that is made to fail.
    struct Case {
        const char *name;
        std::function<std::unique_ptr<OrgListController>()> make;
        std::string service;
        bool readsAgain;
    };
    const Case cases[] = {
        {"directory", [this] { return std::make_unique<OrgListController>(orgs); }, "/morlan.OrgsService/", false},
        {"workspace", [this] { return std::make_unique<WsOrgListController>(wsOrgs, orgs); }, "/morlan.WsOrgsService/",
         true},
    };
    // The directory's organisation is renamed in the first pass. The workspace copy was taken
    // before that and keeps its own data, so the second pass starts from "Alpha" again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OrgListController> list = c.make();
        runSync(list->fetchPageForScroll(true));
        ASSERT_EQ(list->orgs().size(), 1);
        Org edited = list->orgs()[0];
        edited.fullName = QStringLiteral("Alpha Renamed");

        sink.errors.clear();
        // The failure holds for the next call of this method only. The same save is refused here
        // and goes through a few lines below.
        service.faults().failNext(c.service + "Update", refused);
        EXPECT_FALSE(runSync(list->updateOrg(edited)));
        EXPECT_EQ(list->findOrg(inn)->fullName, QStringLiteral("Alpha"));
        EXPECT_FALSE(list->isBusy(inn));
        EXPECT_EQ(sink.errors.size(), 1);

        EXPECT_TRUE(runSync(list->updateOrg(edited)));
        EXPECT_EQ(list->findOrg(inn)->fullName, QStringLiteral("Alpha Renamed"));
        if (c.readsAgain) {
            edited.fullName = QStringLiteral("Alpha Unread");
            // The save succeeds and only the reading after it fails. The service then holds "Alpha
            // Unread" while the row still says "Alpha Renamed", and the call reports success
            // because the change was stored.
            service.faults().failNext(c.service + "Get", refused);
            EXPECT_TRUE(runSync(list->updateOrg(edited)));
            EXPECT_EQ(list->findOrg(inn)->fullName, QStringLiteral("Alpha Renamed"));
            EXPECT_FALSE(list->isBusy(inn));
        }

        const QString phone = QStringLiteral("+7 900 000-00-02");
        sink.errors.clear();
        service.faults().failNext(c.service + "CreatePhone", refused);
        EXPECT_FALSE(runSync(list->createPhone(inn, phone)));
        EXPECT_FALSE(list->isBusy(inn));
        EXPECT_EQ(sink.errors.size(), 1);
        // The phones are optional, so a list that was never filled is treated as an empty one.
        // After the accepted call the row holds exactly the one new number.
        EXPECT_TRUE(list->findOrg(inn)->phones.value_or(QStringList{}).isEmpty());
        EXPECT_TRUE(runSync(list->createPhone(inn, phone)));
        EXPECT_EQ(list->findOrg(inn)->phones.value_or(QStringList{}), QStringList{phone});
        EXPECT_FALSE(list->hasBusyRows());
        // No planned failure is left over, so each of them met a real call. For the workspace this
        // also proves that a save does read the organisation again.
        EXPECT_EQ(service.faults().pending(), 0);

        // Bank accounts and branches reach the list's own service and come
        // back in the directory's form.
        OrgBankAccount account;
        account.settlementAccount = QStringLiteral("40702810900000000001");
        account.bankName = QStringLiteral("Sever Bank");
        account.bik = QStringLiteral("044525225");
        account.correspondentAccount = QStringLiteral("30101810400000000225");
        account.kpp = QStringLiteral("770101001");
        // Cleared in each pass, so the two counts at the end cover the calls of this controller
        // alone.
        service.recorder().clear();
        runSync(list->createBankAccount(inn, account));
        account.bankName = QStringLiteral("Sever Bank Renamed");
        // The settlement account identifies the record, so only the bank's name changes. The list
        // must then hold one account with the new name and not two.
        runSync(list->updateBankAccount(inn, account));
        const PaginatedBankAccounts accounts = runSync(list->listBankAccounts(inn, 1, 20, std::nullopt));
        ASSERT_EQ(accounts.items.size(), 1);
        EXPECT_EQ(accounts.items[0].settlementAccount, account.settlementAccount);
        EXPECT_EQ(accounts.items[0].bankName, account.bankName);
        EXPECT_EQ(accounts.items[0].bik, account.bik);
        EXPECT_EQ(accounts.items[0].correspondentAccount, account.correspondentAccount);
        EXPECT_EQ(accounts.items[0].kpp, account.kpp);
        OrgBranch branch;
        branch.kpp = QStringLiteral("770201001");
        branch.addressFull = QStringLiteral("Moscow, 1 Tverskaya");
        runSync(list->createBranch(inn, branch));
        branch.addressFull = QStringLiteral("Moscow, 2 Tverskaya");
        // A branch is found by its KPP in the same way: the address changes, and one branch
        // remains.
        runSync(list->updateBranch(inn, branch));
        const PaginatedBranches branches = runSync(list->listBranches(inn, 1, 20, std::nullopt));
        ASSERT_EQ(branches.items.size(), 1);
        EXPECT_EQ(branches.items[0].kpp, branch.kpp);
        EXPECT_EQ(branches.items[0].addressFull, branch.addressFull);
        // The field is optional and may be dereferenced here because it was set above; the same
        // goes for the branch's KPP.
        runSync(list->deleteBankAccount(inn, *account.settlementAccount));
        runSync(list->deleteBranch(inn, *branch.kpp));
        EXPECT_TRUE(runSync(list->listBankAccounts(inn, 1, 20, std::nullopt)).items.isEmpty());
        EXPECT_TRUE(runSync(list->listBranches(inn, 1, 20, std::nullopt)).items.isEmpty());
        // The path was put together from this list's own service name, so one call counted here
        // means that the update went to that service. The temporary string lives until the count
        // has been taken.
        EXPECT_EQ(calls((c.service + "UpdateBankAccount").c_str()), 1u);
        EXPECT_EQ(calls((c.service + "UpdateBranch").c_str()), 1u);
    }
}
