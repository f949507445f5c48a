// One rule of rights on every list screen of the workspace, against the
// local test service: a member whose role only reads is offered no write
// action (no create button, no bulk write action, no row edit or delete),
// and the controller refuses such a call made past the screen without
// reaching the service; a manager is offered them and the call goes
// through. The member's role is the workspace session's, as in the program.
#include "../../data/authorized_client_fixture.h"
#include "support/capturing_sink.h"
#include "support/wait.h"

#include "app/session/workspace_session_service.h"
#include "core/acl/acl.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/orgs/orgs_repository_impl.h"
#include "data/products/products_repository_impl.h"
#include "data/units/units_repository_impl.h"
#include "data/units/ws_units_repository_impl.h"
#include "data/ws_orgs/ws_orgs_repository_impl.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "domain/units/ws_units_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "screens/catalogue/product_list_controller.h"
#include "screens/catalogue/product_list_screen.h"
#include "screens/shared/directory/org_list_controller.h"
#include "screens/ws_directory/ws_members_controller.h"
#include "screens/ws_directory/ws_org_list_controller.h"
#include "screens/ws_directory/ws_org_list_screen.h"
#include "screens/ws_directory/ws_unit_list_controller.h"
#include "screens/ws_directory/ws_unit_list_screen.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/list_table_box.h"
#include "workspace_state.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <QToolButton>

#include <functional>

using morlan::test::CapturingSink;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

constexpr std::int64_t kReaderAcl = std::int64_t(1) << 0;  // the "member" role
constexpr std::int64_t kManagerAcl = std::int64_t(1) << 1; // the "manager" role

class ListRightsTest;

// One list screen: how its row is put on the service, how the page is
// opened, and what it offers.
struct RightsCase
{
    const char* name;
    std::function<void(ListRightsTest&)> seed;
    std::function<ListScreen*(ListRightsTest&, QWidget* host)> open;
    // The bulk write buttons of the selection toolbar.
    std::function<QList<QWidget*>(ListScreen*)> bulkWrites;
    // The controller's delete of the first loaded row.
    std::function<QCoro::Task<bool>(ListScreen*)> removeFirst;
    // Tooltip keys of a row button every member has, and of the row's
    // write buttons.
    QString rowReadTip;
    QStringList rowWriteTips;
};

void PrintTo(const RightsCase& c, std::ostream* os)
{
    *os << c.name;
}

UnitData pieceUnits()
{
    UnitData d;
    d.base = UnitItem{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    return d;
}

class ListRightsTest : public AuthorizedClientFixture, public ::testing::WithParamInterface<RightsCase>
{
protected:
    void SetUp() override
    {
        AuthorizedClientFixture::SetUp();
        connectWorkspace();
        orgs = std::make_shared<OrgsUseCases>(std::make_shared<OrgsRepositoryImpl>(authorized, tokens));
        wsOrgs = std::make_shared<WsOrgsUseCases>(std::make_shared<WsOrgsRepositoryImpl>(authorized, tokens));
        wsUnits = std::make_shared<WsUnitsUseCases>(std::make_shared<WsUnitsRepositoryImpl>(authorized, wsTokens));
        products.products =
            std::make_shared<ProductsUseCases>(std::make_shared<ProductsRepositoryImpl>(authorized, wsTokens));
        products.orgs = orgs;
        products.wsOrgs = wsOrgs;
        products.wsUnits = wsUnits;
        products.units = std::make_shared<UnitsUseCases>(std::make_shared<UnitsRepositoryImpl>(authorized, tokens));
        AppTooltipNotifier::instance().setSink(&sink);
    }
    void TearDown() override
    {
        WorkspaceSessionService::instance().setDisconnected();
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthorizedClientFixture::TearDown();
    }

public:
    // The account's role in its workspace, on the service and in the
    // client's workspace session (connected to it).
    void holdRole(std::int64_t acl)
    {
        service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState& s) {
            testservice::WorkspaceRecord r;
            r.workspace.set_id("ws-" + userId);
            r.members.push_back({userId, acl, {}});
            s.byId[r.workspace.id()] = r;
        });
        WorkspaceSessionService::instance().setWorkspaceId(QString::fromStdString("ws-" + userId));
        WorkspaceSessionService::instance().setMemberAcl(Acl::fromInt64(acl));
    }

    std::shared_ptr<OrgsUseCases> orgs;
    std::shared_ptr<WsOrgsUseCases> wsOrgs;
    std::shared_ptr<WsUnitsUseCases> wsUnits;
    ProductListServices products;
    CapturingSink sink;
};

// The visible buttons of `screen` whose tooltip is the text of `key`.
int visibleButtons(QWidget* screen, const QString& key)
{
    int n = 0;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        if (b->toolTip() == kitTranslate(key) && b->isVisibleTo(screen)) {
            ++n;
        }
    }
    return n;
}

TEST_P(ListRightsTest, AReaderIsOfferedNoWriteActionAndTheControllerRefusesIt)
{
    const RightsCase& c = GetParam();
    holdRole(kManagerAcl);
    c.seed(*this);

    for (const std::int64_t acl : {kReaderAcl, kManagerAcl}) {
        const bool manager = acl == kManagerAcl;
        SCOPED_TRACE(manager ? "manager" : "reader");
        holdRole(acl);
        QWidget host;
        host.resize(1400, 800);
        ListScreen* screen = c.open(*this, &host);
        host.show();
        auto* box = qobject_cast<ListTableBox*>(screen->tableBoxWidget());
        ASSERT_NE(box, nullptr);
        const ListRights& rights = box->listController()->rights();
        for (const ListRights::Action action : {ListRights::Action::create, ListRights::Action::edit,
                                                ListRights::Action::remove, ListRights::Action::bulk}) {
            EXPECT_EQ(rights.allows(action), manager) << int(action);
        }

        // What the page offers.
        ASSERT_TRUE(QTest::qWaitFor([&] { return visibleButtons(screen, c.rowReadTip) == 1; }, kWaitMs));
        EXPECT_EQ(screen->floatingButton() != nullptr, manager) << "the create button";
        for (QWidget* b : c.bulkWrites(screen)) {
            EXPECT_EQ(b->isVisibleTo(screen), manager) << b->toolTip().toStdString();
        }
        for (const QString& tip : c.rowWriteTips) {
            EXPECT_EQ(visibleButtons(screen, tip), manager ? 1 : 0) << tip.toStdString();
        }

        // A call made past the page: refused with one message and no
        // request for the reader; sent for the manager.
        service.recorder().clear();
        sink.errors.clear();
        const bool removed = runSync(c.removeFirst(screen));
        EXPECT_EQ(removed, manager);
        if (!manager) {
            EXPECT_EQ(service.recorder().count(), 0u);
            EXPECT_EQ(sink.errors.size(), 1);
        }
        delete screen;
        QCoreApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ListRightsTest,
    ::testing::Values(
        RightsCase{"WorkspaceUnitSets",
                   [](ListRightsTest& t) { runSync(t.wsUnits->createWsUnit(QStringLiteral("Nails"), pieceUnits())); },
                   [](ListRightsTest& t, QWidget* host) -> ListScreen* {
                       return new WsUnitListScreen(new WsUnitListController(t.wsUnits), host);
                   },
                   [](ListScreen* s) -> QList<QWidget*> {
                       return {static_cast<WsUnitListScreen*>(s)->bulkDeleteButton()};
                   },
                   [](ListScreen* s) {
                       auto* c = static_cast<WsUnitListScreen*>(s)->controller();
                       return c->deleteUnit(c->units().first());
                   },
                   TR_KEY("admin_unit_save_to_file"),
                   {TR_KEY("admin_edit_unit_title"), TR_KEY("delete")}},
        RightsCase{"WorkspaceOrganisations",
                   [](ListRightsTest& t) {
                       Org o;
                       o.inn = QStringLiteral("7700000001");
                       o.ogrn = QStringLiteral("1027700000000");
                       o.fullName = QStringLiteral("Alpha");
                       o.source = QStringLiteral("db");
                       runSync(t.orgs->createOrg(o));
                       runSync(t.wsOrgs->copyGlobalOrg(o.inn));
                   },
                   [](ListRightsTest& t, QWidget* host) -> ListScreen* {
                       return new WsOrgListScreen(new WsOrgListController(t.wsOrgs, t.orgs), host);
                   },
                   [](ListScreen* s) -> QList<QWidget*> {
                       return {static_cast<WsOrgListScreen*>(s)->selectionDeleteButton()};
                   },
                   [](ListScreen* s) {
                       auto* c = static_cast<WsOrgListScreen*>(s)->controller();
                       return c->deleteOrg(c->orgs().first());
                   },
                   // The card opens for reading too.
                   TR_KEY("admin_org_edit"),
                   {TR_KEY("delete")}},
        RightsCase{"Products",
                   [](ListRightsTest& t) {
                       runSync(t.products.products->createProduct(QString(), QString(), QString(), std::nullopt,
                                                                  QString(), QStringLiteral("Bolt"), pieceUnits()));
                   },
                   [](ListRightsTest& t, QWidget* host) -> ListScreen* {
                       return new ProductListScreen(new ProductListController(t.products), host);
                   },
                   [](ListScreen* s) -> QList<QWidget*> {
                       // Saving the selection stays: it reads.
                       const QList<QToolButton*> all = static_cast<ProductListScreen*>(s)->bulkButtons();
                       return {all[0], all[1], all[3]};
                   },
                   [](ListScreen* s) {
                       auto* c = static_cast<ProductListScreen*>(s)->controller();
                       return c->deleteProduct(c->products().first());
                   },
                   TR_KEY("admin_product_save_to_file"),
                   {TR_KEY("admin_edit_product_title"), TR_KEY("delete")}}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

// The members of the workspace are only read, whatever the role.
TEST(ListRights, TheMembersListOnlyReads)
{
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
    WorkspaceSessionService::instance().setMemberAcl(Acl::fromInt64(kManagerAcl));
    WsMembersController members;
    for (const ListRights::Action action : {ListRights::Action::create, ListRights::Action::edit,
                                            ListRights::Action::remove, ListRights::Action::bulk}) {
        EXPECT_FALSE(members.rights().allows(action)) << int(action);
    }
    WorkspaceSessionService::instance().setDisconnected();
    // A list only privileged users reach keeps every action.
    OrgListController directory;
    EXPECT_TRUE(directory.rights().allows(ListRights::Action::remove));
}

} // namespace
