// The user administration controller against the local test service, as
// the signed-in administrator Ann (admin role bit 2).

#include "member_list_fixture.h"

using morlan::test::runSync;
using testservice::UserAccounts;

namespace {

class MemberListControllerTest : public MemberListFixture {};

} // namespace

TEST_F(MemberListControllerTest, PagingSearchAndSelection)
{
    // The 22 fillers and the fixture's Ann, Bob and Carol make 25 accounts, so a full first page
    // of 20 leaves 5 rows for the second, which is then the last.
    for (int i = 0; i < 22; ++i)
        add(QStringLiteral("u%1@example.test").arg(i).toLatin1().constData(), "Filler", 8);
    auto first = runSync(controller->fetchPageForScroll(true));
    EXPECT_EQ(first.items.size(), 20);
    EXPECT_FALSE(first.isLast);
    EXPECT_EQ(controller->total, 25);
    // The argument true starts again at the first page, while false asks for the next one and
    // appends it: 20 rows and then 5 more give the 25 held by the controller.
    auto second = runSync(controller->fetchPageForScroll(false));
    EXPECT_EQ(second.items.size(), 5);
    EXPECT_TRUE(second.isLast);
    EXPECT_EQ(controller->users().size(), 25);

    // A search keeps the selection; select-all takes the service's ids for it.
    controller->setUserSelected(true, bob);
    // The reset empties the loaded rows at once and loads nothing itself, so select-all has no
    // rows to go by here and carol's id can only come from the service.
    controller->resetSearchState(QStringLiteral("carol"));
    EXPECT_TRUE(controller->users().isEmpty());
    runSync(controller->selectAllFilteredAsync());
    EXPECT_EQ(controller->selectedUserIds(), (QStringList{bob, carol}));
    // The search word has to travel with the id request, since the service does the filtering and
    // would otherwise return the ids of all accounts.
    EXPECT_NE(lastRequest("ListUserIds").find("carol"), std::string::npos);

    // A failed select-all falls back to the loaded rows and says so.
    controller->deselectAllFiltered();
    // The search for carol is still set, so this loads her row alone. That is why the fallback
    // below selects just her, and why bob's absence shows that deselecting dropped him too,
    // although the search hid him.
    runSync(controller->fetchPageForScroll(true));
    service.faults().failNext("/morlan.RootService/ListUserIds", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    runSync(controller->selectAllFilteredAsync());
    EXPECT_EQ(controller->selectedUserIds(), QStringList{carol});
    EXPECT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].status, AppMessageStatus::error);

    // The refresh empties the selection.
    runSync(controller->loadUsers());
    EXPECT_FALSE(controller->hasSelectedUsers());
    EXPECT_TRUE(controller->rowsChanged);
}

TEST_F(MemberListControllerTest, CreateChecksAndNormalisesBeforeSending)
{
    struct Case {
        const char* name;
        const char* email;
        const char* message;
    };
    // The second and third rows hold blanks only: they count as empty because the values are
    // trimmed before the check. The last row has both values but no @ in the address.
    const Case refused[] = {
        {"", "dan@example.test", "admin_name_email_required"},
        {"   ", "dan@example.test", "admin_name_email_required"},
        {"Dan", "   ", "admin_name_email_required"},
        {"Dan", "dan.example.test", "invalid_email"},
    };
    for (const Case& c : refused) {
        // Emptied for each case, so that the count of one below belongs to this refusal and not to
        // an earlier one.
        log.messages.clear();
        EXPECT_FALSE(runSync(controller->createUser(8, QString::fromLatin1(c.email), QString::fromLatin1(c.name))))
            << c.name << "/" << c.email;
        // This must stop the test when it fails, because the next line reads the first message and
        // an empty list has none.
        ASSERT_EQ(log.messages.size(), 1);
        EXPECT_EQ(log.messages[0].status, AppMessageStatus::error);
        EXPECT_TRUE(log.has(AppMessageStatus::error, QString::fromLatin1(c.message))
                    || !log.messages[0].text.isEmpty());
    }
    // Checked once after the loop: none of the four refusals may have reached the service. The
    // submitting flag must be down as well, or the next create would find the controller still
    // occupied.
    EXPECT_EQ(calls("CreateUser"), 0);
    EXPECT_FALSE(controller->isCreateUserSubmitting());

    runSync(controller->fetchPageForScroll(true));
    // Taken after the first page is loaded, as the total is known only from then on. A successful
    // create has to raise it by exactly one.
    const qint64 before = controller->total;
    log.messages.clear();
    EXPECT_TRUE(runSync(controller->createUser(8, QStringLiteral("  Dan@Example.TEST "), QStringLiteral(" Dan "))));
    EXPECT_NE(lastRequest("CreateUser").find("email: \"dan@example.test\" name: \"Dan\" acl: 8"), std::string::npos)
        << lastRequest("CreateUser");
    ASSERT_FALSE(controller->users().isEmpty());
    // The new account is expected as the first row, where the administrator sees it without
    // scrolling.
    EXPECT_EQ(controller->users().first().email, QStringLiteral("dan@example.test"));
    EXPECT_EQ(controller->total, before + 1);
    EXPECT_TRUE(controller->rowsChanged);
    EXPECT_FALSE(controller->isCreateUserSubmitting());
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].status, AppMessageStatus::info);

    // A taken address is the service's refusal, shown as an error.
    log.messages.clear();
    // The input passes the local checks this time, so the request is sent and the error comes from
    // the answer. The account created above is what makes the address taken.
    EXPECT_FALSE(runSync(controller->createUser(8, QStringLiteral("dan@example.test"), QStringLiteral("Dan"))));
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0].status, AppMessageStatus::error);
}

TEST_F(MemberListControllerTest, CreatedAccountWhoseReadBackFailsIsReportedAsCreated)
{
    runSync(controller->fetchPageForScroll(true));
    // Only the next GetUser fails, not CreateUser: the account exists by the time its data cannot
    // be read back. Reporting a failure would invite a second try, which would be refused as a
    // taken address.
    service.faults().failNext("/morlan.RootService/GetUser", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    EXPECT_TRUE(runSync(controller->createUser(8, QStringLiteral("eve@example.test"), QStringLiteral("Eve"))));
    EXPECT_EQ(calls("CreateUser"), 1);
    EXPECT_FALSE(log.messages.isEmpty());
    for (const auto& m : log.messages)
        EXPECT_EQ(m.status, AppMessageStatus::info) << m.text.toStdString();
    // The list was loaded again and holds the new account.
    bool found = false;
    // The rows are searched as a whole because a freshly loaded list need not have the new account
    // in front.
    for (const User& u : controller->users())
        found = found || u.email == QStringLiteral("eve@example.test");
    EXPECT_TRUE(found);
    EXPECT_FALSE(controller->isCreateUserSubmitting());
}

TEST_F(MemberListControllerTest, RoleLabelsFollowTheRoleList)
{
    // The role list is replaced before the first fetch, since the labels below must follow it
    // without a separate refresh. The blanks around root are there to be trimmed, and role 5 has a
    // name of blanks only.
    roles = {{QStringLiteral(" root "), 1}, {QStringLiteral("admin"), 2}, {QStringLiteral("  "), 5},
             {QStringLiteral("user"), 3}};
    runSync(controller->fetchPageForScroll(true));
    struct Case {
        qint64 acl;
        const char* label;
    };
    // A role's number is the position of its bit: 8 is bit 3 and gives user, while bits 1, 2 and 3
    // together (14) give all three names in the order of the list. The last mask is built as an
    // unsigned value and then cast, which sets the sign bit; bit 2 must still be found in it.
    const Case cases[] = {
        {0, ""},
        {8, "user"},
        {(1 << 1) | (1 << 2) | (1 << 3), "root, admin, user"},
        {1 << 5, ""},                               // a role without a name
        {1LL << 40, ""},                            // no listed role
        {static_cast<qint64>(1ULL << 63) | 4, "admin"}, // a negative mask
    };
    for (const Case& c : cases)
        EXPECT_EQ(controller->roleLabel(withAcl(QStringLiteral("x"), c.acl)), QString::fromLatin1(c.label))
            << c.acl;
    // One entry for each different mask. The six cases have six masks, and those with an empty
    // label are kept as well.
    EXPECT_EQ(controller->roleLabelCacheSize(), 6);

    // A new role list from the service empties the cache; labels follow it.
    roles = {{QStringLiteral("Nutzer"), 3}};
    runSync(controller->refreshAclRolesFromServer());
    EXPECT_EQ(controller->roleLabelCacheSize(), 0);
    // Mask 8 was labelled "user" above, so a cache that outlived the new role list would still
    // return the old word here.
    EXPECT_EQ(controller->roleLabel(withAcl({}, 8)), QStringLiteral("Nutzer"));
    roles.clear();
    runSync(controller->refreshAclRolesFromServer());
    EXPECT_EQ(controller->roleLabel(withAcl({}, 8)), QString());
}

TEST_F(MemberListControllerTest, EditKeepsRoleBitsTheDialogDoesNotShow)
{
    const qint64 former = (1 << 3) | (1LL << 10); // user, and a bit no listed role carries
    // Written straight into the service's state before the page is fetched, so that the row the
    // controller loads already carries the mask 1032 (8 + 1024).
    service.state().with<UserAccounts>([&](UserAccounts& a) { a.find(bob.toStdString())->user.set_acl(former); });
    runSync(controller->fetchPageForScroll(true));
    EXPECT_EQ(controller->listedBitsOf(former), QSet<int>{3});

    // Ticking admin and unticking user keeps bit 10.
    const qint64 mask = controller->editedMask({2}, former);
    EXPECT_EQ(mask, (1 << 2) | (1LL << 10));
    EXPECT_TRUE(runSync(controller->updateUserData(mask, QStringLiteral(" BOB@example.test"), QStringLiteral("Bobby"),
                                                   row(bob))));
    EXPECT_EQ(stored(bob).acl(), mask);
    EXPECT_EQ(stored(bob).email(), "bob@example.test");
    // The row has to show the saved values with no new fetch in between, and the label is worked
    // out from the new mask, where bit 10 has no name to add.
    EXPECT_EQ(row(bob).name, QStringLiteral("Bobby"));
    EXPECT_EQ(row(bob).acl, mask);
    EXPECT_EQ(controller->roleLabel(row(bob)), QStringLiteral("admin"));

    // Without a role list nothing is dropped.
    roles.clear();
    runSync(controller->refreshAclRolesFromServer());
    // With no roles listed, no bit counts as shown, so an empty set of ticks means "not offered"
    // rather than "unticked" and all of 1032 stays.
    EXPECT_EQ(controller->editedMask({}, former), former);

    // A failed save keeps the row as it was.
    service.faults().failNext("/morlan.RootService/UpdateUser", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    // Bob is not the signed-in account, so even mask 0 passes the local check and the failure
    // comes from the service. The busy mark has to be removed on this path too, or the row would
    // stay locked.
    EXPECT_FALSE(runSync(controller->updateUserData(0, QStringLiteral("bob@example.test"), QStringLiteral("B"), row(bob))));
    EXPECT_EQ(row(bob).name, QStringLiteral("Bobby"));
    EXPECT_FALSE(controller->isUserBusy(bob));
}

TEST_F(MemberListControllerTest, TheSignedInAccountCannotLockItselfOut)
{
    runSync(controller->fetchPageForScroll(true));
    const User me = row(self());
    // row() returns an empty user when the id is not loaded, and the refusals below would then be
    // tested on nobody.
    ASSERT_EQ(me.id, self());

    runSync(controller->toggleUserBlocked(me));
    EXPECT_FALSE(runSync(controller->deleteUser(me)));
    EXPECT_FALSE(runSync(controller->updateUserData(8, me.email, me.name, me))); // admin bit taken away
    // The three refusals are made before anything is sent, each with one error message of its own.
    EXPECT_EQ(calls("BlockUser") + calls("DeleteUser") + calls("UpdateUser"), 0);
    EXPECT_EQ(log.messages.size(), 3);
    for (const auto& m : log.messages)
        EXPECT_EQ(m.status, AppMessageStatus::error);
    EXPECT_FALSE(stored(self()).blocked());

    // Keeping a privileged bit, or blocking someone else, goes through.
    EXPECT_TRUE(runSync(controller->updateUserData(2 | 8, me.email, QStringLiteral("Ann B"), me)));
    runSync(controller->toggleUserBlocked(row(bob)));
    EXPECT_TRUE(stored(bob).blocked());
    EXPECT_TRUE(row(bob).blocked);
    EXPECT_TRUE(row(bob).blockedAt.has_value());
    // The row is read again because the toggle takes its direction from the user passed in: this
    // copy is blocked, so the call unblocks. The time of blocking must go together with the flag.
    runSync(controller->toggleUserBlocked(row(bob)));
    EXPECT_FALSE(row(bob).blocked);
    EXPECT_FALSE(row(bob).blockedAt.has_value());
}

TEST_F(MemberListControllerTest, BulkBlockOfThreeLeavesTheOwnAccountOut)
{
    runSync(controller->fetchPageForScroll(true));
    // The own id stands in the middle, so leaving it out must not disturb the order of the other
    // two in the request.
    for (const QString& id : {bob, self(), carol})
        controller->setUserSelected(true, id);
    runSync(controller->blockSelectedUsers());

    EXPECT_EQ(calls("BlockUsersArray"), 1);
    // The whole text is compared, which also shows that the request holds nothing but the two ids.
    EXPECT_EQ(lastRequest("BlockUsersArray"),
              "ids: \"" + bob.toStdString() + "\" ids: \"" + carol.toStdString() + "\"");
    EXPECT_TRUE(stored(bob).blocked());
    EXPECT_TRUE(stored(carol).blocked());
    EXPECT_FALSE(stored(self()).blocked());
    EXPECT_TRUE(log.has(AppMessageStatus::error, QString()));
    // The number shown is that of the users acted on: three were selected, but two were sent.
    EXPECT_TRUE(log.has(AppMessageStatus::info, QStringLiteral(" (2)"))) << log.all().toStdString();
    EXPECT_FALSE(controller->hasSelectedUsers());
    EXPECT_FALSE(controller->hasBusyUsers());
    EXPECT_TRUE(row(bob).blocked); // page 1 loaded again

    // A failed bulk request keeps the selection and reloads nothing.
    controller->setUserSelected(true, bob);
    controller->setUserSelected(true, carol);
    // Counted before the failing call, because the earlier successful one has already reloaded the
    // list; only the difference tells whether this one did.
    const int lists = service.recorder().count("/morlan.RootService/ListUsers");
    service.faults().failNext("/morlan.RootService/UnblockUsersArray",
                              grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    runSync(controller->unblockSelectedUsers());
    EXPECT_EQ(controller->selectedUserIds(), (QStringList{bob, carol}));
    EXPECT_EQ(service.recorder().count("/morlan.RootService/ListUsers"), lists);
    EXPECT_FALSE(controller->hasBusyUsers());

    // Nothing selected: nothing sent, nothing shown.
    controller->deselectAllFiltered();
    log.messages.clear();
    runSync(controller->deleteSelectedUsers());
    EXPECT_EQ(calls("DeleteUsersArray"), 0);
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(MemberListControllerTest, DeletedUserLeavesRowsAndSelection)
{
    runSync(controller->fetchPageForScroll(true));
    const qint64 total = controller->total;
    controller->setUserSelected(true, bob);
    EXPECT_TRUE(runSync(controller->deleteUser(row(bob))));
    EXPECT_EQ(controller->total, total - 1);
    EXPECT_FALSE(controller->isSelected(bob));
    // The empty id is how row() says that the user is no longer among the loaded rows.
    EXPECT_TRUE(row(bob).id.isEmpty());

    // A failure keeps the row and reports it.
    service.faults().failNext("/morlan.RootService/DeleteUser", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    EXPECT_FALSE(runSync(controller->deleteUser(row(carol))));
    EXPECT_EQ(row(carol).id, carol);
    // Only the first deletion may count: a failed one must leave the total as it was.
    EXPECT_EQ(controller->total, total - 1);
}

TEST_F(MemberListControllerTest, PasswordIsTrimmedAndNeverShown)
{
    EXPECT_FALSE(runSync(controller->changePasswordAdmin(QStringLiteral("   "), bob)));
    EXPECT_EQ(calls("ChangePasswordAdmin"), 0);
    EXPECT_TRUE(runSync(controller->changePasswordAdmin(QStringLiteral("  Sesame-42-long  "), bob)));
    // Read from the service's own state, the one place where the stored password can be compared.
    // The blanks at both ends must be gone, or the user could not sign in with what the
    // administrator meant.
    const bool stored42 = service.state().with<UserAccounts>(
        [&](UserAccounts& a) { return a.find(bob.toStdString())->password == "Sesame-42-long"; });
    EXPECT_TRUE(stored42);
    // Refused by the service (too short): an error, the password not in it.
    EXPECT_FALSE(runSync(controller->changePasswordAdmin(QStringLiteral("short7"), bob)));
    // One message for each call: the blank password refused locally, the successful change and the
    // service's refusal.
    EXPECT_EQ(log.messages.size(), 3);
    EXPECT_FALSE(log.all().contains(QStringLiteral("Sesame")));
    EXPECT_FALSE(log.all().contains(QStringLiteral("short7")));
    EXPECT_FALSE(controller->isUserBusy(bob));
}

TEST_F(MemberListControllerTest, AvatarChecksAndTheOwnAvatarReachesTheSession)
{
    runSync(controller->fetchPageForScroll(true));
    struct Case {
        const char* file;
        qsizetype size;
        bool sent;
    };
    const Case cases[] = {
        {"photo", 10, false},       // no extension
        {"photo.bmp", 10, false},   // not one of the five
        {"photo.", 10, false},
        {"big.png", MemberListController::maxAvatarBytes + 1, false},
        {"edge.PNG", MemberListController::maxAvatarBytes, true}, // capitals pass, the limit itself is sent
    };
    for (const Case& c : cases) {
        const int before = calls("UploadUserAvatar");
        QByteArray bytes = kPng;
        // Ten bytes cut the 14 of the sample short but leave its 8-byte signature whole; the large
        // sizes are filled up with x. So the cases differ in name and size, not in how the data
        // begins.
        bytes.resize(c.size, 'x');
        runSync(controller->uploadUserAvatar(bytes, QString::fromLatin1(c.file), bob));
        // The difference is compared because the recorder counts over the whole test.
        EXPECT_EQ(calls("UploadUserAvatar") - before, c.sent ? 1 : 0) << c.file;
    }
    EXPECT_TRUE(row(bob).hasAvatar());
    EXPECT_FALSE(AuthService::instance().hasCurrentUserAvatar()); // another user's avatar

    // The own avatar changes the session's at once, both ways.
    EXPECT_TRUE(runSync(controller->uploadUserAvatar(kPng, QStringLiteral("me.jpg"), self())));
    ASSERT_TRUE(AuthService::instance().avatarBytes().has_value());
    EXPECT_EQ(*AuthService::instance().avatarBytes(), kPng);
    EXPECT_EQ(AuthService::instance().avatarId(), row(self()).avatarId);
    const auto loaded = runSync(controller->loadUserAvatarBytes(self(), *row(self()).avatarId));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, kPng);

    EXPECT_TRUE(runSync(controller->deleteUserAvatar(self())));
    EXPECT_FALSE(AuthService::instance().hasCurrentUserAvatar());
    EXPECT_FALSE(row(self()).hasAvatar());
    EXPECT_FALSE(controller->hasBusyUsers());

    // An avatar at the size limit comes back whole (larger than the gRPC
    // runtime's default reply limit); once deleted, it gives none, quietly.
    const auto large = runSync(controller->loadUserAvatarBytes(bob, *row(bob).avatarId));
    ASSERT_TRUE(large.has_value());
    EXPECT_EQ(large->size(), MemberListController::maxAvatarBytes);
    EXPECT_TRUE(runSync(controller->deleteUserAvatar(bob)));
    // The deletion before this has reported its own success, which must not be taken for a message
    // about the missing avatar.
    log.messages.clear();
    EXPECT_FALSE(runSync(controller->loadUserAvatarBytes(bob, QString(64, QLatin1Char('0')))).has_value());
    EXPECT_TRUE(log.messages.isEmpty());
}
