// The profile dialog over the local test service: what it shows after
// loading, its layout either side of 560 px, and the name saved from it.
#include "../../data/account/repository_fixture.h"

#include "app/controller_registry.h"
#include "app/forms/form_text_controller.h"
#include "app/system_info_service.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/profile/profile_controller.h"
#include "screens/profile/profile_screen.h"
#include "ui/frame/glyph_button.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"

#include "support/shown_dialog.h"
#include "support/wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

class ProfileScreenTest : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        signIn();
        AuthService::instance().setRegistry({.ensureBuilt = {},
                                             .authUseCases = [this] { return auth; },
                                             .infoUseCases = [this] { return info; },
                                             .userUseCases = [this] { return user; },
                                             .convertGrpcError = {}});
        AuthService::instance().setSignedIn(true);
        SystemInfoService::instance().setAclList({});
        host.resize(1000, 800);
        host.show();
    }
    void TearDown() override {
        AuthService::instance().clearSession();
        AuthService::instance().setRegistry({});
        SystemInfoService::instance().setAclList({});
        RepositoryFixture::TearDown();
    }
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
    service.state().with<testservice::UserAccounts>(
        [&](testservice::UserAccounts &a) { a.byId.at(userId).user.set_vemail(false); });
    ProfileScreen *screen = open();
    ASSERT_TRUE(ControllerRegistry::instance().isRegistered<ProfileController>(ProfileController::tag));
    EXPECT_EQ(screen->nameField()->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(screen->verifyButton()->isVisible());
    EXPECT_TRUE(screen->verifiedBadgeText().isEmpty());
    EXPECT_EQ(screen->aclTexts().size(), 2); // one role: its name and "-" for no description
    EXPECT_TRUE(screen->uploadButton()->isVisible());
    EXPECT_FALSE(screen->deleteAvatarButton()->isVisible());

    // Enter saves the name, and the dialog closes after a good save.
    screen->nameField()->setText(QStringLiteral("Ann Lee"));
    QTest::keyClick(screen->nameField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->result() == QDialog::Accepted; }, kWaitMs));
    EXPECT_EQ(service.state().with<testservice::UserAccounts>(
                  [&](testservice::UserAccounts &a) { return a.byId.at(userId).user.name(); }),
              "Ann Lee");
    delete screen;
    EXPECT_FALSE(ControllerRegistry::instance().isRegistered<ProfileController>(ProfileController::tag));
}

TEST_F(ProfileScreenTest, AvatarBesideTheFormFrom560Pixels) {
    ProfileScreen *screen = open();
    struct Case { int width; bool beside; int radius; };
    for (const Case c : {Case{560, true, 64}, Case{559, false, 56}}) {
        SCOPED_TRACE(c.width);
        QWidget *body = screen->nameField()->parentWidget()->parentWidget();
        body->setFixedWidth(c.width);
        ASSERT_TRUE(QTest::qWaitFor([&] { return body->width() == c.width; }, kWaitMs));
        QSignalSpy updated(screen->controller(), &MyController::viewsUpdated);
        screen->controller()->update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !updated.isEmpty(); }, kWaitMs));
        EXPECT_EQ(screen->isSideBySide(), c.beside);
        EXPECT_EQ(screen->avatarRadius(), c.radius);
    }
    delete screen;
}

// The password and e-mail code windows stack OK and Cancel 260 px wide
// (Cancel was as narrow as its label, at the column's left).
TEST_F(ProfileScreenTest, CodeAndPasswordWindowsStackTheirButtonsAtOneWidth) {
    service.state().with<testservice::UserAccounts>(
        [&](testservice::UserAccounts &a) { a.byId.at(userId).user.set_vemail(false); });
    ProfileScreen *screen = open();
    struct Case { const char *okName; std::function<QCoro::Task<void>()> open; };
    const Case cases[] = {
        {"profilePasswordOk", [screen] { return screen->_showChangePasswordDialog(); }},
        {"profileCodeOk", [screen] { return screen->_startEmailVerificationFlow(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.okName);
        auto flow = c.open();
        QWidget *ok = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *found = w->findChild<FormPrimaryButton *>(QString::fromLatin1(c.okName));
                    found && found->isVisible())
                    ok = found;
            return ok != nullptr;
        }, kWaitMs));
        auto *cancel = ok->parentWidget()->findChild<FormOutlinedButton *>();
        ASSERT_TRUE(cancel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ok->width() == 260 && cancel->width() == 260; }, kWaitMs))
            << ok->width() << " " << cancel->width();
        ASSERT_TRUE(morlan::test::rejectDialogsUntil([&] { return flow.isReady(); }));
    }
    delete screen;
}
