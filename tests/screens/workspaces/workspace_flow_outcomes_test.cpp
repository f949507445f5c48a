// What the workspace hub's, the tariffs', the user administration's and the
// bell's operations say when they end, against the local test service, when
// the user moves on while their main call is out: the page only left; left
// while the user connects another workspace; or the user signs out and
// another account signs in on the same client. And the flows that connect a
// workspace (create, join, connect), whose outcome belongs to the sign-in
// and names no workspace.
#include "../two_accounts_fixture.h"
#include "support/wait.h"

#include "app/notifications_inbox_service.h"
#include "core/utils/without_result.h"
#include "data/admin/root_repository_impl.h"
#include "data/billing/billing_repository_impl.h"
#include "data/notifications/notifications_repository_impl.h"
#include "domain/admin/root_use_cases.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/billing/tariff_list_controller.h"
#include "screens/users/member_list_controller.h"
#include "ui/frame/notifications_inbox_panel.h"

#include "app_error.h"
#include "billing_state.h"

#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using morlan::test::kWaitMs;
using morlan::test::runSync;

namespace {

// An operation started on its page (the controller, or the panel), and the
// operation.
struct WorkspaceAreaOperation {
    std::unique_ptr<QObject> page;
    QCoro::Task<void> operation;
};

// North has a balance; Carol is an account Ann administers.
class WorkspaceFlowOutcomesTest : public TwoAccountsFixture {
protected:
    void SetUp() override
    {
        TwoAccountsFixture::SetUp();
        workspaces = std::make_shared<WorkspaceUseCases>(
            std::make_shared<WorkspaceRepositoryImpl>(authorized, base, tokens, wsTokens, &SessionScope::current));
        billing = std::make_shared<BillingUseCases>(std::make_shared<BillingRepositoryImpl>(authorized, tokens));
        root = std::make_shared<RootUseCases>(std::make_shared<RootRepositoryImpl>(authorized, tokens, avatars));
        notifications = std::make_shared<NotificationsUseCases>(
            std::make_shared<NotificationsRepositoryImpl>(authorized, tokens, [] { return QStringLiteral("en"); }));
        carol = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("carol@example.test", "Carol"); });
        service.state().with<testservice::BillingState>(
            [&](testservice::BillingState &b) { b.balanceCents[north] = 10000; });
        auto &inbox = NotificationsInboxService::instance();
        inbox.setUseCasesProvider([this] { return notifications; });
        inbox.setSignedInProvider([] { return true; });
        inbox.setPushActiveProvider([] { return false; });
    }
    void TearDown() override
    {
        auto &inbox = NotificationsInboxService::instance();
        inbox.setUseCasesProvider({});
        inbox.setSignedInProvider({});
        inbox.setPushActiveProvider({});
        TwoAccountsFixture::TearDown();
    }

    // The hub (or the administrative list of every workspace).
    WorkspaceListController *workspaceList(bool admin = false) const
    {
        WorkspaceListController::UseCases cases;
        cases.workspaces = workspaces;
        cases.billing = billing;
        return new WorkspaceListController(admin, cases);
    }
    static Workspace workspaceOf(const std::string &id, const char *name)
    {
        Workspace w;
        w.id = QString::fromStdString(id);
        w.name = QString::fromLatin1(name);
        return w;
    }
    // A workspace of Bob's that an invitation lets Ann join; its token.
    QString invitationTo(const std::string &workspace)
    {
        return QString::fromStdString(service.state().with<testservice::WorkspaceState>(
            [&](testservice::WorkspaceState &w) {
                morlan::WorkspaceInvite invite;
                invite.set_id(w.nextId("00000004"));
                invite.set_workspaceid(workspace);
                invite.set_token("invite-" + invite.id());
                invite.set_acl(testservice::kWsMemberAcl);
                invite.set_isactive(true);
                w.find(workspace)->invites.push_back(invite);
                return invite.token();
            }));
    }

    std::shared_ptr<WorkspaceUseCases> workspaces;
    std::shared_ptr<BillingUseCases> billing;
    std::shared_ptr<RootUseCases> root;
    std::shared_ptr<NotificationsUseCases> notifications;
    std::string carol;
    int added = 0;
};

} // namespace

// Each operation, its page left while its main call is out:
// - only the page left: its outcome is said to Ann as it is;
// - left while Ann connects South: the outcome is said to Ann, naming North
//   where it concerns the workspace connected (a member is added in the
//   workspace's own session; the hub's other rows, tariffs, users and
//   notifications concern the sign-in alone);
// - Ann signs out and Bob signs in: nothing reaches Bob.
TEST_F(WorkspaceFlowOutcomesTest, AnOperationsOutcomeReachesItsOwnUser)
{
    const QString refused = QStringLiteral("Access denied");
    const QString refusedInNorth =
        QStringLiteral("In the workspace “North”: The request was not sent again: the workspace it was made in has "
                       "been left.");
    using Start = std::function<WorkspaceAreaOperation()>;
    const struct {
        const char *name;
        const char *held;
        std::optional<grpc::Status> refusal;
        Start start;
        QStringList pageLeft;
        QStringList otherWorkspace;
    } operations[] = {
        {"a member added", "/morlan.WorkspaceService/AddMemberByEmail", std::nullopt,
         [this] {
             const std::string email = "dave" + std::to_string(++added) + "@example.test";
             service.state().with<testservice::UserAccounts>(
                 [&](testservice::UserAccounts &a) { return a.add(email, "Dave"); });
             WorkspaceListController *hub = workspaceList();
             return WorkspaceAreaOperation{
                 std::unique_ptr<QObject>(hub),
                 withoutResult(hub->addMemberToWorkspace(testservice::kWsMemberAcl, QString::fromStdString(email),
                                                         QString::fromStdString(north)))};
         },
         {QStringLiteral("Member added")}, {refusedInNorth}},
        {"an invitation created, refused", "/morlan.WorkspaceService/CreateInvite", testservice::accessDenied(),
         [this] {
             WorkspaceListController *hub = workspaceList();
             return WorkspaceAreaOperation{
                 std::unique_ptr<QObject>(hub),
                 withoutResult(hub->createWorkspaceInvite(testservice::kWsMemberAcl, std::nullopt, std::nullopt,
                                                          QString::fromStdString(north)))};
         },
         {refused}, {refused}},
        {"a balance topped up", "/morlan.BillingService/TopUp", std::nullopt,
         [this] {
             WorkspaceListController *list = workspaceList(true);
             return WorkspaceAreaOperation{
                 std::unique_ptr<QObject>(list),
                 withoutResult(list->setWorkspaceBalance(workspaceOf(north, "North"), QStringLiteral("100")))};
         },
         {QStringLiteral("Balance topped up")}, {QStringLiteral("Balance topped up")}},
        {"a tariff saved, refused", "/morlan.BillingService/UpdatePlan", testservice::accessDenied(),
         [this] {
             auto *tariffs = new TariffListController(billing);
             return WorkspaceAreaOperation{
                 std::unique_ptr<QObject>(tariffs),
                 withoutResult(tariffs->updatePlan(QStringLiteral("plan-1"), QStringLiteral("Basic"), QString(),
                                                   QStringLiteral("100"), 30, 5))};
         },
         {refused}, {refused}},
        {"a user created", "/morlan.RootService/CreateUser", std::nullopt,
         [this] {
             auto *users = new MemberListController(root, user);
             return WorkspaceAreaOperation{
                 std::unique_ptr<QObject>(users),
                 withoutResult(users->createUser(0, QStringLiteral("erin%1@example.test").arg(++added),
                                                 QStringLiteral("Erin")))};
         },
         {QStringLiteral("User created")}, {QStringLiteral("User created")}},
        {"a user blocked", "/morlan.RootService/BlockUser", std::nullopt,
         [this] {
             auto *users = new MemberListController(root, user);
             User c;
             c.id = QString::fromStdString(carol);
             c.blocked = false;
             return WorkspaceAreaOperation{std::unique_ptr<QObject>(users), users->toggleUserBlocked(c)};
         },
         {QStringLiteral("User blocked")}, {QStringLiteral("User blocked")}},
        {"all notifications read, refused", "/morlan.NotificationsService/MarkAllNotificationsRead",
         testservice::accessDenied(),
         [] {
             auto *panel = new NotificationsInboxPanel([] {});
             return WorkspaceAreaOperation{std::unique_ptr<QObject>(panel), panel->readAll()};
         },
         {refused}, {refused}},
    };
    for (const auto &o : operations) {
        for (const auto &s : situations) {
            SCOPED_TRACE(std::string(o.name) + ", " + s.name);
            annInNorth();
            sink.shown.clear();
            const auto gate = o.refusal ? service.faults().holdNext(o.held, *o.refusal) : service.faults().holdNext(o.held);
            WorkspaceAreaOperation started = o.start();
            ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs))
                << (sink.errors + sink.infos).join(u'|').toStdString();
            started.page.reset();
            moveOn(s.then);
            gate->open();
            runSync(std::move(started.operation));

            const QStringList expected = s.then == Then::pageLeft         ? o.pageLeft
                                         : s.then == Then::otherWorkspace ? o.otherWorkspace
                                                                          : QStringList();
            EXPECT_EQ(shownTexts(), expected);
            if (s.then == Then::otherAccount) {
                EXPECT_EQ(AuthService::instance().userName(), QStringLiteral("Bob"));
            }
        }
    }
}

// The flows that connect a workspace, the hub left while their call is out:
// what they say belongs to the sign-in that asked and names no workspace
// (the one they connect is not the one the user stood in). A join that the
// service let through connects the joined workspace under its own name even
// when the hub is gone. Once Ann has signed out and Bob signed in, nothing
// of them reaches Bob, and his workspace stays his. (Another connect of the
// user's own while one runs is not a case here: the second replaces the
// first.)
TEST_F(WorkspaceFlowOutcomesTest, AFlowThatConnectsSaysItsOutcomeToItsSignInNamingNoWorkspace)
{
    using Start = std::function<QCoro::Task<void>(WorkspaceListController *)>;
    std::string joined;
    const struct {
        const char *name;
        const char *held;
        std::optional<grpc::Status> refusal;
        Start start;
        QStringList pageLeft;
        // The workspace connected after the page was left.
        QString connectedThen;
    } flows[] = {
        {"a workspace created", "/morlan.WorkspaceService/CreateAndConnect", std::nullopt,
         [](WorkspaceListController *hub) {
             return withoutResult(hub->createWorkspace(QString(), QStringLiteral("East")));
         },
         {QStringLiteral("Workspace created")}, QStringLiteral("North")},
        {"a connect refused", "/morlan.WorkspaceService/Connect", testservice::accessDenied(),
         [this](WorkspaceListController *hub) { return hub->connectWorkspace(workspaceOf(south, "South")); },
         {QStringLiteral("Access denied")}, QStringLiteral("North")},
        {"a join of a workspace already joined", "/morlan.WorkspaceService/ConnectByInvite", std::nullopt,
         [this](WorkspaceListController *hub) {
             service.state().with<testservice::WorkspaceState>(
                 [&](testservice::WorkspaceState &w) { w.addMember(bobs, userId, testservice::kWsMemberAcl); });
             return withoutResult(hub->joinWorkspaceByInvite(invitationTo(bobs)));
         },
         {QStringLiteral("You are already a member of this workspace: connect to it from the list")}, QString()},
        {"a join", "/morlan.WorkspaceService/ConnectByInvite", std::nullopt,
         [this, &joined](WorkspaceListController *hub) {
             joined = service.state().with<testservice::WorkspaceState>(
                 [&](testservice::WorkspaceState &w) { return w.create(bobId, "West"); });
             return withoutResult(hub->joinWorkspaceByInvite(invitationTo(joined)));
         },
         {}, QStringLiteral("West")},
    };
    const struct {
        const char *name;
        Then then;
    } moves[] = {
        {"the hub left", Then::pageLeft},
        {"the hub left, Ann signed out, Bob signed in", Then::otherAccount},
    };
    for (const auto &f : flows) {
        for (const auto &m : moves) {
            SCOPED_TRACE(std::string(f.name) + ", " + m.name);
            annInNorth();
            sink.shown.clear();
            const auto gate = f.refusal ? service.faults().holdNext(f.held, *f.refusal) : service.faults().holdNext(f.held);
            std::unique_ptr<WorkspaceListController> page(workspaceList());
            QCoro::Task<void> flow = f.start(page.get());
            ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs))
                << (sink.errors + sink.infos).join(u'|').toStdString();
            page.reset();
            moveOn(m.then);
            gate->open();
            runSync(std::move(flow));

            const WorkspaceSessionService &session = WorkspaceSessionService::instance();
            if (m.then == Then::pageLeft) {
                EXPECT_EQ(shownTexts(), f.pageLeft);
                EXPECT_EQ(session.workspaceName(), f.connectedThen);
                if (f.connectedThen == QStringLiteral("West")) {
                    EXPECT_EQ(session.workspaceId(), QString::fromStdString(joined));
                }
            } else {
                EXPECT_EQ(shownTexts(), QStringList());
                EXPECT_EQ(AuthService::instance().userName(), QStringLiteral("Bob"));
                EXPECT_EQ(session.workspaceName(), QStringLiteral("Bob's shop"));
            }
        }
    }
}
