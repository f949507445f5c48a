// The user dialogs and the users table over the controller and the local
// test service, hosted in a plain window.

#include "member_list_fixture.h"

#include "screens/users/admin_password_dialog.h"
#include "screens/users/admin_users_table_box.h"
#include "screens/users/user_create_dialog.h"
#include "screens/users/user_edit_dialog.h"
#include "core/i18n/text_keys.h"
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "support/shot_by_hand.h"
#include "support/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using morlan::test::runSync;
using morlan::test::kWaitMs;
using testservice::UserAccounts;

namespace {

// Drives the user dialogs and the users table with clicks, typed text and direct calls, then
// compares what the widgets show, what the controller's rows hold and what the test service stored
// or was asked. Set-up loads a first page, because the tests open accounts by the row the
// controller holds; a test that adds an account or edits the service's state fetches the page
// again before it reads that row. A changed role list likewise needs a refresh before a dialog is
// built on it. Coroutines are run to their end with runSync; effects that arrive through the event
// loop are waited for.
class UserDialogsTest : public MemberListFixture {
protected:
    // The fetch at the end already needs the controller and the service, so the base fixture is
    // set up first.
    void SetUp() override
    {
        MemberListFixture::SetUp();
        host.resize(1200, 800);
        host.show();
        runSync(controller->fetchPageForScroll(true));
    }
    // Members of a derived class are destroyed before those of its base, so the window and any
    // dialog still parented to it go before the base fixture's members.
    QWidget host;
};

} // namespace

TEST_F(UserDialogsTest, EditKeepsUnlistedBitsAvatarAndPasswordStaySeparate)
{
    // The account starts with acl 8 + 4096 = 4104. Bit 3 has a role in the box and bit 12 has
    // none.
    const QString id = add("edited@example.test", "Edited", (1 << 3) | (1LL << 12));
    runSync(controller->fetchPageForScroll(true));
    auto* dialog = new UserEditDialog(&host, controller.get(), row(id));
    dialog->show();
    // Bit 12 is missing from the selection, so the dialog has to carry it past the roles box when
    // it saves.
    EXPECT_EQ(dialog->roles()->selectedBits(), QSet<int>{3});
    EXPECT_FALSE(dialog->avatarShown());
    dialog->roles()->toggle(2); // admin added
    EXPECT_EQ(dialog->roles()->selectedBits(), (QSet<int>{2, 3}));
    // Typed before the upload and the password change: neither may reset the form, since this name
    // is expected at the service after the submit below.
    dialog->nameField()->lineEdit()->setText(QStringLiteral("Renamed"));

    // The avatar goes to the service at once; the chips follow.
    runSync(dialog->uploadAvatar(kPng, QStringLiteral("face.png")));
    // Asked of the dialog, the service and the controller's row while the form is still unsaved,
    // so the upload can't depend on the submit.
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
    // Three spaces rather than an empty string: a check for emptiness alone would let them
    // through.
    password->field()->lineEdit()->setText(QStringLiteral("   "));
    runSync(password->submit());
    EXPECT_TRUE(password->isVisible());
    password->field()->lineEdit()->setText(QStringLiteral("Opensesame-77"));
    runSync(password->submit());
    // A closed dialog may already be deleted. The QPointer is null then, and the order of the two
    // conditions keeps isVisible() from being called on it.
    EXPECT_TRUE(!password || !password->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    // The search is for the stem without "-77", which also catches a message holding just that
    // part of the password.
    EXPECT_FALSE(log.all().contains(QStringLiteral("Opensesame")));

    QPointer<UserEditDialog> guard(dialog);
    runSync(dialog->submit());
    // 4 for the ticked bit 2, 8 for bit 3 and 4096 for the unlisted bit 12: 4108.
    EXPECT_EQ(stored(id).acl(), (1 << 2) | (1 << 3) | (1LL << 12));
    EXPECT_EQ(stored(id).name(), "Renamed");
    EXPECT_TRUE(!guard || !guard->isVisible());
}

// The busy mark is set through the controller and not through the dialog, as if another action on
// the same user were running.
TEST_F(UserDialogsTest, EditDialogFollowsTheUsersBusyMarkAndShowsTheDatesAsOpened)
{
    auto* dialog = new UserEditDialog(&host, controller.get(), row(bob));
    dialog->show();
    controller->beginUserBusy(bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->uploadChip()->isBusy(); }, kWaitMs));
    runSync(dialog->submit()); // refused while busy
    // No recorded call means the refusal came before anything was sent, not as an answer of the
    // service.
    EXPECT_EQ(service.recorder().count("/morlan.RootService/UpdateUser"), 0u);
    controller->endUserBusy(bob);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->uploadChip()->isBusy(); }, kWaitMs));

    // Blocking from the table while open leaves the dialog's dates alone.
    runSync(controller->toggleUserBlocked(row(bob)));
    QCoreApplication::processEvents(); // the dialog has had the change: its dates stay as they were
    auto* blockedRow = dialog->findChild<MyText*>(QStringLiteral("date:admin_status_blocked"));
    ASSERT_NE(blockedRow, nullptr);
    // Bob had no blocked date when the dialog opened, so the dash has to stay although the toggle
    // has changed him since.
    EXPECT_EQ(blockedRow->text(), QStringLiteral("-"));
    dialog->reject();
}

// Ticking a role keeps the roles box where it was scrolled to and the rows
// where they were, so the next click lands on the role under the pointer.
TEST_F(UserDialogsTest, TickingARoleKeepsTheRolesBoxScrolledWhereItWas)
{
    // Eight more roles, bits 4 to 11, make the list longer than the box. Without an overflow there
    // would be nothing to scroll.
    for (int bit = 4; bit < 12; ++bit)
        roles.append({QStringLiteral("role%1").arg(bit), bit});
    runSync(controller->refreshAclRolesFromServer());
    auto* dialog = new UserEditDialog(&host, controller.get(), row(bob));
    dialog->show();
    QScrollBar* bar = dialog->roles()->scrollArea()->verticalScrollBar();
    // The range stays 0 until the layout has run. A setValue() before that would be clamped to 0,
    // and the later comparisons would hold without any scrolling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, morlan::test::kWaitMs));
    bar->setValue(bar->maximum());
    // The guarded pointer turns null if ticking rebuilds the rows, which is how the test tells a
    // kept row from a new one with the same name.
    QPointer<QWidget> last = dialog->roles()->findChild<QWidget*>(QStringLiteral("role_11"));
    ASSERT_TRUE(last);
    const QSet<int> before = dialog->roles()->selectedBits();
    QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(dialog->roles()->selectedBits(), before + QSet<int>{11});
    EXPECT_EQ(bar->value(), bar->maximum());
    ASSERT_TRUE(last); // the same row, still under the pointer
    // The second click goes to the same spot and has to undo the first, giving back the selection
    // saved in `before`.
    QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
    EXPECT_EQ(dialog->roles()->selectedBits(), before);
    EXPECT_EQ(bar->value(), bar->maximum());
    dialog->reject();
}

// The roles box is as tall as its wrapped rows, up to its limit: the
// create form shows every role whole unless the box is at its limit, and
// then the last one scrolls into view whole.
TEST_F(UserDialogsTest, TheCreateFormReachesEveryRole)
{
    for (AclRole& r : roles)
        r.name += QStringLiteral(": a role whose caption is long enough to wrap in the box");
    runSync(controller->refreshAclRolesFromServer());
    auto* dialog = new UserCreateDialog(&host, controller.get());
    dialog->show();
    QScrollArea* area = dialog->roles()->scrollArea();
    // Maps the row into the viewport's coordinates and asks for full containment. In a viewport
    // 200 high, a row 40 high at y = 180 ends at 219 and doesn't count. A bit without a row gives
    // false.
    const auto shownWhole = [&](int bit) {
        auto* row = dialog->roles()->findChild<QWidget*>(QStringLiteral("role_%1").arg(bit));
        return row && area->viewport()->rect().contains(QRect(row->mapTo(area->viewport(), QPoint(0, 0)), row->size()));
    };
    const int limit = dialog->roles()->maximumHeight();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (shownWhole(1) && shownWhole(2) && shownWhole(3)) || dialog->roles()->height() == limit; },
        morlan::test::kWaitMs))
        << dialog->roles()->height() << " of at most " << limit;
    // Scrolled to the end in both situations: with no overflow the maximum is 0 and this changes
    // nothing.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_TRUE(shownWhole(3));
    dialog->reject();
}

TEST_F(UserDialogsTest, CreateDialogKeepsTheInputWhenRefused)
{
    auto* dialog = new UserCreateDialog(&host, controller.get());
    dialog->show();
    // Bit 0 is ticked only when the role list has a role with it.
    EXPECT_TRUE(dialog->roles()->selectedBits().isEmpty());
    dialog->nameField()->lineEdit()->setText(QStringLiteral("Newcomer"));
    // The name is valid here, so the address alone causes the refusal.
    dialog->emailField()->lineEdit()->setText(QStringLiteral("not-an-address"));
    runSync(dialog->submit());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->nameField()->lineEdit()->text(), QStringLiteral("Newcomer"));
    EXPECT_EQ(service.recorder().count("/morlan.RootService/CreateUser"), 0u);

    dialog->roles()->toggle(3);
    // Spaces around it and capitals inside: the stored address is expected trimmed and in lower
    // case.
    dialog->emailField()->lineEdit()->setText(QStringLiteral(" Newcomer@Example.TEST "));
    QPointer<UserCreateDialog> guard(dialog);
    runSync(dialog->submit());
    EXPECT_TRUE(!guard || !guard->isVisible());
    // Stops the test before first() is called on an empty list. The new account is expected at the
    // head of it.
    ASSERT_FALSE(controller->users().isEmpty());
    EXPECT_EQ(controller->users().first().email, QStringLiteral("newcomer@example.test"));
    EXPECT_EQ(controller->users().first().acl, 8);

    // The counterpart of the empty selection above: with a role for bit 0 in the list, a new form
    // starts with that role ticked.
    roles.prepend({QStringLiteral("guest"), 0});
    runSync(controller->refreshAclRolesFromServer());
    // Not shown on purpose of the check: the default tick is there as soon as the dialog is built.
    auto* second = new UserCreateDialog(&host, controller.get());
    EXPECT_EQ(second->roles()->selectedBits(), QSet<int>{0});
    second->reject();
}

// The create and edit forms say beside the name and the e-mail why either
// is refused, send nothing and show no message; typing takes the reason away.
TEST_F(UserDialogsTest, RefusedNameOrEmailSaysWhyBesideItsField)
{
    auto* create = new UserCreateDialog(&host, controller.get());
    auto* edit = new UserEditDialog(&host, controller.get(), row(bob));
    // One entry for each form lets the same cases run over both. The submit is wrapped in a
    // function, so the loop needs no knowledge of the dialog's class.
    const struct {
        QDialog* dialog;
        MorlanTextField *name, *email;
        KitFieldError *nameWhy, *emailWhy;
        std::function<QCoro::Task<void>()> submit;
    } forms[] = {{create, create->nameField(), create->emailField(), create->nameError(), create->emailError(),
                  [create] { return create->submit(); }},
                 {edit, edit->nameField(), edit->emailField(), edit->nameError(), edit->emailError(),
                  [edit] { return edit->submit(); }}};
    const QString required = kitTranslate(TR_KEY("admin_name_email_required"));
    const QString invalid = kitTranslate(TR_KEY("invalid_email"));
    // An empty expected text means that the field shows no reason. The order matters: the last
    // case leaves both fields refused, which the key press after the loop relies on.
    const struct {
        const char *name, *email;
        QString nameWhy, emailWhy;
    } cases[] = {
        {"", "dan@example.test", required, {}},
        {"Dan", "  ", {}, required},
        {"Dan", "dan@", {}, invalid},
        {" ", "not-an-address", required, invalid},
    };
    // Messages left from the set-up would otherwise fail the check at the end that none was shown.
    log.messages.clear();
    for (const auto& f : forms) {
        f.dialog->show();
        for (const auto& c : cases) {
            const std::string label = std::string(c.name) + "|" + c.email;
            f.name->lineEdit()->setText(QString::fromUtf8(c.name));
            f.email->lineEdit()->setText(QString::fromUtf8(c.email));
            runSync(f.submit());
            EXPECT_EQ(f.nameWhy->error(), c.nameWhy) << label;
            EXPECT_EQ(f.emailWhy->error(), c.emailWhy) << label;
            // isVisibleTo() asks whether the label would show whenever its dialog does, so the
            // answer doesn't hang on the window's own state.
            EXPECT_EQ(f.nameWhy->isVisibleTo(f.dialog), !c.nameWhy.isEmpty()) << label;
            EXPECT_EQ(f.emailWhy->isVisibleTo(f.dialog), !c.emailWhy.isEmpty()) << label;
            EXPECT_TRUE(f.dialog->isVisible()) << label;
        }
        morlan::test::saveShotByHand(f.dialog, f.dialog == create ? QStringLiteral("user_create_refused.png")
                                                                  : QStringLiteral("user_edit_refused.png"));
        // One letter typed into the e-mail must clear that field's reason and leave the one beside
        // the name.
        QTest::keyClick(f.email->lineEdit(), Qt::Key_M);
        EXPECT_FALSE(f.emailWhy->isVisibleTo(f.dialog));
        EXPECT_TRUE(f.nameWhy->isVisibleTo(f.dialog));
    }
    // Two forms with four cases each make eight submits, and none of them may reach the service.
    EXPECT_EQ(service.recorder().count("/morlan.RootService/CreateUser"), 0u);
    EXPECT_EQ(service.recorder().count("/morlan.RootService/UpdateUser"), 0u);
    EXPECT_TRUE(log.texts().isEmpty()) << log.all().toStdString();
    create->reject();
    edit->reject();
}

TEST_F(UserDialogsTest, TableRowsAndAvatarsAskedOnce)
{
    const QString broken = add("broken@example.test", "Broken", 8);
    // Written straight into the service's state, so the controller learns of both changes from the
    // fetch below.
    service.state().with<UserAccounts>([&](UserAccounts& a) {
        a.find(broken.toStdString())->user.set_avatarid(std::string(64, 'a')); // no such image
        a.find(bob.toStdString())->user.set_blocked(true);
        return 0;
    });
    // Uploaded before the fetch, so that Carol's row carries her avatar id when it is read.
    runSync(controller->uploadUserAvatar(kPng, QStringLiteral("face.png"), carol));
    runSync(controller->fetchPageForScroll(true));
    // Made without callbacks and not shown: the test calls its row builder and its avatar loader
    // directly.
    AdminUsersTableBox box(controller.get(), {}, {});

    const GenericTableRow b = box._buildRowForUser(row(bob));
    EXPECT_EQ(b.cell(QStringLiteral("role")).toString(), QStringLiteral("user"));
    EXPECT_EQ(b.cell(QStringLiteral("last_login_at")).toString(), QStringLiteral("-"));
    EXPECT_EQ(b.cell(QStringLiteral("action")).toString(), bob);
    EXPECT_EQ(b.key().toString(), bob);
    // Bob is blocked and Carol isn't. The test asks for a difference between the two cells, not
    // for a certain text.
    EXPECT_NE(b.cell(QStringLiteral("status")), box._buildRowForUser(row(carol)).cell(QStringLiteral("status")));
    // Bit 40 belongs to no role, so the cell falls back to the dash. The 1LL matters: shifting a
    // 32-bit 1 by 40 is undefined.
    EXPECT_EQ(box._buildRowForUser(withAcl(QStringLiteral("x"), 1LL << 40)).cell(QStringLiteral("role")).toString(),
              QStringLiteral("-"));
    // Day, month and hour are padded to two digits: 5 March, 9:07 becomes 05.03. and 09:07.
    EXPECT_EQ(AdminUsersTableBox::tableDate(QDateTime(QDate(2024, 3, 5), QTime(9, 7))), QStringLiteral("05.03.2024 09:07"));

    const User face = row(carol);
    const User bad = row(broken);
    // Six calls for two ids with no event loop in between. The first round starts both loads, and
    // the later four calls must find them under way.
    for (int i = 0; i < 3; ++i) {
        box._ensureAvatarLoaded(face);
        box._ensureAvatarLoaded(bad);
    }
    // Waits for the end of both loads, whether they succeed or fail; the results are told apart
    // below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isAvatarLoading(*bad.avatarId) && !box.isAvatarLoading(*face.avatarId); }, kWaitMs));
    EXPECT_EQ(box.avatarRequests(), 2);
    EXPECT_FALSE(box.avatarBytes(*bad.avatarId).has_value());
    ASSERT_TRUE(box.avatarBytes(*face.avatarId).has_value());
    EXPECT_EQ(*box.avatarBytes(*face.avatarId), kPng);
    box._ensureAvatarLoaded(bad); // a failed id is not asked again: no load starts
    EXPECT_FALSE(box.isAvatarLoading(*bad.avatarId));
    EXPECT_EQ(box.avatarRequests(), 2);
}
