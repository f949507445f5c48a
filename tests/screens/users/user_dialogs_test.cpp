// The user dialogs and the users table over the controller and the local
// test service, hosted in a plain window.

#include "member_list_fixture.h"

#include "screens/users/admin_password_dialog.h"
#include "screens/users/admin_users_table_box.h"
#include "screens/users/user_create_dialog.h"
#include "screens/users/user_edit_dialog.h"
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "support/wait.h"

#include <QLineEdit>
#include <QTest>

using morlan::test::runSync;
using morlan::test::kWaitMs;
using testservice::UserAccounts;

namespace {

class UserDialogsTest : public MemberListFixture {
protected:
    void SetUp() override
    {
        MemberListFixture::SetUp();
        host.resize(1200, 800);
        host.show();
        runSync(controller->fetchPageForScroll(true));
    }
    QWidget host;
};

} // namespace

TEST_F(UserDialogsTest, EditKeepsUnlistedBitsAvatarAndPasswordStaySeparate)
{
    const QString id = add("edited@example.test", "Edited", (1 << 3) | (1LL << 12));
    runSync(controller->fetchPageForScroll(true));
    auto* dialog = new UserEditDialog(&host, controller.get(), row(id));
    dialog->show();
    EXPECT_EQ(dialog->roles()->selectedBits(), QSet<int>{3});
    EXPECT_FALSE(dialog->avatarShown());
    dialog->roles()->toggle(2); // admin added
    EXPECT_EQ(dialog->roles()->selectedBits(), (QSet<int>{2, 3}));
    dialog->nameField()->lineEdit()->setText(QStringLiteral("Renamed"));

    // The avatar goes to the service at once; the chips follow.
    runSync(dialog->uploadAvatar(kPng, QStringLiteral("face.png")));
    EXPECT_TRUE(dialog->avatarShown());
    EXPECT_FALSE(stored(id).avatarid().empty());
    EXPECT_TRUE(row(id).hasAvatar());

    // The password dialog: blanks refused, it stays open; a good one closes
    // only it, and the password shows nowhere.
    QPointer<AdminPasswordDialog> password = new AdminPasswordDialog(dialog, controller.get(), id);
    password->show();
    EXPECT_EQ(password->field()->lineEdit()->echoMode(), QLineEdit::Password);
    password->setObscured(false);
    EXPECT_EQ(password->field()->lineEdit()->echoMode(), QLineEdit::Normal);
    password->field()->lineEdit()->setText(QStringLiteral("   "));
    runSync(password->submit());
    EXPECT_TRUE(password->isVisible());
    password->field()->lineEdit()->setText(QStringLiteral("Opensesame-77"));
    runSync(password->submit());
    EXPECT_TRUE(!password || !password->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(log.all().contains(QStringLiteral("Opensesame")));

    QPointer<UserEditDialog> guard(dialog);
    runSync(dialog->submit());
    EXPECT_EQ(stored(id).acl(), (1 << 2) | (1 << 3) | (1LL << 12));
    EXPECT_EQ(stored(id).name(), "Renamed");
    EXPECT_TRUE(!guard || !guard->isVisible());
}

TEST_F(UserDialogsTest, EditDialogFollowsTheUsersBusyMarkAndShowsTheDatesAsOpened)
{
    auto* dialog = new UserEditDialog(&host, controller.get(), row(bob));
    dialog->show();
    controller->beginUserBusy(bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->uploadChip()->isBusy(); }, kWaitMs));
    runSync(dialog->submit()); // refused while busy
    EXPECT_EQ(service.recorder().count("/morlan.RootService/UpdateUser"), 0u);
    controller->endUserBusy(bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->uploadChip()->isBusy(); }, kWaitMs));

    // Blocking from the table while open leaves the dialog's dates alone.
    runSync(controller->toggleUserBlocked(row(bob)));
    QTest::qWait(20); // shows that the dates stay as they were
    auto* blockedRow = dialog->findChild<MyText*>(QStringLiteral("date:admin_status_blocked"));
    ASSERT_NE(blockedRow, nullptr);
    EXPECT_EQ(blockedRow->text(), QStringLiteral("-"));
    dialog->reject();
}

TEST_F(UserDialogsTest, CreateDialogKeepsTheInputWhenRefused)
{
    auto* dialog = new UserCreateDialog(&host, controller.get());
    dialog->show();
    // Bit 0 is ticked only when the role list has a role with it.
    EXPECT_TRUE(dialog->roles()->selectedBits().isEmpty());
    dialog->nameField()->lineEdit()->setText(QStringLiteral("Newcomer"));
    dialog->emailField()->lineEdit()->setText(QStringLiteral("not-an-address"));
    runSync(dialog->submit());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->nameField()->lineEdit()->text(), QStringLiteral("Newcomer"));
    EXPECT_EQ(service.recorder().count("/morlan.RootService/CreateUser"), 0u);

    dialog->roles()->toggle(3);
    dialog->emailField()->lineEdit()->setText(QStringLiteral(" Newcomer@Example.TEST "));
    QPointer<UserCreateDialog> guard(dialog);
    runSync(dialog->submit());
    EXPECT_TRUE(!guard || !guard->isVisible());
    ASSERT_FALSE(controller->users().isEmpty());
    EXPECT_EQ(controller->users().first().email, QStringLiteral("newcomer@example.test"));
    EXPECT_EQ(controller->users().first().acl, 8);

    roles.prepend({QStringLiteral("guest"), 0});
    runSync(controller->refreshAclRolesFromServer());
    auto* second = new UserCreateDialog(&host, controller.get());
    EXPECT_EQ(second->roles()->selectedBits(), QSet<int>{0});
    second->reject();
}

TEST_F(UserDialogsTest, TableRowsAndAvatarsAskedOnce)
{
    const QString broken = add("broken@example.test", "Broken", 8);
    service.state().with<UserAccounts>([&](UserAccounts& a) {
        a.find(broken.toStdString())->user.set_avatarid(std::string(64, 'a')); // no such image
        a.find(bob.toStdString())->user.set_blocked(true);
        return 0;
    });
    runSync(controller->uploadUserAvatar(kPng, QStringLiteral("face.png"), carol));
    runSync(controller->fetchPageForScroll(true));
    AdminUsersTableBox box(controller.get(), {}, {});

    const GenericTableRow b = box._buildRowForUser(row(bob));
    EXPECT_EQ(b.cell(QStringLiteral("role")).toString(), QStringLiteral("user"));
    EXPECT_EQ(b.cell(QStringLiteral("last_login_at")).toString(), QStringLiteral("-"));
    EXPECT_EQ(b.cell(QStringLiteral("action")).toString(), bob);
    EXPECT_EQ(b.key().toString(), bob);
    EXPECT_NE(b.cell(QStringLiteral("status")), box._buildRowForUser(row(carol)).cell(QStringLiteral("status")));
    EXPECT_EQ(box._buildRowForUser(withAcl(QStringLiteral("x"), 1LL << 40)).cell(QStringLiteral("role")).toString(),
              QStringLiteral("-"));
    EXPECT_EQ(AdminUsersTableBox::tableDate(QDateTime(QDate(2024, 3, 5), QTime(9, 7))), QStringLiteral("05.03.2024 09:07"));

    const User face = row(carol);
    const User bad = row(broken);
    for (int i = 0; i < 3; ++i) {
        box._ensureAvatarLoaded(face);
        box._ensureAvatarLoaded(bad);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isAvatarLoading(*bad.avatarId) && !box.isAvatarLoading(*face.avatarId); }, kWaitMs));
    EXPECT_EQ(box.avatarRequests(), 2);
    EXPECT_FALSE(box.avatarBytes(*bad.avatarId).has_value());
    ASSERT_TRUE(box.avatarBytes(*face.avatarId).has_value());
    EXPECT_EQ(*box.avatarBytes(*face.avatarId), kPng);
    box._ensureAvatarLoaded(bad); // a failed id is not asked again
    QTest::qWait(30); // shows that no request follows
    EXPECT_EQ(box.avatarRequests(), 2);
}
