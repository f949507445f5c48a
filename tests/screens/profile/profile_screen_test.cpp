// The profile dialog over the local test service: what it shows after
// loading, its layout either side of 560 px, and the name saved from it.
#include "../../data/account/repository_fixture.h"

#include "app/controller_registry.h"
#include "app/forms/form_text_controller.h"
#include "app/system_info_service.h"
#include "core/messages/app_message_sink.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/profile/profile_controller.h"
#include "screens/profile/profile_screen.h"
#include "ui/frame/glyph_button.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"

#include "../fields_focus_check.h"
#include "support/capturing_sink.h"
#include "support/shown_dialog.h"
#include "support/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Fixture that signs in, points the process-wide services at the use cases of RepositoryFixture
// and shows a host window for the dialog. The services outlive a test while the use cases belong
// to the fixture, so what SetUp installs, TearDown takes out again. Each test opens the screen
// with open() and deletes it itself, before the services are reset.
class ProfileScreenTest : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        signIn();
        // The lambdas capture this, so the registry must not stay installed after the fixture is
        // gone. TearDown replaces it with an empty one for that reason.
        AuthService::instance().setRegistry({.ensureBuilt = {},
                                             .authUseCases = [this] { return auth; },
                                             .infoUseCases = [this] { return info; },
                                             .userUseCases = [this] { return user; },
                                             .convertGrpcError = {}});
        AuthService::instance().setSignedIn(true);
        // The list lives in a singleton. It is emptied here and again in TearDown, so that the
        // role count a test checks does not depend on the test that ran before.
        SystemInfoService::instance().setAclList({});
        host.resize(1000, 800);
        host.show();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the session and the registry go while the base
        // fixture is still set up, and the base is torn down last.
        AuthService::instance().clearSession();
        AuthService::instance().setRegistry({});
        SystemInfoService::instance().setAclList({});
        RepositoryFixture::TearDown();
    }
    // Returns the screen as a child of host, with its profile loaded. The wait is an EXPECT
    // because ASSERT cannot be used in a function that returns a value, so after a timeout the
    // test still gets a screen and goes on with a failure recorded. The end of loading is not
    // enough by itself: the name field must be visible too, or key clicks would go to a hidden
    // form.
    ProfileScreen *open() {
        auto *screen = new ProfileScreen(&host, new ProfileController(auth, user));
        screen->show();
        // Loaded, and the form shown in place of the progress.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !screen->controller()->isLoading && screen->nameField()->isVisible(); }, kWaitMs));
        return screen;
    }
    QWidget host;
};

} // namespace

TEST_F(ProfileScreenTest, ShowsTheLoadedProfileAndSavesTheName) {
    // The flag is changed in the service before open(), because the screen takes it from the
    // profile it loads. With it false the verify button is shown and the verified badge has no
    // text.
    service.state().with<testservice::UserAccounts>(
        [&](testservice::UserAccounts &a) { a.byId.at(userId).user.set_vemail(false); });
    ProfileScreen *screen = open();
    // The controller is registered under its tag while the screen lives. The last check of this
    // test is the counterpart: deleting the screen removes the registration.
    ASSERT_TRUE(ControllerRegistry::instance().isRegistered<ProfileController>(ProfileController::tag));
    EXPECT_EQ(screen->nameField()->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(screen->verifyButton()->isVisible());
    EXPECT_TRUE(screen->verifiedBadgeText().isEmpty());
    EXPECT_EQ(screen->aclTexts().size(), 2); // one role: its name and "-" for no description
    EXPECT_TRUE(screen->uploadButton()->isVisible());
    EXPECT_FALSE(screen->deleteAvatarButton()->isVisible());

    // A blank name is refused beside the field, with no message and nothing
    // sent; typing takes the reason away.
    morlan::test::CapturingSink sink;
    // The notifier keeps a pointer to a local object, so clearSink must run before the test
    // returns. Use EXPECT and not ASSERT up to that call, since an early return would leave the
    // pointer dangling.
    AppTooltipNotifier::instance().setSink(&sink);
    // Opening the screen has already made calls to the service. Clearing the record lets the zero
    // count below speak of the refused save alone.
    service.recorder().clear();
    // Two spaces and not an empty text: a check for emptiness without trimming would let this name
    // through.
    screen->nameField()->setText(QStringLiteral("  "));
    QTest::keyClick(screen->nameField(), Qt::Key_Return);
    EXPECT_EQ(screen->nameError()->error(), kitTranslate(TR_KEY("profile_name_required")));
    EXPECT_TRUE(screen->nameError()->isVisibleTo(screen));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
    AppTooltipNotifier::instance().clearSink(&sink);
    // A real key press and not setText, because QLineEdit emits textEdited only for the user's own
    // editing, while setText emits textChanged alone.
    QTest::keyClick(screen->nameField(), Qt::Key_A);
    EXPECT_FALSE(screen->nameError()->isVisibleTo(screen));

    // Enter saves the name, and the dialog closes after a good save.
    screen->nameField()->setText(QStringLiteral("Ann Lee"));
    QTest::keyClick(screen->nameField(), Qt::Key_Return);
    // The save is asynchronous, so the result is polled. A new QDialog has the result Rejected, so
    // the wait cannot end before the dialog has been accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->result() == QDialog::Accepted; }, kWaitMs));
    // Read from the state of the service and not from the screen, which proves that the new name
    // was sent and stored.
    EXPECT_EQ(service.state().with<testservice::UserAccounts>(
                  [&](testservice::UserAccounts &a) { return a.byId.at(userId).user.name(); }),
              "Ann Lee");
    delete screen;
    EXPECT_FALSE(ControllerRegistry::instance().isRegistered<ProfileController>(ProfileController::tag));
}

TEST_F(ProfileScreenTest, AvatarBesideTheFormFrom560Pixels) {
    ProfileScreen *screen = open();
    struct Case { int width; bool beside; int radius; };
    // The limit belongs to the wide layout: at 560 the avatar stands beside the form with radius
    // 64, at 559 it does not and the radius is 56.
    for (const Case c : {Case{560, true, 64}, Case{559, false, 56}}) {
        SCOPED_TRACE(c.width);
        // The body is reached as the grandparent of the name field. Another widget put between
        // them would make this resize the wrong one.
        QWidget *body = screen->nameField()->parentWidget()->parentWidget();
        body->setFixedWidth(c.width);
        ASSERT_TRUE(QTest::qWaitFor([&] { return body->width() == c.width; }, kWaitMs));
        // The spy is made after the new width has been applied and before update(), so it counts a
        // rebuild that saw this width and does not miss a signal sent from within update() itself.
        QSignalSpy updated(screen->controller(), &MyController::viewsUpdated);
        screen->controller()->update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !updated.isEmpty(); }, kWaitMs));
        EXPECT_EQ(screen->isSideBySide(), c.beside);
        EXPECT_EQ(screen->avatarRadius(), c.radius);
    }
    delete screen;
}

// The password window says beneath each refused field why: an empty one
// is required, a repeat that differs does not match. Nothing is sent and no
// message is shown.
TEST_F(ProfileScreenTest, ThePasswordWindowSaysBesideARefusedFieldWhy) {
    ProfileScreen *screen = open();
    ASSERT_TRUE(screen->controller()->hasPassword);
    // The window runs inside this coroutine of the screen. The task must be finished before the
    // screen is deleted, so the test ends by rejecting dialogs until it is ready.
    auto flow = screen->_showChangePasswordDialog();
    QWidget *dialog = morlan::test::shownWindowNamed(QStringLiteral("ProfilePasswordDialog"));
    ASSERT_NE(dialog, nullptr);
    const QList<QLineEdit *> fields{dialog->findChild<QLineEdit *>(QStringLiteral("profileOldPassword")),
                                    dialog->findChild<QLineEdit *>(QStringLiteral("profileNewPassword")),
                                    dialog->findChild<QLineEdit *>(QStringLiteral("profileRepeatPassword"))};
    // The reasons come in the order of the object tree, and the checks pair why[i] with fields[i].
    // This holds as long as the window creates them in the order old, new, repeat.
    const QList<KitFieldError *> why = dialog->findChildren<KitFieldError *>();
    ASSERT_EQ(why.size(), 3);
    const QString required = kitTranslate(TR_KEY("profile_password_fields_required"));
    const QString mismatch = kitTranslate(TR_KEY("profile_password_mismatch"));
    struct Case { const char *typed[3]; QString expected[3]; };
    // In the second case the repeat "new" differs from the empty new password, yet only the empty
    // field is marked: a mismatch is reported once both are filled. The last case expects two
    // reasons at once, so the check must not stop at the first refused field.
    const Case cases[] = {
        {{"", "", ""}, {required, required, required}},
        {{"old", "", "new"}, {{}, required, {}}},
        {{"old", "new", "other"}, {{}, {}, mismatch}},
        {{"", "new", "other"}, {required, {}, mismatch}},
    };
    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    service.recorder().clear();
    auto *ok = dialog->findChild<FormPrimaryButton *>(QStringLiteral("profilePasswordOk"));
    // The cases share one window, so each also proves that old reasons go away: the first marks
    // all three fields, and the second must clear the old and the repeated one.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed[0]) + "|" + c.typed[1] + "|" + c.typed[2]);
        for (int i = 0; i < 3; ++i)
            fields[i]->setText(QString::fromUtf8(c.typed[i]));
        // The reasons are read straight after the click with no wait, so the refusal has to happen
        // within the click itself.
        ok->click();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(why[i]->error(), c.expected[i]) << i;
            EXPECT_EQ(why[i]->isVisibleTo(dialog), !c.expected[i].isEmpty()) << i;
        }
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(service.recorder().count(), 0u);
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join('|').toStdString();
    AppTooltipNotifier::instance().clearSink(&sink);
    // The last case left the mismatch under the repeat field, so there is a visible reason for
    // this key press to take away.
    QTest::keyClick(fields[2], Qt::Key_A);
    EXPECT_FALSE(why[2]->isVisibleTo(dialog)) << "typing again takes the reason away";
    ASSERT_TRUE(morlan::test::rejectDialogsUntil([&] { return flow.isReady(); }));
    delete screen;
}

// The password and e-mail code windows stack OK and Cancel 260 px wide
// (Cancel was as narrow as its label, at the column's left).
TEST_F(ProfileScreenTest, CodeAndPasswordWindowsStackTheirButtonsAtOneWidth) {
    // Set before open(), since the screen reads the flag when it loads the profile and the e-mail
    // code flow below is the one for an unverified address.
    service.state().with<testservice::UserAccounts>(
        [&](testservice::UserAccounts &a) { a.byId.at(userId).user.set_vemail(false); });
    ProfileScreen *screen = open();
    struct Case { const char *okName; std::function<QCoro::Task<void>()> open; };
    const Case cases[] = {
        {"profilePasswordOk", [screen] { return screen->_showChangePasswordDialog(); }},
        {"profileCodeOk", [screen] { return screen->_startEmailVerificationFlow(); }},
    };
    // One window at a time: each flow is ended by rejecting its dialog before the next opens, and
    // the last one before the screen they run on is deleted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.okName);
        auto flow = c.open();
        QWidget *ok = nullptr;
        // Searches the top-level windows for the OK button by its object name. A button that
        // exists but is not visible yet does not count, as its width would mean nothing before the
        // layout has run.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *found = w->findChild<FormPrimaryButton *>(QString::fromLatin1(c.okName));
                    found && found->isVisible())
                    ok = found;
            return ok != nullptr;
        }, kWaitMs));
        // Cancel is looked for under the parent of OK, so both buttons have to stay in the same
        // container for this test to find it.
        auto *cancel = ok->parentWidget()->findChild<FormOutlinedButton *>();
        ASSERT_TRUE(cancel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ok->width() == 260 && cancel->width() == 260; }, kWaitMs))
            << ok->width() << " " << cancel->width();
        ASSERT_TRUE(morlan::test::rejectDialogsUntil([&] { return flow.isReady(); }));
    }
    delete screen;
}

// The profile's own fields (the name, the e-mail code, the passwords) show
// their focus by the kit's measure, as every screen's fields do.
TEST_F(ProfileScreenTest, EveryFieldShowsItsFocus) {
    service.state().with<testservice::UserAccounts>(
        [&](testservice::UserAccounts &a) { a.byId.at(userId).user.set_vemail(false); });
    ProfileScreen *screen = open();
    screen->activateWindow();
    // Qt gives the keyboard focus to a widget only in the active window, so the check must wait
    // for activation here and once more for each dialog below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    {
        SCOPED_TRACE("the profile");
        const QList<QWidget *> fields = morlan::test::expectEveryFieldShowsItsFocus(screen);
        // Makes sure that the helper really visited the name field, as a pass over an empty list
        // of fields would prove nothing.
        EXPECT_TRUE(fields.contains(screen->nameField()));
    }
    struct Case { const char *window; std::function<QCoro::Task<void>()> open; };
    const Case cases[] = {
        {"ProfilePasswordDialog", [screen] { return screen->_showChangePasswordDialog(); }},
        {"ProfileCodeDialog", [screen] { return screen->_startEmailVerificationFlow(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        auto flow = c.open();
        QWidget *dialog = morlan::test::shownWindowNamed(QString::fromLatin1(c.window));
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        morlan::test::expectEveryFieldShowsItsFocus(dialog);
        ASSERT_TRUE(morlan::test::rejectDialogsUntil([&] { return flow.isReady(); }));
    }
    delete screen;
}
