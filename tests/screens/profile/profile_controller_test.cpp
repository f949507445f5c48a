// The profile's controller against the local test service: loading with
// the role list, the input checks, the avatar size limit, the session
// check, the e-mail code, the name and the password.
#include "../../data/account/repository_fixture.h"

#include "app/system_info_service.h"
#include "core/errors/api_exception.h"
#include "core/errors/session_expired_exception.h"
#include "core/i18n/localization_extension.h"
#include "core/messages/app_tooltip_notifier.h"
#include "app/forms/form_text_controller.h"
#include "screens/profile/profile_controller.h"

#include "app_error.h"
#include "auth_state.h"
#include "user.pb.h"
#include "support/message_log.h"
#include "support/wait.h"

#include <QTest>

using morlan::test::MessageLog;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Each test starts with Ann signed in and the process-wide services pointed at this fixture's
// objects. Those services outlive a test, so whatever SetUp puts into them TearDown has to take
// out again.
class ProfileControllerTest : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        signIn();
        AuthService &session = AuthService::instance();
        // The lambdas capture this fixture, so the registry must not keep them once the test is
        // over; TearDown replaces it with an empty one.
        session.setRegistry({.ensureBuilt = {},
                             .authUseCases = [this] { return auth; },
                             .infoUseCases = [this] { return info; },
                             .userUseCases = [this] { return user; },
                             .convertGrpcError = {}});
        session.setSignedIn(true);
        // A role list left by an earlier test would spoil the tests that wait for the list to
        // arrive.
        SystemInfoService::instance().setAclList({});
        AppTooltipNotifier::instance().setSink(&sink);
    }
    // The sink is a member of the fixture, so the notifier lets go of it before it is destroyed.
    // The base goes last, after the session and the registry have stopped referring to its
    // objects.
    void TearDown() override {
        AppTooltipNotifier::instance().clearSink(&sink);
        AuthService::instance().clearSession();
        AuthService::instance().setRegistry({});
        SystemInfoService::instance().setAclList({});
        RepositoryFixture::TearDown();
    }
    // A controller over the test service, its profile loaded.
    std::unique_ptr<ProfileController> loaded() {
        // Messages are cleared after the load, so a test sees only those its own action causes.
        auto c = std::make_unique<ProfileController>(auth, user);
        runSync(c->loadProfile());
        sink.messages.clear();
        return c;
    }
    // Returns a copy of what the service holds at this moment, which lets a test compare the
    // controller with the service's own data. A copy taken earlier does not follow later changes,
    // so the tests call it anew for each check.
    testservice::UserAccount account() {
        return service.state().with<testservice::UserAccounts>(
            [&](testservice::UserAccounts &a) { return a.byId.at(userId); });
    }
    // Looks the message up by key, so the expected texts follow whichever language is current.
    static QString text(const char *key) { return LocalizationExtension::key(QString::fromLatin1(key)); }
    MessageLog sink;
};

} // namespace

// Besides the controller's own fields, the last check covers a side effect: loading also passes
// the user's name to the session service.
TEST_F(ProfileControllerTest, LoadsTheUserAndTheRolesHeHolds) {
    auto c = loaded();
    EXPECT_FALSE(c->isLoading);
    EXPECT_EQ(c->userId, QString::fromStdString(userId));
    EXPECT_EQ(c->email, QStringLiteral("ann@example.test"));
    EXPECT_TRUE(c->emailVerified);
    EXPECT_EQ(c->nameController->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(c->hasPassword);
    ASSERT_EQ(c->aclItems.size(), 1);
    EXPECT_FALSE(c->aclItems[0].name.isEmpty());
    EXPECT_EQ(AuthService::instance().userName(), QStringLiteral("Ann"));
}

// The role list's answer is dropped and the timer replaced, so the test decides when the eight
// seconds are over. The load must then finish with the user's data in place, an empty role list
// and no message.
TEST_F(ProfileControllerTest, RoleListTimesOutAfterEightSecondsSilently) {
    service.faults().dropNext("/morlan.InfoService/GetAclInfo");
    ProfileController c(auth, user);
    std::function<void()> fire;
    int waited = 0;
    // Starts no clock: it keeps the requested delay for the check and the callback for the test to
    // call.
    c.setTimer([&](int ms, QObject *, std::function<void()> f) {
        waited = ms;
        fire = std::move(f);
    });
    bool done = false;
    // Connected instead of run with runSync, because the load cannot end before the test itself
    // calls fire further down.
    QCoro::connect(c.loadProfile(), &c, [&] { done = true; });
    // A stored callback means that the load has reached its wait for the role list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(fire); }, kWaitMs));
    EXPECT_EQ(waited, 8000);
    QCoreApplication::processEvents(); // the clock is the test's: it has not fired
    EXPECT_FALSE(done);
    EXPECT_TRUE(c.isLoading);
    fire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    EXPECT_FALSE(c.isLoading);
    EXPECT_TRUE(c.aclItems.isEmpty());
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.texts().join(' ').toStdString();
    EXPECT_EQ(c.nameController->text(), QStringLiteral("Ann"));
    // The role list's call, given up by the profile, would otherwise be out
    // until its deadline: the service ends it.
    service.stop();
}

// A failed load is shown while the profile's dialog is open; once it has
// closed, nothing of it is.
TEST_F(ProfileControllerTest, AFailedLoadSaysWhyOnlyWhileTheDialogIsOpen) {
    for (const bool closed : {false, true}) {
        sink.messages.clear();
        // The call is held at the service until the gate opens and is then answered with
        // UNAVAILABLE, which leaves time to destroy the controller in between.
        auto gate = service.faults().holdNext("/morlan.UserService/GetCurrentUser",
                                              grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
        auto c = std::make_unique<ProfileController>(auth, user);
        // The callback hangs on an object of its own: tied to the controller, it would be dropped
        // together with it in the closed round and done would stay false.
        QObject test;
        bool done = false;
        QCoro::connect(c->loadProfile(), &test, [&] { done = true; });
        // Waits until the request is at the service, so that the reset below falls in the middle
        // of the call and not before it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
        if (closed)
            c.reset();
        gate->open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs)) << closed;
        // One check serves both rounds: with the controller alive there must be a message, with it
        // destroyed there must be none.
        EXPECT_EQ(sink.messages.isEmpty(), closed) << sink.texts().join(' ').toStdString();
    }
}

// The profile closed while its role list is out: the load ends at once (its
// wait for the list is not left suspended), and the list's late answer
// reaches nothing.
TEST_F(ProfileControllerTest, ALoadEndsWhenTheProfileClosesWhileItsRoleListIsOut) {
    auto gate = service.faults().holdNext("/morlan.InfoService/GetAclInfo");
    auto c = std::make_unique<ProfileController>(auth, user);
    c->setTimer([](int, QObject *, std::function<void()>) {}); // the wait's own end never comes
    bool done = false;
    QObject test;
    QCoro::connect(c->loadProfile(), &test, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    c.reset();
    // The gate is still shut here and the replaced timer does not fire, so only the controller's
    // destruction can have ended the load.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    // Lets the late answer in after the controller is gone; the wait below makes sure it has
    // arrived before the messages are checked.
    gate->open();
    // The session service keeps the list it fetched.
    EXPECT_TRUE(QTest::qWaitFor([] { return !SystemInfoService::instance().aclList().isEmpty(); }, kWaitMs));
    EXPECT_TRUE(sink.messages.isEmpty()) << sink.texts().join(' ').toStdString();
}

// Every case gets a freshly loaded controller and must return false, show exactly its one message,
// send no request and leave no busy flag set.
TEST_F(ProfileControllerTest, InputChecksRefuseBeforeAnyCall) {
    struct Case {
        const char *what;
        // Prepares the bad input on the given controller and returns the started action, which the
        // loop runs to its end.
        std::function<QCoro::Task<bool>(ProfileController &)> run;
        const char *key;
    };
    const std::vector<Case> cases = {
        {"blank name",
         [](ProfileController &c) {
             c.nameController->setText(QStringLiteral("   "));
             return c.saveProfileAndCloseDialogOnResult();
         },
         "profile_name_required"},
        {"old password missing",
         [](ProfileController &c) { return c.changePassword(QString(), QStringLiteral("a"), QStringLiteral("a")); },
         "profile_password_fields_required"},
        {"repeat missing",
         [](ProfileController &c) { return c.changePassword(QStringLiteral("x"), QStringLiteral("a"), QString()); },
         "profile_password_fields_required"},
        {"outer blanks make a difference",
         [](ProfileController &c) {
             // The two differ only in the trailing blank, so a check that trimmed them first would
             // wrongly find them equal.
             return c.changePassword(QStringLiteral("x"), QStringLiteral("secret12 "), QStringLiteral("secret12"));
         },
         "profile_password_mismatch"},
        {"empty code",
         [](ProfileController &c) { return c.confirmEmailCode(QStringLiteral("  ")); },
         "profile_verification_code_required"},
        {"no extension", [](ProfileController &c) { return c.uploadAvatar("x", QStringLiteral("photo")); },
         "profile_avatar_invalid_type"},
        {"not an image type", [](ProfileController &c) { return c.uploadAvatar("x", QStringLiteral("photo.bmp")); },
         "profile_avatar_invalid_type"},
        {"no e-mail",
         [](ProfileController &c) {
             // Blanks alone count as no address. The verified flag has to be off as well, since
             // for a verified address the request succeeds without sending anything and the check
             // would not be reached.
             c.email = QStringLiteral("  ");
             c.emailVerified = false;
             return c.requestEmailVerificationCode();
         },
         "profile_email_not_found"},
        {"no user",
         [](ProfileController &c) {
             c.userId.clear();
             return c.blockCurrentUserAndLogout();
         },
         "profile_user_not_found"},
    };
    for (const Case &k : cases) {
        auto c = loaded();
        // Loading the profile makes calls of its own; they are dropped here so that the count of
        // zero below speaks for the action alone.
        service.recorder().clear();
        EXPECT_FALSE(runSync(k.run(*c))) << k.what;
        EXPECT_EQ(sink.texts(), QStringList{text(k.key)}) << k.what;
        EXPECT_EQ(service.recorder().count(), 0u) << k.what;
        // A flag left set after a refusal would keep the controller looking busy although nothing
        // is running.
        EXPECT_FALSE(c->isSaving || c->isChangingPassword || c->isVerifyingCode || c->isAvatarBusy || c->isBlocking)
            << k.what;
    }
}

TEST_F(ProfileControllerTest, AvatarOfExactlyFiveMebibytesIsTakenOneByteMoreIsNot) {
    auto c = loaded();
    // The length is given because the data is bytes, not text. The 8 bytes of the PNG signature
    // plus 5,242,872 filler bytes make 5,242,880, which is 5 × 1024 × 1024.
    QByteArray image("\x89PNG\r\n\x1a\n", 8);
    image.append(QByteArray(ProfileController::maxAvatarBytes - image.size(), 'x'));
    ASSERT_EQ(image.size(), 5'242'880);

    // One byte over the limit, 5,242,881 in all. It must be refused on the client, as the empty
    // count of upload calls confirms.
    QByteArray tooLarge = image + 'x';
    EXPECT_FALSE(runSync(c->uploadAvatar(tooLarge, QStringLiteral("big.png"))));
    EXPECT_EQ(sink.texts(), QStringList{text("profile_avatar_too_large")});
    EXPECT_EQ(service.recorder().count("/morlan.UserService/UploadAvatar"), 0u);

    sink.messages.clear();
    // The type check ignores the letter case of the extension.
    ASSERT_TRUE(runSync(c->uploadAvatar(image, QStringLiteral("ME.PNG"))));
    ASSERT_TRUE(c->avatarId.has_value());
    // The id the controller took from the answer must be the one the service stored with the
    // account.
    EXPECT_EQ(account().user.avatarid(), c->avatarId->toStdString());
    EXPECT_TRUE(c->hasAvatar());
    // The session service must hold the picture as well, so the upload has to reach it and not
    // only the controller.
    EXPECT_EQ(AuthService::instance().avatarBytes()->size(), image.size());
    EXPECT_FALSE(c->isAvatarBusy);

    // Deleting clears the id on both sides, which sets up the second delete below with nothing
    // left to remove.
    ASSERT_TRUE(runSync(c->deleteAvatar()));
    EXPECT_FALSE(c->hasAvatar());
    EXPECT_TRUE(account().user.avatarid().empty());
    // Nothing left to delete: success without a call.
    service.recorder().clear();
    EXPECT_TRUE(runSync(c->deleteAvatar()));
    EXPECT_EQ(service.recorder().count("/morlan.UserService/DeleteAvatar"), 0u);
}

TEST_F(ProfileControllerTest, SessionFailuresAreHandedToTheSignOut) {
    // Builds failures that differ only in the application code, so the outcome of each case can
    // depend on nothing else. Without a code the same 401 is not treated as the end of the
    // session.
    const auto api = [](std::optional<int> code) {
        return std::make_exception_ptr(ApiException(401, code, 16, QStringLiteral("x")));
    };
    struct Case {
        const char *what;
        std::exception_ptr failure;
        bool handled;
    };
    // 20001 stands between codes that end the session and must not do so itself, so a plain range
    // check from 20000 to 20004 would fail here.
    const std::vector<Case> cases = {
        {"expired", std::make_exception_ptr(SessionExpiredException(QStringLiteral("gone"))), true},
        {"20000", api(20000), true},
        {"20002", api(20002), true},
        {"20003", api(20003), true},
        {"20004", api(20004), true},
        {"20001", api(20001), false},
        {"no code", api(std::nullopt), false},
        {"other", std::make_exception_ptr(std::runtime_error("disk")), false},
    };
    for (const Case &k : cases) {
        // A handled case leaves the user signed out, so the state is set again before each one;
        // otherwise the next unhandled case would fail its check.
        AuthService::instance().setSignedIn(true);
        // The result says whether the failure was taken care of, and the session must be ended in
        // exactly those cases.
        EXPECT_EQ(runSync(ProfileController::_handleAuthFailure(k.failure)), k.handled) << k.what;
        EXPECT_EQ(AuthService::instance().isSignedIn(), !k.handled) << k.what;
    }

    // An upload whose session is gone shows no message of its own.
    AuthService::instance().setSignedIn(true);
    auto c = loaded();
    service.faults().failNext("/morlan.UserService/UploadAvatar",
                              testservice::appErrorStatus(grpc::StatusCode::UNAUTHENTICATED, 401, "20004",
                                                          "Session ended", "Сессия завершена"),
                              5); // the renewed session is refused too
    EXPECT_FALSE(runSync(c->uploadAvatar("\xff\xd8\xff", QStringLiteral("a.jpg"))));
    EXPECT_FALSE(AuthService::instance().isSignedIn());
    // Only errors are ruled out, because an error would mean that the upload reported the lost
    // session itself; messages of another status may be there.
    for (const auto &m : sink.messages)
        EXPECT_NE(m.status, AppMessageStatus::error) << m.text.toStdString();
}

// The steps share one controller and build on each other: the address is verified, the name
// changed, then the password, and the final sign-in uses the new password.
TEST_F(ProfileControllerTest, EmailCodeNameAndPasswordThenSignInAgain) {
    // Changed at the service before the load, so that the controller reads the unverified state
    // the way it reads any profile.
    service.state().with<testservice::UserAccounts>(
        [&](testservice::UserAccounts &a) { a.byId.at(userId).user.set_vemail(false); });
    auto c = loaded();
    ASSERT_FALSE(c->emailVerified);
    // Each press sends a request.
    ASSERT_TRUE(runSync(c->requestEmailVerificationCode()));
    ASSERT_TRUE(runSync(c->requestEmailVerificationCode()));
    EXPECT_EQ(service.recorder().count("/morlan.AuthService/ResendVerificationEmail"), 2u);
    // A code the service did not issue is refused, and the address must stay unverified so that
    // the right code can still be tried.
    EXPECT_FALSE(runSync(c->confirmEmailCode(QStringLiteral("000000"))));
    EXPECT_FALSE(c->emailVerified);
    // Takes the code from the service's state, where it is filed under the address, in place of
    // reading it from an e-mail.
    const std::string code = service.state().with<testservice::AuthState>(
        [](testservice::AuthState &s) { return s.verificationCodes.at("ann@example.test"); });
    ASSERT_TRUE(runSync(c->confirmEmailCode(QString::fromStdString(code))));
    EXPECT_TRUE(c->emailVerified);
    EXPECT_TRUE(runSync(c->requestEmailVerificationCode())); // verified: nothing sent
    EXPECT_EQ(service.recorder().count("/morlan.AuthService/ResendVerificationEmail"), 2u);

    // A failed save keeps the dialog open; a good one renames.
    service.faults().failNext("/morlan.UserService/UpdateName",
                              testservice::appErrorStatus(grpc::StatusCode::UNAVAILABLE, 503, "10001", "Down", "Down"));
    // The outer blanks are there to be trimmed: "  Ann Lee " must arrive at the service, and come
    // back into the field, as "Ann Lee".
    c->nameController->setText(QStringLiteral("  Ann Lee "));
    // This save uses up the one planned failure, so the account keeps its old name and the same
    // call below goes through.
    EXPECT_FALSE(runSync(c->saveProfileAndCloseDialogOnResult()));
    EXPECT_EQ(account().user.name(), "Ann");
    EXPECT_TRUE(runSync(c->saveProfileAndCloseDialogOnResult()));
    EXPECT_EQ(account().user.name(), "Ann Lee");
    EXPECT_EQ(c->nameController->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(AuthService::instance().userName(), QStringLiteral("Ann Lee"));

    // A wrong old password is the service's to refuse.
    EXPECT_FALSE(runSync(c->changePassword(QStringLiteral("nope"), QStringLiteral("n3w pass"),
                                           QStringLiteral("n3w pass"))));
    // The busy flag must drop after a refusal too, or the user could not try again.
    EXPECT_FALSE(c->isChangingPassword);
    // Outer blanks stay part of the password.
    const QString fresh = QStringLiteral(" n3w pass ");
    sink.messages.clear();
    ASSERT_TRUE(runSync(c->changePassword(QStringLiteral("password1"), fresh, fresh)));
    EXPECT_EQ(account().password, fresh.toStdString());
    for (const auto &m : sink.messages)
        EXPECT_FALSE(m.text.contains(fresh)) << "a password reached a message";
    // Signing in with the blanks included shows that neither the change nor the login trims them;
    // a password trimmed in one place only would be refused here.
    const AuthSession session = runSync(auth->login(QStringLiteral("ann@example.test"), fresh));
    EXPECT_EQ(session.user.id, QString::fromStdString(userId));
}

// The old password is neither asked for nor sent on when the account has none, and after the
// change the controller must know that there is one.
TEST_F(ProfileControllerTest, AnAccountWithoutPasswordSetsOneWithoutTheOldOne) {
    // Both the stored password and the flag are changed before the load, since the controller
    // learns from the profile whether there is a password.
    service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts &a) {
        a.byId.at(userId).password.clear();
        a.byId.at(userId).user.set_haspassword(false);
    });
    auto c = loaded();
    ASSERT_FALSE(c->hasPassword);
    // An old password is passed on purpose; the recorded request is checked below to show that it
    // was left out.
    ASSERT_TRUE(runSync(c->changePassword(QStringLiteral("ignored"), QStringLiteral("first-pass"),
                                          QStringLiteral("first-pass"))));
    // The flag turns without another load of the profile, so a further change would ask for the
    // old password.
    EXPECT_TRUE(c->hasPassword);
    const auto call = service.recorder().last("/morlan.UserService/ChangePassword");
    EXPECT_TRUE(call->requestAs<morlan::ChangePasswordRequest>()->oldpassword().empty());
    EXPECT_EQ(account().password, "first-pass");
}

// Ann's avatar upload or name change is answered after she has signed out
// and Bob has signed in: nothing of the answer reaches Bob's session (his
// name and picture in the top bar stay his, no message is shown to him),
// and a refused upload is not sent again with Bob's token.
TEST_F(ProfileControllerTest, AnAnswerAfterTheSignInEndedIsNotTheNextUsers) {
    // Bob is added once, ahead of the loop; each round opens a new session for the same account.
    const std::string bobId = service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("bob@example.test", "Bob", "password2", 0); });
    const QByteArray image("\x89PNG\r\n\x1a\nANN", 11);
    const grpc::Status expired =
        testservice::appErrorStatus(grpc::StatusCode::UNAUTHENTICATED, 401, "20003", "Token expired", "Истёк");
    struct Case {
        const char *name;
        const char *method;
        // Without a value the held call gets its normal answer once the gate opens; with one it
        // ends in that status.
        std::optional<grpc::Status> refusal;
        std::function<QCoro::Task<bool>(ProfileController &)> act;
    };
    const Case cases[] = {
        {"avatar uploaded", "/morlan.UserService/UploadAvatar", std::nullopt,
         [&](ProfileController &c) { return c.uploadAvatar(image, QStringLiteral("ann.png")); }},
        {"avatar upload refused as expired", "/morlan.UserService/UploadAvatar", expired,
         [&](ProfileController &c) { return c.uploadAvatar(image, QStringLiteral("ann.png")); }},
        {"name saved", "/morlan.UserService/UpdateName", std::nullopt,
         [](ProfileController &c) {
             c.nameController->setText(QStringLiteral("Ann Lee"));
             return c.saveProfileAndCloseDialogOnResult();
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Ann, signed in, her profile open.
        runSync(tokens->saveSignIn(signIn()));
        // Each round ends with the session cleared, so Ann has to be made the current user again
        // before her profile is loaded.
        User ann;
        ann.id = QString::fromStdString(userId);
        ann.name = QStringLiteral("Ann");
        AuthService::instance().applyUser(ann);
        auto c = loaded();
        // Drops the calls made by the load, leaving only those of the action to be counted.
        service.recorder().clear();
        const auto gate = k.refusal ? service.faults().holdNext(k.method, *k.refusal) : service.faults().holdNext(k.method);
        // A QCoro task starts running as soon as it is created, so the request goes out while the
        // test keeps the task and changes the user behind it.
        QCoro::Task<bool> asked = k.act(*c);
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));

        // Ann signs out, Bob signs in.
        AuthService::instance().clearSession();
        // Bob's session is opened directly in the service's state, and its tokens then replace
        // Ann's in the token store.
        const TokenPair bob = toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), bobId)));
        runSync(tokens->saveSignIn(bob));
        User bobUser;
        bobUser.id = QString::fromStdString(bobId);
        bobUser.name = QStringLiteral("Bob");
        AuthService::instance().applyUser(bobUser);
        // Signing out and in may leave messages of its own; cleared here, the list shows only what
        // the late answer causes.
        sink.messages.clear();
        gate->open();
        // Runs Ann's action to its end. Its result is not checked, because what counts is that it
        // leaves Bob's session and account alone.
        runSync(std::move(asked));

        EXPECT_EQ(AuthService::instance().userName(), QStringLiteral("Bob"));
        // Bob has no picture, so an id or image found here could only have come from Ann's upload.
        EXPECT_FALSE(AuthService::instance().avatarId().has_value());
        EXPECT_FALSE(AuthService::instance().hasCurrentUserAvatar());
        EXPECT_TRUE(sink.messages.isEmpty()) << sink.texts().join(' ').toStdString();
        // Exactly one call means that the refusal as expired led to no second attempt.
        const auto sent = service.recorder().callsTo(k.method);
        ASSERT_EQ(sent.size(), 1u);
        // The single call must be the one Ann made, so its header may not carry Bob's access
        // token.
        EXPECT_NE(sent.front().header("authorization"), "Bearer " + bob.accessToken.toStdString());
        // The service's side is checked too: a request repeated under Bob's session would have
        // changed his account even if the client showed nothing.
        const testservice::UserAccount bobAccount = service.state().with<testservice::UserAccounts>(
            [&](testservice::UserAccounts &a) { return a.byId.at(bobId); });
        EXPECT_TRUE(bobAccount.user.avatarid().empty());
        EXPECT_EQ(bobAccount.user.name(), "Bob");
        // Signs Bob out, so that the next round can begin with Ann again.
        AuthService::instance().clearSession();
    }
}
