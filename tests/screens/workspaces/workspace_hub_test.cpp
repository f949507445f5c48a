// The workspace hub's controller against the local test service: which
// rows are shown, the busy guard, the edit right, connecting, joining and
// creating, members and invitations, and the table's row model.
#include "hub_fixture.h"
#include "support/capturing_sink.h"
#include "support/wait.h"
#include "core/messages/app_tooltip_notifier.h"

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "core/utils/without_result.h"
#include "screens/shared/workspaces/workspace_member_texts.h"
#include "screens/workspaces/workspace_invitations_dialog.h"
#include "screens/workspaces/workspaces_table_box.h"
#include "ui/kit/table/generic_table_state_manager.h"

#include "workspaces.pb.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

using morlan::test::runSync;

namespace {

// Puts the invitation straight into the service's state instead of sending a request, so no
// CreateInvite call is recorded and the test picks the token. No expiry and no use limit are set.
// The workspace must already exist, because the result of the lookup is dereferenced at once.
void addInvite(testservice::ServiceState &state, const QString &workspaceId, const std::string &token) {
    state.with<testservice::WorkspaceState>([&](testservice::WorkspaceState &w) {
        morlan::WorkspaceInvite invite;
        invite.set_id(w.nextId("inv"));
        invite.set_token(token);
        invite.set_acl(testservice::kWsMemberAcl);
        invite.set_isactive(true);
        w.find(workspaceId.toStdString())->invites.push_back(invite);
    });
}

// Most tests make their own local controller; the member here serves those that show the
// invitations dialog, whose callback keeps a plain pointer to it and so needs it to outlive the
// test body's dialog.
class Hub : public HubFixture {
protected:
    // The controller goes before the fixture's own teardown, so it does not outlive what the base
    // class takes down.
    void TearDown() override {
        controller.reset();
        HubFixture::TearDown();
    }

    // The invitations dialog of Ann's connected workspace over `host`, as
    // the editor opens it, with `tokens` added to the workspace's.
    WorkspaceInvitationsDialog *showInvitations(QWidget &host, const std::vector<std::string> &tokens) {
        controller = makeController();
        runSync(controller->loadWorkspaces());
        // Row 0 is the fixture's workspace, as nothing else has been added at this point. The
        // dialog is used from inside a connected workspace, so the connection comes before it is
        // built.
        runSync(controller->connectWorkspace(controller->workspaces()[0].workspace));
        for (const std::string &token : tokens)
            addInvite(service.state(), workspaceId, token);
        // The host gets a fixed size and is shown before the dialog is built, as the counter tests
        // compare row rectangles with the viewport and need a real layout.
        host.resize(1200, 900);
        host.show();
        WorkspaceInvitationsDialog::Callbacks callbacks;
        // The controller is captured as a plain pointer and the id by value. The callback
        // therefore stays valid after this function returns, but just as long as the `controller`
        // member is not reset.
        callbacks.onFetch = [c = controller.get(), id = workspaceId](std::optional<QString> search) {
            return c->fetchWorkspaceInvites(id, search);
        };
        auto *dialog = new WorkspaceInvitationsDialog(&host, callbacks, {});
        dialog->show();
        return dialog;
    }

    std::unique_ptr<WorkspaceListController> controller;
};


} // namespace

TEST_F(Hub, DeletedWorkspacesShowOnlyToTheirOwnerOrAnAdministrator) {
    // The third argument says whether Ann is a member, the fourth whether the workspace is
    // deleted. With the fixture's "North warehouse" this makes four rows: her own active and
    // deleted ones, and Bob's deleted and active ones.
    addWorkspace(userId, "Own deleted", false, true);
    addWorkspace(bobId, "Bob deleted", true, true);
    addWorkspace(bobId, "Bob active", true, false);

    auto user = makeController();
    runSync(user->loadWorkspaces());
    // All four loaded rows stay in workspaces(); hiding happens in filteredWorkspaces(), which
    // drops just Bob's deleted one. That is why `total` below is 4 while three names are shown.
    EXPECT_EQ(user->workspaces().size(), 4);
    EXPECT_EQ(names(user->filteredWorkspaces()),
              (QStringList{"North warehouse", "Own deleted", "Bob active"}));
    EXPECT_TRUE(user->rowsChanged);
    EXPECT_EQ(user->page, 1);
    EXPECT_EQ(user->total, 4);

    // The scroll paging applies the same rule to the rows it hands over.
    const auto first = runSync(user->fetchPageForScroll(true));
    EXPECT_FALSE(first.superseded);
    EXPECT_TRUE(first.isLast);
    EXPECT_EQ(names(first.rows), (QStringList{"North warehouse", "Own deleted", "Bob active"}));

    // Until the user is known nothing is owned: his deleted one is hidden too.
    auto unknown = makeController(false, false);
    runSync(unknown->loadWorkspaces());
    EXPECT_EQ(names(unknown->filteredWorkspaces()), (QStringList{"North warehouse", "Bob active"}));

    // The administrative list shows every workspace, deleted or not.
    service.state().with<testservice::UserAccounts>(
        [&](testservice::UserAccounts &a) { a.find(userId)->user.set_acl(0xFFFF); });
    // The account's rights are raised in the service before this controller loads; the first
    // argument then selects the administrative list, where the filter takes nothing away and all
    // four rows remain.
    auto admin = makeController(true);
    runSync(admin->loadWorkspaces());
    EXPECT_EQ(admin->filteredWorkspaces().size(), 4);
}

TEST_F(Hub, RowOperationsAreSerialisedByTheBusyMark) {
    auto c = makeController();
    runSync(c->loadWorkspaces());
    ASSERT_EQ(c->workspaces().size(), 1);
    // A copy, not a reference: the list changes with each operation below and is empty after the
    // hard delete. The copy also keeps its first state, so the checks read the row again from the
    // controller.
    const Workspace north = c->workspaces()[0].workspace;

    // Setting the mark by hand stands for an operation still running on this row. Both calls must
    // then answer false, and the empty SetDelete record shows that the block was refused before a
    // request was made.
    c->beginWorkspaceBusy(north.id);
    EXPECT_FALSE(runSync(c->blockWorkspace(north)));
    EXPECT_FALSE(runSync(c->hardDeleteWorkspace(north)));
    EXPECT_TRUE(callsOf("/morlan.WorkspaceService/SetDelete").empty());
    c->endWorkspaceBusy(north.id);

    // The load has set this flag already, so it is lowered here to prove that the block itself
    // raises it again.
    c->rowsChanged = false;
    EXPECT_TRUE(runSync(c->blockWorkspace(north)));
    EXPECT_TRUE(c->rowsChanged);
    // Blocking goes through SetDelete, so a blocked workspace is one marked deleted, not one
    // removed: the row stays in the list and keeps its place at index 0.
    EXPECT_TRUE(c->workspaces()[0].workspace.isDelete);
    EXPECT_EQ(c->filteredWorkspaces().size(), 1); // owned: stays, marked deleted
    EXPECT_FALSE(c->hasBusyWorkspaces());

    EXPECT_TRUE(runSync(c->unblockWorkspace(north, QStringLiteral("restored by request"))));
    EXPECT_FALSE(c->workspaces()[0].workspace.isDelete);
    const auto undelete = callsOf("/morlan.WorkspaceService/UnDelete");
    ASSERT_EQ(undelete.size(), 1u);

    // Unlike a block, a hard delete takes the row out of the list and lowers the total from 1 to
    // 0.
    EXPECT_TRUE(runSync(c->hardDeleteWorkspace(north)));
    EXPECT_TRUE(c->workspaces().isEmpty());
    EXPECT_EQ(c->total, 0);
    // A failure of the service leaves the rows and clears the mark.
    EXPECT_FALSE(runSync(c->hardDeleteWorkspace(north)));
    // The second delete has no row left to remove, so the total must stay 0 and not drop to -1.
    EXPECT_EQ(c->total, 0);
    EXPECT_FALSE(c->isWorkspaceBusy(north.id));
}

TEST_F(Hub, EditRightFollowsOwnershipOrTheOwnerRoleBit) {
    auto c = makeController();
    auto unknown = makeController(false, false);
    // Three rows differ in just owner and role bits: owned by Ann, owned by another with bit 3
    // (value 8), and owned by another with bit 4 (value 16). Ownership or bit 3 is enough to edit;
    // bit 4 is not.
    WorkspaceDetail own;
    own.workspace.ownerId = QString::fromStdString(userId);
    WorkspaceDetail ownerBit; // bit 3: "owner" when the role list names none
    ownerBit.workspace.ownerId = QStringLiteral("someone");
    ownerBit.callerAcl = qint64(1) << 3;
    WorkspaceDetail member;
    member.workspace.ownerId = QStringLiteral("someone");
    member.callerAcl = qint64(1) << 4;

    EXPECT_TRUE(c->canEdit(own));
    EXPECT_TRUE(c->canEdit(ownerBit));
    EXPECT_FALSE(c->canEdit(member));
    // Without a known user the answer is no for both rows, even where the row itself carries the
    // owner bit, so the role bits are not enough on their own.
    EXPECT_FALSE(unknown->canEdit(own));
    EXPECT_FALSE(unknown->canEdit(ownerBit));
}

// A member of another user's workspace is offered neither its edit nor its
// block, unblock or delete, and the controller refuses them without a
// request; the owner is offered all of them, the administrative list too.
TEST_F(Hub, RowRightsFollowTheRowsOwnerAndTheControllerRefusesByThem) {
    const QString shared = addWorkspace(bobId, "Bob active", true);
    auto c = makeController();
    runSync(c->loadWorkspaces());
    const auto own = c->findDetail(workspaceId);
    const auto other = c->findDetail(shared);
    ASSERT_TRUE(own && other);
    for (const ListRights::Action action : {ListRights::Action::edit, ListRights::Action::remove}) {
        EXPECT_TRUE(c->rowRights(*own).allows(action)) << int(action);
        EXPECT_FALSE(c->rowRights(*other).allows(action)) << int(action);
        // This controller has loaded nothing, so the rights come from the kind of controller and
        // the row passed in, not from a lookup among loaded rows.
        EXPECT_TRUE(makeController(true)->rowRights(*other).allows(action)) << int(action);
    }

    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    // The load above has made requests of its own. Clearing the record here lets the count of 0
    // below speak for the four refused operations alone.
    service.recorder().clear();
    // `w` is Bob's workspace, where Ann is a member but not the owner. Each of the four calls must
    // return false and tell the user why, which gives four errors in the sink and no request.
    const Workspace w = other->workspace;
    EXPECT_FALSE(runSync(c->blockWorkspace(w)));
    EXPECT_FALSE(runSync(c->unblockWorkspace(w, QStringLiteral("a reason"))));
    EXPECT_FALSE(runSync(c->hardDeleteWorkspace(w)));
    EXPECT_FALSE(runSync(c->editWorkspace(QStringLiteral("d"), QStringLiteral("Renamed"), w)));
    // The sink is a local object registered with a process-wide notifier, so it has to be taken
    // out before it goes out of scope.
    AppTooltipNotifier::instance().clearSink(&sink);
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_EQ(sink.errors.size(), 4);
}

TEST(HubInviteToken, TakenFromABareTokenOrTheLastPathSegmentOfALink) {
    // Text is trimmed first. For a lower-case http or https link the last non-empty path segment
    // is the token, so a path of a//b/// gives b, and a query is ignored. A link without a path
    // segment, another scheme or an upper-case scheme comes back whole, and blanks give an empty
    // string.
    const std::pair<const char *, const char *> cases[] = {
        {"  abc123 \n", "abc123"},
        {"https://morlan.test/invite/T0K3N/", "T0K3N"},
        {"http://morlan.test/a//b///", "b"},
        {"https://morlan.test/join?token=xyz", "join"},
        {"https://morlan.test", "https://morlan.test"},
        {"https://morlan.test/?token=xyz", "https://morlan.test/?token=xyz"},
        {"ftp://morlan.test/invite/T", "ftp://morlan.test/invite/T"},
        {"HTTPS://morlan.test/invite/T", "HTTPS://morlan.test/invite/T"},
        {"   ", ""},
    };
    for (const auto &[text, token] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(WorkspaceListController::extractInviteToken(QString::fromUtf8(text)), QString::fromUtf8(token));
    }
}

TEST_F(Hub, JoinUnderASearchConnectsToTheInvitedWorkspace) {
    // Ann is not a member yet. The controller lists the workspace ids before and after joining, so
    // a newly joined workspace can be told by the id that was not there before, whatever search
    // filters the hub.
    const QString zeta = addWorkspace(bobId, "Zeta stock", false);
    addInvite(service.state(), zeta, "JOIN-ZETA-1");
    auto c = makeController();
    // The hub is filtered by a search the invited workspace does not match.
    c->resetSearchState(QStringLiteral("North"));
    runSync(c->loadWorkspaces());
    ASSERT_EQ(names(c->filteredWorkspaces()), QStringList{"North warehouse"});

    // Blank text leaves no token after trimming, so the join is refused with false.
    EXPECT_FALSE(runSync(c->joinWorkspaceByInvite(QStringLiteral("   "))));
    // A pasted link with a trailing slash and line break must work like the bare token: the text
    // is reduced to JOIN-ZETA-1 before it is sent.
    EXPECT_TRUE(runSync(c->joinWorkspaceByInvite(QStringLiteral("https://morlan.test/invite/JOIN-ZETA-1/\n"))));
    WorkspaceSessionService &session = WorkspaceSessionService::instance();
    EXPECT_TRUE(session.isConnected());
    EXPECT_EQ(session.workspaceId(), zeta);
    EXPECT_EQ(session.workspaceName(), QStringLiteral("Zeta stock"));
    EXPECT_EQ(navigator.stack, QStringList{QStringLiteral("/app/ws/warehouses")});
    EXPECT_FALSE(c->isJoinWorkspaceSubmitting());

    // A second use by a member cannot name the workspace: no session is
    // left under a wrong name, and the hub stays.
    navigator.stack.clear();
    // The result is true because the service accepted the token, though no workspace is opened.
    // The session and the pair left by the first join must be gone as well, which the next two
    // checks prove.
    EXPECT_TRUE(runSync(c->joinWorkspaceByInvite(QStringLiteral("JOIN-ZETA-1"))));
    EXPECT_FALSE(session.isConnected());
    EXPECT_FALSE(wsTokens->cached());
    EXPECT_TRUE(navigator.stack.isEmpty());

    // A token the service refuses: false, nothing connected.
    EXPECT_FALSE(runSync(c->joinWorkspaceByInvite(QStringLiteral("NO-SUCH"))));
    EXPECT_FALSE(c->isJoinWorkspaceSubmitting());
}

// The hub goes away while a join by invitation is out: whichever of the
// join's calls was out, its reply touches nothing of the hub. A join not
// sent yet is not sent; one the service has let through holds the joined
// workspace's pair already, so it goes on: the workspace is connected under
// its own name, or, for a member already, its session is ended.
TEST_F(Hub, AJoinOutWhenTheHubGoesAwayEndsWithIt) {
    constexpr const char *kListAllIds = "/morlan.WorkspaceService/ListAllIDs";
    struct Case {
        // `joins` is the number of ConnectByInvite requests the case should add, and it also
        // decides the task's result: false when the join was not sent, true when it was.
        const char *name;
        bool member; // the invitation is to a workspace the user is a member of already
        int heldIdsCall; // 1: the ids before the join, 2: those after it
        std::size_t joins;
        bool connected;
    };
    const Case cases[] = {
        {"out before the join", false, 1, 0, false},
        {"out after joining", false, 2, 1, true},
        {"out after joining again", true, 2, 1, false},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The service keeps its state through the loop, so each case gets a token and a workspace
        // of its own, numbered from 1. The one case that ends connected is the second, hence the
        // fixed name "Held 2" below.
        const std::string token = "JOIN-HELD-" + std::to_string(++n);
        const QString held = addWorkspace(bobId, "Held " + std::to_string(n), k.member);
        addInvite(service.state(), held, token);
        navigator.stack.clear();
        auto c = makeController();
        // Faults are used up in the order they were added. The empty one takes the first
        // ListAllIDs call and lets it through, so the hold added next catches the second call, the
        // one made after the join.
        if (k.heldIdsCall == 2)
            service.faults().add(kListAllIds, testservice::Fault{}); // answered as usual
        auto gate = service.faults().holdNext(kListAllIds);
        // Calls add up over the cases, so the count before the join is kept and the check below
        // compares the difference.
        const std::size_t joinsBefore = callsOf("/morlan.WorkspaceService/ConnectByInvite").size();
        QCoro::Task<bool> join = c->joinWorkspaceByInvite(QString::fromStdString(token));
        // The wait runs the event loop until the service really holds the request. Destroying the
        // controller earlier would test a join that has not reached the chosen point.
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, 30000));
        // The order matters: the hub is destroyed first and the reply let go after it, so the
        // coroutine resumes with its controller gone.
        c.reset();
        gate->open();
        // The test owns the task, not the controller, so it can still be run to its end after the
        // reset.
        EXPECT_EQ(runSync(std::move(join)), k.joins > 0);
        EXPECT_EQ(callsOf("/morlan.WorkspaceService/ConnectByInvite").size(), joinsBefore + k.joins);
        WorkspaceSessionService &session = WorkspaceSessionService::instance();
        EXPECT_EQ(session.isConnected(), k.connected);
        EXPECT_EQ(session.workspaceId(), k.connected ? held : QString());
        EXPECT_EQ(session.workspaceName(), k.connected ? QStringLiteral("Held 2") : QString());
        EXPECT_EQ(wsTokens->cached().has_value(), k.connected);
        EXPECT_EQ(navigator.stack, k.connected ? QStringList{QStringLiteral("/app/ws/warehouses")} : QStringList());
        // The session is process-wide and the second case leaves it connected; without this the
        // third case would start inside "Held 2".
        session.setDisconnected();
    }
}

TEST_F(Hub, ConnectOpensTheWorkspaceAndCreatingKeepsItsPair) {
    auto c = makeController();
    runSync(c->loadWorkspaces());
    runSync(c->connectWorkspace(c->workspaces()[0].workspace));
    WorkspaceSessionService &session = WorkspaceSessionService::instance();
    ASSERT_TRUE(session.isConnected());
    EXPECT_EQ(session.workspaceName(), QStringLiteral("North warehouse"));
    EXPECT_EQ(navigator.stack, QStringList{QStringLiteral("/app/ws/warehouses")});
    // The pair from the first connection is kept to compare with after the creation, which brings
    // back a second pair from the service.
    const auto held = wsTokens->cached();
    ASSERT_TRUE(held);

    // A name of blanks counts as empty and is refused before any request is sent.
    EXPECT_FALSE(runSync(c->createWorkspace(QString(), QStringLiteral("   "))));
    EXPECT_TRUE(callsOf("/morlan.WorkspaceService/CreateAndConnect").empty());

    // The description comes first, the name second. The spaces around the name must be trimmed, as
    // the last check looks for exactly "South yard" in the list.
    EXPECT_TRUE(runSync(c->createWorkspace(QStringLiteral(" Shelves "), QStringLiteral("  South yard "))));
    EXPECT_TRUE(c->reloadRequested);
    EXPECT_FALSE(c->isCreateWorkspaceSubmitting());
    // The connected workspace's pair and session stay; the new one's is ended.
    ASSERT_TRUE(wsTokens->cached());
    EXPECT_EQ(wsTokens->cached()->accessToken, held->accessToken);
    // Exactly one session has ended and it is not the held one, so it must be the session that
    // CreateAndConnect opened for the new workspace.
    const auto ended = endedWsTokens();
    EXPECT_EQ(std::count(ended.begin(), ended.end(), held->accessToken.toStdString()), 0);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(session.isConnected());
    const auto created = callsOf("/morlan.WorkspaceService/CreateAndConnect");
    ASSERT_EQ(created.size(), 1u);

    // Creating asks for a reload through reloadRequested; the test does the loading itself to see
    // the new row.
    runSync(c->loadWorkspaces());
    EXPECT_TRUE(names(c->workspaces()).contains(QStringLiteral("South yard")));
}

// Connecting, joining by invitation and creating a workspace, each answered
// after Ann has signed out (and Bob perhaps signed in): the pair that came
// back is not stored and its session is ended at the service, nothing is
// connected or opened, and Bob is told nothing of Ann's workspace.
TEST_F(Hub, AConnectAnsweredAfterTheSignInEndedIsNobodys) {
    const QString joined = addWorkspace(bobId, "Joined by Ann", false);
    addInvite(service.state(), joined, "JOIN-LATE");
    const std::string carolId = service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("carol@example.test", "Carol", "password3", 0); });
    struct Case {
        const char *name;
        const char *method;
        bool anotherSignsIn;
        std::function<QCoro::Task<void>(WorkspaceListController &)> act;
    };
    // The workspace is filled in by hand because these controllers load no list, which keeps list
    // requests out of the case.
    const auto connect = [this](WorkspaceListController &c) {
        Workspace w;
        w.id = workspaceId;
        w.name = QStringLiteral("North warehouse");
        return c.connectWorkspace(w);
    };
    // Join and create answer a bool while connect answers nothing. Dropping the result gives all
    // three the same task type, so one table can hold them.
    const auto join = [](WorkspaceListController &c) { return withoutResult(c.joinWorkspaceByInvite(QStringLiteral("JOIN-LATE"))); };
    const auto create = [](WorkspaceListController &c) {
        return withoutResult(c.createWorkspace(QString(), QStringLiteral("Late yard")));
    };
    const Case cases[] = {
        {"connect, nobody signed in since", "/morlan.WorkspaceService/Connect", false, connect},
        {"connect, Carol signed in", "/morlan.WorkspaceService/Connect", true, connect},
        {"join, Carol signed in", "/morlan.WorkspaceService/ConnectByInvite", true, join},
        {"join, its first look at the list answered after Carol signed in", "/morlan.WorkspaceService/ListAllIDs",
         true, join},
        {"create and connect, Carol signed in", "/morlan.WorkspaceService/CreateAndConnect", true, create},
    };
    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    WorkspaceSessionService &session = WorkspaceSessionService::instance();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The previous case ended signed out, so Ann is signed in again and the stored workspace
        // pair is cleared. A pair found after the answer could then come just from the call under
        // test.
        User ann;
        ann.id = QString::fromStdString(userId);
        AuthService::instance().applyUser(ann);
        signIn();
        wsTokens->clear();
        auto c = makeController();
        service.recorder().clear();
        // The hold is set before the call starts, and the wait below confirms that the request has
        // arrived. The sign-out therefore falls between the request and its answer.
        const auto gate = service.faults().holdNext(k.method);
        QCoro::Task<void> asked = k.act(*c);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, 30000));

        // Ann signs out: the session's state and both pairs go.
        AuthService::instance().clearSession();
        runSync(tokens->clear());
        if (k.anotherSignsIn) {
            // Carol gets a real session of her own at the service, so the late answer meets a
            // valid sign-in that belongs to somebody else.
            runSync(tokens->saveSignIn(
                toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), carolId)))));
            User carol;
            carol.id = QString::fromStdString(carolId);
            AuthService::instance().applyUser(carol);
        }
        // Messages from earlier cases or from the sign-out are dropped, so the sink holds just
        // what the late answer causes.
        sink.shown.clear();
        gate->open();
        runSync(std::move(asked));

        EXPECT_FALSE(wsTokens->cached().has_value());
        EXPECT_FALSE(session.isConnected());
        EXPECT_TRUE(session.workspaceId().isEmpty());
        EXPECT_TRUE(navigator.stack.isEmpty());
        EXPECT_TRUE(sink.shown.isEmpty()) << sink.errors.join(u'|').toStdString();
        EXPECT_FALSE(c->hasBusyWorkspaces()) << "the hub still shows the call as running";
        // The session the answer opened is ended at the service at once.
        const auto opened = callsOf(k.method);
        // For the case held at ListAllIDs, one call also means that the join stopped there: had it
        // gone on, the ids would have been listed a second time after joining.
        ASSERT_EQ(opened.size(), 1u);
        // Counts the workspace sessions not yet ended. The service's record spans all cases, so 0
        // also proves that no earlier case left one open.
        const int open = service.state().with<testservice::WorkspaceState>([](testservice::WorkspaceState &w) {
            int n = 0;
            for (const auto &[token, record] : w.sessionsByAccessToken)
                n += record.ended ? 0 : 1;
            return n;
        });
        EXPECT_EQ(open, 0);
        AuthService::instance().clearSession();
    }
    AppTooltipNotifier::instance().clearSink(&sink);
}

TEST_F(Hub, MembersAndInvitationsRoundTrip) {
    const std::string carol = service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("carol@example.test", "Carol", "password3", 0); });
    auto c = makeController();
    runSync(c->loadWorkspaces());

    // Adding by e-mail happens inside the workspace's own session.
    EXPECT_FALSE(runSync(c->addMemberToWorkspace(0, QStringLiteral("carol@example.test"), workspaceId)));
    EXPECT_TRUE(callsOf("/morlan.WorkspaceService/AddMemberByEmail").empty());
    runSync(c->connectWorkspace(c->workspaces()[0].workspace));
    EXPECT_TRUE(runSync(c->addMemberToWorkspace(testservice::kWsMemberAcl, QStringLiteral("carol@example.test"),
                                                workspaceId)));
    // The workspace starts with two members, so Carol makes three, and removing her further down
    // brings the count back to two.
    auto members = runSync(c->fetchWorkspaceMembers(workspaceId, std::nullopt));
    EXPECT_EQ(members.size(), 3);
    members = runSync(c->fetchWorkspaceMembers(workspaceId, QStringLiteral("carol")));
    ASSERT_EQ(members.size(), 1);
    const QString carolId = QString::fromStdString(carol);
    EXPECT_EQ(members[0].userId, carolId);

    EXPECT_TRUE(runSync(c->updateMemberAclForWorkspace(carolId, qint64(1) << 1, workspaceId)));
    // The list is fetched again rather than trusting the returned true, which shows that the
    // service has stored the new rights, the value 2.
    EXPECT_EQ(runSync(c->fetchWorkspaceMembers(workspaceId, QStringLiteral("carol")))[0].acl, qint64(1) << 1);
    EXPECT_TRUE(runSync(c->removeMemberFromWorkspace(carolId, workspaceId)));
    EXPECT_EQ(runSync(c->fetchWorkspaceMembers(workspaceId, std::nullopt)).size(), 2);

    // The owner is never removed.
    const size_t removals = callsOf("/morlan.WorkspaceService/RemoveMember").size();
    EXPECT_FALSE(runSync(c->removeMemberFromWorkspace(QString::fromStdString(userId), workspaceId)));
    EXPECT_EQ(callsOf("/morlan.WorkspaceService/RemoveMember").size(), removals);

    // Invitations: the chosen day counts to its end, so today's is valid.
    const QString today = WorkspaceMemberTexts::expiryForDay(QDate::currentDate());
    // One invitation has a last day and a limit of 3 uses, the other has neither, so both the
    // filled and the absent optional values are sent.
    EXPECT_TRUE(runSync(c->createWorkspaceInvite(qint64(1) << 4, today, 3, workspaceId)));
    EXPECT_TRUE(runSync(c->createWorkspaceInvite(0, std::nullopt, std::nullopt, workspaceId)));
    auto invites = runSync(c->fetchWorkspaceInvites(workspaceId, std::nullopt));
    ASSERT_EQ(invites.size(), 2);
    // The order of the list is not relied on: the invitation with a use limit is the first one,
    // whichever position it has.
    const auto withLimit = invites[0].maxUses ? invites[0] : invites[1];
    ASSERT_TRUE(withLimit.expiresAt);
    EXPECT_GT(*withLimit.expiresAt, QDateTime::currentDateTime());
    EXPECT_EQ(WorkspaceMemberTexts::inviteStatus(withLimit, QDateTime::currentDateTime()).key,
              QStringLiteral("workspace_invite_status_active"));
    const auto calls = callsOf("/morlan.WorkspaceService/CreateInvite");
    ASSERT_EQ(calls.size(), 2u);

    EXPECT_TRUE(runSync(c->deactivateWorkspaceInvite(withLimit.id, workspaceId)));
    // Searching by the token narrows two invitations to one. A deactivated invitation is still
    // listed and differs just by its flag.
    invites = runSync(c->fetchWorkspaceInvites(workspaceId, withLimit.token));
    ASSERT_EQ(invites.size(), 1);
    EXPECT_FALSE(invites[0].isActive);

    const auto events = runSync(c->fetchWorkspaceEvents(workspaceId));
    ASSERT_TRUE(events.has_value());
    EXPECT_FALSE(events->isEmpty());
}

// The invitations dialog's counter, scrolled through 30 invitations: the
// rows seen down to the list's bottom edge, over the rows loaded.
TEST_F(Hub, InvitationsCounterFollowsTheListScrolledToItsEnd) {
    std::vector<std::string> tokens;
    for (int n = 0; n < 30; ++n)
        tokens.push_back("INVITE-" + std::to_string(n));
    QWidget host;
    auto *dialog = showInvitations(host, tokens);
    QListWidget *list = dialog->list();
    // Reads the first number of a counter such as "12 / 30". Any other text, or another total,
    // gives -1, which fails the lower bounds in the checks below while the list is still loading.
    const auto seen = [&] {
        const QStringList parts = dialog->counterText().split(QStringLiteral(" / "));
        return parts.size() == 2 && parts[1] == QStringLiteral("30") ? parts[0].toInt() : -1;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 30 && seen() > 0; }, 30000))
        << dialog->counterText().toStdString();
    // The last row counted is seen whole, the next one is not.
    const auto countsWhatIsShown = [&] {
        // With a count of 12, the row at index 11 must end inside the viewport and the row at
        // index 12 must not. QRect's bottom is the last pixel row, so in a viewport 500 high a
        // bottom of 499 still fits. At 30 there is no next row to look at.
        const int n = seen();
        const int bottom = list->viewport()->height();
        return n >= 1 && list->visualRect(list->model()->index(n - 1, 0)).bottom() < bottom &&
               (n == 30 || list->visualRect(list->model()->index(n, 0)).bottom() >= bottom);
    };
    const int atTop = seen();
    EXPECT_LT(atTop, 30);
    EXPECT_TRUE(countsWhatIsShown()) << dialog->counterText().toStdString();

    QScrollBar *bar = list->verticalScrollBar();
    // Half way down the count must lie strictly between the one at the top and 30, so it follows
    // the scrolling in steps and does not jump to the total.
    bar->setValue(bar->maximum() / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen() > atTop && seen() < 30; }, 30000))
        << dialog->counterText().toStdString();
    EXPECT_TRUE(countsWhatIsShown()) << dialog->counterText().toStdString();
    bar->setValue(bar->maximum());
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen() == 30; }, 30000)) << dialog->counterText().toStdString();
    // Back at the top the count must fall again: it tells the present position, not the furthest
    // row reached.
    bar->setValue(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen() == atTop; }, 30000)) << dialog->counterText().toStdString();
    // Deleted while its parent is still alive, so it leaves the host's children and is not
    // destroyed a second time with the host.
    delete dialog;
}

// A search typed while the one before is still answered: once that answer
// has come the list shows the rows of the search typed, not the rows of the
// one before under its text.
TEST_F(Hub, ASearchTypedWhileTheOneBeforeRunsFollowsIt) {
    QWidget host;
    auto *dialog = showInvitations(host, {"INVITE-NORTH-1", "INVITE-SOUTH-2"});
    // The first load, without a search, must be over before the hold is set; otherwise the hold
    // could catch that request and not the one for NORTH.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isLoaded() && !dialog->isLoading(); }, morlan::test::kWaitMs));

    const auto gate = service.faults().holdNext("/morlan.WorkspaceService/ListInvites");
    dialog->filterEdit()->setText(QStringLiteral("NORTH"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, morlan::test::kWaitMs));
    dialog->filterEdit()->setText(QStringLiteral("SOUTH"));
    // The gate opens just after the dialog has taken up SOUTH. Opened sooner, the answer to NORTH
    // could arrive before there was a newer search to follow it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->query() == QLatin1String("SOUTH"); }, morlan::test::kWaitMs));
    gate->open();
    // Each search matches exactly one invitation, so the number of rows cannot tell them apart and
    // the token has to be compared.
    const auto shows = [&](const char *token) {
        return dialog->items().size() == 1 && dialog->items()[0].token == QLatin1String(token);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading() && shows("INVITE-SOUTH-2"); }, morlan::test::kWaitMs))
        << dialog->items().size();
    EXPECT_EQ(dialog->list()->count(), 1);
    delete dialog;
}

TEST_F(Hub, SignedInManagerKeepsHisOwnRightToManageMembers) {
    // Bob manages Ann's workspace without owning it.
    service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState &w) {
        // Bit 1 (value 2) is what lets Bob manage members here, though Ann owns the workspace.
        w.addMember(workspaceId.toStdString(), bobId, qint64(1) << 1);
    });
    signInAs(bobId);
    auto c = makeController();
    runSync(c->loadWorkspaces());
    const QString bob = QString::fromStdString(bobId);
    // Rights of 16 would take away his own right to manage and are refused. 16 with 4, that is 20,
    // is accepted although bit 1 is gone: what counts is that the new rights still let him manage,
    // not that the same bit stays.
    EXPECT_TRUE(c->memberAclRefusal(bob, qint64(1) << 4, workspaceId).has_value());
    EXPECT_FALSE(c->memberAclRefusal(bob, (qint64(1) << 4) | (qint64(1) << 2), workspaceId).has_value());
    EXPECT_TRUE(c->memberRemovalRefusal(bob, workspaceId).has_value());
    EXPECT_TRUE(c->memberRemovalRefusal(QString::fromStdString(userId), workspaceId).has_value()); // the owner
    // The update itself applies the same rule: rights of 0 return false, and no UpdateMemberACL
    // request is sent.
    EXPECT_FALSE(runSync(c->updateMemberAclForWorkspace(bob, 0, workspaceId)));
    EXPECT_TRUE(callsOf("/morlan.WorkspaceService/UpdateMemberACL").empty());
}

TEST_F(Hub, AnAnswerToASupersededLoadIsDropped) {
    auto c = makeController();
    // A QCoro task starts running when it is called, so the request belongs to the state before
    // the search is reset on the next line.
    auto stale = c->fetchPageForScroll(false);
    c->resetSearchState(QStringLiteral("nothing matches this"));
    const auto page = runSync(std::move(stale));
    EXPECT_TRUE(page.superseded);
    // The dropped answer must leave no trace: no rows stored, and the page still at the 0 set
    // before a first load.
    EXPECT_TRUE(c->workspaces().isEmpty());
    EXPECT_EQ(c->page, 0);
}

TEST_F(Hub, ADeletedWorkspaceLeavesTheSelection) {
    const QString south = addWorkspace(userId, "South yard", false);
    auto c = makeController();
    runSync(c->loadWorkspaces());
    c->setWorkspaceSelected(south, true);
    c->setWorkspaceSelected(workspaceId, true);
    ASSERT_EQ(c->selectedWorkspacesCount(), 2);
    // Copied out before the delete, which removes the row it was read from.
    const Workspace doomed = c->findDetail(south)->workspace;
    EXPECT_TRUE(runSync(c->hardDeleteWorkspace(doomed)));
    // The count goes from 2 to 1. An id left in the selection would count a workspace that no
    // longer has a row.
    EXPECT_EQ(c->selectedWorkspacesCount(), 1);
    EXPECT_FALSE(c->isSelected(south));
}

TEST_F(Hub, AFailedSelectAllTakesOnlyTheRowsTheHubShows) {
    addWorkspace(bobId, "Bob deleted", true, true);
    addWorkspace(bobId, "Bob active", true, false);
    auto c = makeController();
    runSync(c->loadWorkspaces());
    ASSERT_EQ(c->workspaces().size(), 3);
    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    // Selecting all asks the service for the ids. With that call failing, the controller reports
    // one error and falls back on the loaded rows that are shown: two of the three.
    service.faults().failNext("/morlan.WorkspaceService/ListAllIDs",
                              grpc::Status(grpc::StatusCode::FAILED_PRECONDITION, "refused"));
    runSync(c->selectAllFilteredAsync());
    AppTooltipNotifier::instance().clearSink(&sink);
    EXPECT_EQ(sink.errors.size(), 1);
    EXPECT_EQ(c->selectedWorkspacesCount(), 2) << "the hidden deleted workspace stays out";
    // Goes through all the loaded rows, the hidden one included, so it checks both that the shown
    // ones are selected and that the deleted one is not.
    for (const WorkspaceDetail &d : c->workspaces())
        EXPECT_EQ(c->isSelected(d.workspace.id), !d.workspace.isDelete) << d.workspace.name.toStdString();
}

TEST(HubTable, StatusCodesAndTheLowBalanceMark) {
    // One moment is used both to build the expiry times and to judge them, so slow running cannot
    // push a case over a limit.
    const QDateTime now = QDateTime::currentDateTime();
    // No value for the expiry leaves the subscription unset, while a negative one puts the expiry
    // in the past.
    auto detail = [&](bool active, bool deleted, bool billing, std::optional<qint64> expiresInSecs,
                      const QString &price, const QString &balance) {
        WorkspaceDetail d;
        d.workspace.isActive = active;
        d.workspace.isDelete = deleted;
        d.workspace.billingBlocked = billing;
        if (expiresInSecs) {
            d.subscription = BillingSubscription{};
            d.subscription->expiresAt = now.addSecs(*expiresInSecs);
        }
        d.plan = BillingPlan{};
        d.plan->price = price;
        d.balance = WorkspaceBalance{balance};
        return d;
    };
    const qint64 day = 24 * 3600;
    struct Case { WorkspaceDetail d; const char *codes; };
    // A balance of 99.99 against a price of 100 is marked when 7 days and 23 hours are left, but
    // not at 8 days and a minute; a subscription already expired is marked too. A price of 0 or
    // one that is not a number gives no mark, nor does a missing subscription, while an unreadable
    // balance counts as too low.
    const Case cases[] = {
        {detail(true, false, false, now.secsTo(QDateTime(QDate(9999, 12, 31), QTime(0, 0))), "100", "0"), "active"},
        {detail(true, false, false, 7 * day + 23 * 3600, "100", "99.99"), "active,low_balance"},
        {detail(true, false, false, 8 * day + 60, "100", "99.99"), "active"},
        {detail(true, false, false, -day, "100", "5"), "active,low_balance"},
        {detail(true, false, false, day, "0", "5"), "active"},
        {detail(true, false, false, day, "abc", "5"), "active"},
        {detail(true, false, false, day, "10", "x"), "active,low_balance"},
        {detail(true, false, false, std::nullopt, "10", "0"), "active"},
        {detail(false, true, true, std::nullopt, "10", "0"), "adm_block,deleted,fin_block"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes);
        EXPECT_EQ(WorkspacesTableBox::statusCodes(c.d, now).join(QLatin1Char(',')), QString::fromLatin1(c.codes));
    }

    // With no plan, subscription, balance or owner, the cells checked show "-" where a value is
    // missing, but the member count is printed because it is known. The action cell carries the
    // workspace's id.
    WorkspaceDetail bare;
    bare.workspace.id = QStringLiteral("w-1");
    bare.membersTotal = 4;
    const GenericTableRow row = WorkspacesTableBox::buildRowForWorkspace(bare, true, now);
    EXPECT_EQ(row.cell(QStringLiteral("tariff")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row.cell(QStringLiteral("plan_price")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row.cell(QStringLiteral("max_members")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row.cell(QStringLiteral("owner_email")).toString(), QStringLiteral("-"));
    EXPECT_EQ(row.cell(QStringLiteral("member_count")).toString(), QStringLiteral("4"));
    EXPECT_EQ(row.cell(QStringLiteral("action")).toString(), QStringLiteral("w-1"));
    EXPECT_TRUE(row.checked());
    // An expiry in the year 9999 is not printed as a plain date. The first of January is used here
    // and the last of December above, so the exact day is not what matters.
    EXPECT_NE(WorkspacesTableBox::formatTariffExpires(QDateTime(QDate(9999, 1, 1), QTime(0, 0))),
              QStringLiteral("9999-01-01 00:00"));
}

TEST(HubTexts, EmailAclCaptionAndExpiry) {
    // Spaces around an address are ignored, spaces inside are not. There must be one @ with text
    // before it and a dot in the domain.
    const std::pair<const char *, bool> emails[] = {
        {"ann@example.test", true},   {"  ann@example.test ", true}, {"ann@example", false},
        {"@example.test", false},     {"ann@example.test and more", false},
        {"ann@@example.test", false}, {"", false},
    };
    for (const auto &[text, ok] : emails) {
        SCOPED_TRACE(text);
        EXPECT_EQ(WorkspaceMemberTexts::isValidEmail(QString::fromUtf8(text)), ok);
    }
    EXPECT_EQ(WorkspaceMemberTexts::resolveAclLabel(0), QStringLiteral("—"));
    // The time is the last millisecond of the day and carries no zone, which Qt reads as local
    // time when it parses such text.
    EXPECT_EQ(WorkspaceMemberTexts::expiryForDay(QDate(2026, 12, 31)), QStringLiteral("2026-12-31T23:59:59.999"));

    WorkspaceInvite invite;
    invite.isActive = true;
    // A limit of 0 is a limit already reached, so the invitation is exhausted; an absent limit,
    // set by the reset below, means no limit at all.
    invite.maxUses = 0;
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(WorkspaceMemberTexts::inviteStatus(invite, now).key, QStringLiteral("workspace_invite_status_exhausted"));
    invite.maxUses.reset();
    invite.expiresAt = now.addSecs(-1);
    EXPECT_EQ(WorkspaceMemberTexts::inviteStatus(invite, now).key, QStringLiteral("workspace_invite_status_expired"));
    // The past expiry is still set, so this also shows the order of the checks: deactivated wins
    // over expired.
    invite.isActive = false;
    EXPECT_EQ(WorkspaceMemberTexts::inviteStatus(invite, now).key,
              QStringLiteral("workspace_invite_status_deactivated"));
    // Twenty characters are the longest token shown whole; from 21 on it is cut to the first 20
    // and an ellipsis is added.
    EXPECT_EQ(WorkspaceMemberTexts::shortToken(QString(20, 'a')), QString(20, 'a'));
    EXPECT_EQ(WorkspaceMemberTexts::shortToken(QString(21, 'a')), QString(20, 'a') + QStringLiteral("…"));
}
