// Sign-in, sign-up, the saved session and sign-out through AuthUseCases;
// role lists and health through their use cases.

#include "repository_fixture.h"
#include "../client/client_test_methods.h"

#include "core/errors/api_exception.h"
#include "core/errors/session_expired_exception.h"
#include "app/legal_bundle_cache.h"
#include "core/storage/in_memory_secret_store.h"
#include "data/tokens/token_storage_io.h"

#include "app_error.h"
#include "auth_state.h"

#include "auth.pb.h"
#include "auth_sessions.h"

#include <functional>

using morlan::test::failureOf;
using morlan::test::runSync;
using testservice::AppError;
using testservice::AuthState;
using testservice::errorStatus;

namespace {

constexpr const char *kLogout = "/morlan.AuthService/Logout";

// A refusal by the application about the user record, not about the session. The tests use it both
// to make a sign-in fail and to show that such an answer does not cost a saved session.
grpc::Status userGone() {
    return errorStatus(grpc::StatusCode::NOT_FOUND, "user not found",
                       AppError{.reason = "30001", .http = 404, .grpc = std::nullopt, .messageEn = "User not found",
                                .messageRu = "", .detail = std::nullopt});
}

// Builds a refusal whose parts can be varied one by one: an empty code or an absent HTTP status
// lets a test see which of them the client goes by.
grpc::Status failure(grpc::StatusCode status, const std::string &code, std::optional<int> http) {
    return errorStatus(status, "failed",
                       AppError{.reason = code, .http = http, .grpc = std::nullopt, .messageEn = "Failed",
                                .messageRu = "", .detail = std::nullopt});
}

using AuthRepositoryTest = RepositoryFixture;

} // namespace

TEST_F(AuthRepositoryTest, LoginSavesThePairBeforeReadingTheUser) {
    const AuthSession session = runSync(auth->login(QStringLiteral("ann@example.test"), QStringLiteral("password1")));
    EXPECT_EQ(session.user.id.toStdString(), userId);
    EXPECT_EQ(session.user.name, QStringLiteral("Ann"));
    ASSERT_TRUE(tokens->cached().has_value());
    EXPECT_EQ(storedAccessToken(), tokens->cached()->accessToken);
    // The recorded header shows that the read of the user already went out with the new access
    // token.
    EXPECT_EQ(service.recorder().last(kCurrentUser)->header("authorization"),
              "Bearer " + tokens->cached()->accessToken.toStdString());

    // Reading the user fails: the sign-in failed, so the pair just saved is
    // dropped again and nothing is left for the next start.
    runSync(tokens->clear());
    // The fault hits the read of the user, not the sign-in call, so the service has already issued
    // a pair when the failure arrives. The pair from the first half was cleared above, so it
    // cannot be mistaken for this one.
    service.faults().failNext(kCurrentUser, userGone());
    EXPECT_EQ(failureOf<ApiException>(auth->login(QStringLiteral("ann@example.test"), QStringLiteral("password1"))).code, 30001);
    EXPECT_FALSE(tokens->cached().has_value());
    EXPECT_TRUE(storedAccessToken().isEmpty());
}

// A workspace pair left over from the sign-in before (stored by an answer
// that came back late) is not the new sign-in's: signing in drops it, by
// password and with tokens from elsewhere alike.
TEST_F(AuthRepositoryTest, ASignInStartsWithoutTheWorkspacePairOfTheOneBefore) {
    // The two ways in are run through the same check below. The second opens a session directly in
    // the service's state, so its tokens reach the client without a password sign-in.
    const std::function<void()> signIns[] = {
        [this] { runSync(auth->login(QStringLiteral("ann@example.test"), QStringLiteral("password1"))); },
        [this] {
            const TokenPair pair =
                toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), userId)));
            runSync(auth->loginWithTokens(pair.accessToken, pair.refreshToken));
        },
    };
    for (const auto &signInNow : signIns) {
        // Saved anew in each round, because the sign-in of the round before has dropped it.
        wsTokens->save(TokenPair{QStringLiteral("ws-of-before"), QStringLiteral("ws-refresh")});
        signInNow();
        EXPECT_FALSE(wsTokens->cached().has_value());
    }
}

TEST_F(AuthRepositoryTest, RefusedSignInSavesNothing) {
    EXPECT_EQ(failureOf<ApiException>(auth->login(QStringLiteral("ann@example.test"), QStringLiteral("wrong"))).code, 20001);
    EXPECT_FALSE(tokens->cached().has_value());
    // The whole store is checked, not just the access token, so a half-written pair would be
    // noticed as well.
    EXPECT_TRUE(storage->entries.isEmpty());
}

TEST_F(AuthRepositoryTest, SignUpVerifyTheAddressAndSignIn) {
    // buildAcceptance works from the bundle held by this shared cache, so the bundle has to be
    // fetched and set first.
    LegalBundleCache::instance().setBundle(runSync(base->getCurrentLegalBundle()));
    const auto acceptance = LegalBundleCache::instance().buildAcceptance(QStringLiteral("/auth/register"));
    ASSERT_TRUE(acceptance.has_value());
    const QString email = QStringLiteral("bea@example.test");
    const QString password = QStringLiteral("long password");

    const QString id =
        runSync(auth->registerUser(email, QStringLiteral("en-GB"), *acceptance, QStringLiteral("Bea"), password));
    EXPECT_FALSE(id.isEmpty());
    // With the right password the address still has to be verified first: 21005 is the refusal for
    // that, while 21006 below answers a wrong code.
    EXPECT_EQ(failureOf<ApiException>(auth->login(email, password)).code, 21005);
    EXPECT_EQ(failureOf<ApiException>(auth->verifyEmail(QStringLiteral("000000"), email)).code, 21006);

    runSync(auth->resendVerificationEmail(email, QStringLiteral("ru")));
    // Registering sent the first mail and the resend the second. The language of the first was cut
    // from "en-GB" to "en", and the code used below is taken from the latest mail.
    const auto mails = service.state().with<AuthState>([](AuthState &s) { return s.mails; });
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].language, "en");
    runSync(auth->verifyEmail(QString::fromStdString(mails.back().code), email));

    const AuthSession session = runSync(auth->login(email, password));
    EXPECT_EQ(session.user.id, id);
    EXPECT_TRUE(session.user.vemail);
    EXPECT_TRUE(session.user.vemailAt.has_value());
    // The cache is a singleton that outlives the test; a bundle left in it would reach the tests
    // that run later in the same process.
    LegalBundleCache::instance().setBundle(std::nullopt);
}

TEST_F(AuthRepositoryTest, MailRequestsSendTheirLanguageAndWaitLonger) {
    struct Case {
        QString language;
        std::string sent;
    };
    // A region is dropped, so "en-US" goes out as "en", and "uk" is sent as "ru".
    for (const Case &c : {Case{QStringLiteral("en-US"), "en"}, Case{QStringLiteral("uk"), "ru"}}) {
        runSync(auth->requestPasswordReset(QStringLiteral("ann@example.test"), c.language));
        const auto call = service.recorder().last("/morlan.AuthService/RequestPasswordReset");
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->requestAs<morlan::RequestPasswordResetRequest>()->language(), c.sent);
        ASSERT_TRUE(call->deadline.has_value());
        // The deadline is read from the recorded call, so this checks what was really sent along
        // and not just a setting of the client.
        EXPECT_GT(call->deadline->count(), 30'000);
    }
    const auto mails = service.state().with<AuthState>([](AuthState &s) { return s.mails; });
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].kind, "password_reset");
    EXPECT_FALSE(mails[0].code.empty());
}

// Each row prepares a saved session and one kind of answer, then starts the client anew and
// restores. Restored and kept are separate columns because a failed start may still leave the pair
// for the next one: an unreachable service gives no session but must not sign the user out.
TEST_F(AuthRepositoryTest, SavedSessionIsKeptUnlessTheServiceRejectsIt) {
    struct Case {
        const char *name;
        std::function<void()> prepare;
        bool restored;
        bool pairKept;
        int expiries;
    };
    const Case cases[] = {
        {"nothing saved", [] {}, false, false, 0},
        {"valid", [this] { signIn(); }, true, true, 0},
        {"service unreachable",
         [this] {
             signIn();
             service.faults().failNext(kCurrentUser, grpc::Status(grpc::StatusCode::UNAVAILABLE, "unreachable"));
         },
         false, true, 0},
        {"service too slow",
         [this] {
             signIn();
             service.faults().failNext(kCurrentUser, grpc::Status(grpc::StatusCode::DEADLINE_EXCEEDED, "slow"));
         },
         false, true, 0},
        // Answers that say nothing about the session keep the pair.
        {"other code",
         [this] {
             signIn();
             service.faults().failNext(kCurrentUser, userGone());
         },
         false, true, 0},
        {"code without HTTP status",
         [this] {
             signIn();
             // The reply has an application code but no HTTP status, so nothing in it marks the
             // session as refused.
             service.faults().failNext(kCurrentUser, failure(grpc::StatusCode::INTERNAL, "50010", std::nullopt));
         },
         false, true, 0},
        {"bare PERMISSION_DENIED",
         [this] {
             signIn();
             service.faults().failNext(kCurrentUser, grpc::Status(grpc::StatusCode::PERMISSION_DENIED, "denied"));
         },
         false, true, 0},
        // The session's own refusals drop it.
        {"403 without code",
         [this] {
             signIn();
             // The counterpart of the bare denial above: the same gRPC status, but with the error
             // detail and its 403 attached, and that is enough to drop the pair.
             service.faults().failNext(kCurrentUser, failure(grpc::StatusCode::PERMISSION_DENIED, "", 403));
         },
         false, false, 0},
        {"expiry code after the refresh",
         [this] {
             signIn();
             // The fault is set for two calls, so that the read repeated after the refresh meets
             // it as well. One failure alone would be cured by the refresh.
             service.faults().failNext(kCurrentUser, failure(grpc::StatusCode::UNAUTHENTICATED, "20003", 401), 2);
         },
         false, false, 0},
        {"refresh rejected",
         [this] {
             const TokenPair pair = signIn();
             // The access token expired a minute ago, which forces a refresh, and the service no
             // longer knows any refresh token, so the refresh is refused. This is the one row in
             // which the expiry is reported.
             runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(-60s)), pair.refreshToken}));
             service.state().with<AuthState>([](AuthState &s) { s.sessionsByRefreshToken.clear(); });
         },
         false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        storage->entries.clear();
        expiredCalls.clear();
        service.faults().clear();
        // Fresh managers over the emptied store, so that no pair cached in the round before leaks
        // into this one. The store has to be emptied first.
        build();
        c.prepare();
        // Taken after the preparation and before the restart, so the comparison below covers
        // exactly what the restart found.
        const QMap<QString, QString> saved = storage->entries;
        build(); // a new start: the pair is read back from the store

        const std::optional<AuthSession> session = runSync(auth->bootstrap());

        EXPECT_EQ(session.has_value(), c.restored);
        if (c.pairKept) {
            // Compares the whole store: a pair that is kept must also be unchanged, not replaced
            // by another.
            EXPECT_EQ(storage->entries, saved);
        } else {
            EXPECT_TRUE(storedAccessToken().isEmpty());
            EXPECT_FALSE(tokens->cached().has_value());
        }
        // Dropping the pair and reporting an expiry are different things: two rows drop it with no
        // report.
        EXPECT_EQ(int(expiredCalls.size()), c.expiries);
    }
}

TEST_F(AuthRepositoryTest, LogoutEndsTheSessionAndAlwaysClears) {
    // Nothing saved: nothing is sent.
    runSync(auth->logout());
    EXPECT_EQ(service.recorder().count(), 0u);

    const TokenPair pair = signIn();
    runSync(auth->logout());
    ASSERT_EQ(service.recorder().count(kLogout), 1u);
    // The request still carried the old access token, so it was sent before the pair was cleared.
    EXPECT_EQ(service.recorder().last(kLogout)->header("authorization"), "Bearer " + pair.accessToken.toStdString());
    // The session is gone on the service's side too, not just forgotten by the client.
    EXPECT_EQ(service.state().with<AuthState>([this](AuthState &s) { return s.openSessions(userId); }), 0);
    EXPECT_FALSE(tokens->cached().has_value());
    EXPECT_TRUE(storage->entries.isEmpty());

    signIn();
    service.faults().failNext(kLogout, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    // The failure is passed on to the caller as status 503, yet the local pair is gone. A user who
    // signs out while offline is therefore signed out on this machine.
    EXPECT_EQ(failureOf<ApiException>(auth->logout()).httpStatus, 503);
    EXPECT_FALSE(tokens->cached().has_value());
    EXPECT_TRUE(storage->entries.isEmpty());
}

// A machine without a credential store: every call to the store fails. The
// session then lives in memory for the run and signs in, refreshes, expires
// and signs out as usual; the store's failure is logged once.
TEST_F(AuthRepositoryTest, WithoutACredentialStoreTheSessionLivesInMemory) {
    auto secrets = std::make_shared<InMemorySecretStore>();
    secrets->failing = true;
    auto store = std::make_shared<IoTokenStorage>(secrets);
    // Has to be set before build(), which creates the token managers anew.
    otherStorage = store;
    build();
    // Static because the message handler is a plain function pointer and its lambda cannot
    // capture. It is set to zero separately since a static keeps its value when the test is
    // repeated in one process.
    static int storeWarnings;
    storeWarnings = 0;
    // While installed, this handler takes the place of the previous one and passes nothing on, so
    // other messages of the run stay unseen until it is restored.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
        if (type == QtWarningMsg && m.contains(QStringLiteral("in memory for this run")))
            ++storeWarnings;
    });

    // Nothing can be restored; nobody is signed in.
    EXPECT_FALSE(runSync(auth->bootstrap()).has_value());

    // Sign-in.
    const QString email = QStringLiteral("ann@example.test");
    EXPECT_EQ(runSync(auth->login(email, QStringLiteral("password1"))).user.id.toStdString(), userId);
    EXPECT_TRUE(store->inMemoryOnly());

    // A refresh keeps the new pair, and the call it was for succeeds.
    runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(-10s)), tokens->cached()->refreshToken}));
    EXPECT_EQ(runSync(user->getCurrentUser()).id.toStdString(), userId);
    EXPECT_EQ(service.recorder().count("/morlan.AuthService/RefreshToken"), 1u);
    // A second manager over the same store finds the pair, which shows that the copy in memory
    // belongs to the store and not to one manager.
    AuthTokenManager sameRun(store);
    EXPECT_EQ(runSync(sameRun.load()), tokens->cached());

    // Sign-out clears the pair and completes.
    runSync(auth->logout());
    EXPECT_EQ(service.recorder().count(kLogout), 1u);
    EXPECT_FALSE(tokens->cached().has_value());
    EXPECT_EQ(runSync(AuthTokenManager(store).load()), std::nullopt);

    // Expiry: the refused refresh clears the pair and hands over to the
    // session's expiry flow.
    runSync(auth->login(email, QStringLiteral("password1")));
    runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(-10s)), tokens->cached()->refreshToken}));
    // With its refresh tokens gone the service refuses the refresh, and the call ends in the
    // expiry exception instead of an ordinary API error.
    service.state().with<AuthState>([](AuthState &s) { s.sessionsByRefreshToken.clear(); });
    EXPECT_THROW(runSync(user->getCurrentUser()), SessionExpiredException);
    EXPECT_EQ(expiredCalls, std::vector<bool>{false});
    EXPECT_FALSE(tokens->cached().has_value());

    // Restored before the last check, so that a failure there is reported with the usual handler
    // in place.
    qInstallMessageHandler(previous);
    // One warning for the whole run, although the store was read, written and cleared many times
    // and by several managers.
    EXPECT_EQ(storeWarnings, 1);
}

// Signing out needs a valid access token, so with an expired session the sign-out itself runs into
// the refused refresh. The user asked to leave, so the report must end without a dialog.
TEST_F(AuthRepositoryTest, OwnSignOutOfAnExpiredSessionShowsNoExpiryDialog) {
    AuthService &session = AuthService::instance();
    int dialogs = 0;
    session.setSessionExpiredPresenter([&dialogs]() -> QCoro::Task<void> {
        ++dialogs;
        co_return;
    });
    // The session service does not end the session by itself here; its logout runs this action,
    // which leads back to the repository under test.
    session.setEndSessionAction([this]() { return auth->logout(); });
    // Passes the reported expiry on to the session service. Without it the presenter could not be
    // reached and the count of dialogs would be zero for the wrong reason.
    handToAuthService = true;

    const TokenPair pair = signIn();
    // The session service has to hold a signed-in user before the sign-out; this has to run while
    // the token is still valid.
    session.applyUser(runSync(user->getCurrentUser()));
    runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(-60s)), pair.refreshToken}));
    service.state().with<AuthState>([](AuthState &s) { s.sessionsByRefreshToken.clear(); });

    runSync(session.logout());

    EXPECT_EQ(expiredCalls, std::vector<bool>{false}); // the refresh layer did report it
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(session.isSignedIn());
    EXPECT_TRUE(storage->entries.isEmpty());
    // Both callbacks refer to this test, one to a local counter and one to the fixture, while the
    // session service is a singleton. Left in place they would dangle once the test ends.
    session.setSessionExpiredPresenter({});
    session.setEndSessionAction({});
}

TEST_F(AuthRepositoryTest, OAuthSignInWithTheLegalStep) {
    LegalBundleCache::instance().setBundle(runSync(base->getCurrentLegalBundle()));
    // Prepares the provider's side: "code-1" stands for a new person with this address and name,
    // so that completing with it can succeed.
    service.state().with<AuthState>([](AuthState &s) {
        s.addOAuthCode("yandex", "code-1", {"carl@example.test", "Carl"});
    });
    const QString redirect = QStringLiteral("https://morlan.example/app/auth/oauth/yandex");

    const OAuthStartResult start = runSync(auth->oauthStart(QStringLiteral("yandex"), redirect));
    // The state returned separately must be the one inside the address, since it is sent back in
    // the next step.
    EXPECT_TRUE(start.authorizeUrl.contains(start.state));

    // The first completion is for a person who has not accepted the legal texts. It gives no
    // tokens, just an id under which the sign-in waits.
    const OAuthCompleteResult pending = runSync(auth->oauthComplete(
        {.provider = QStringLiteral("yandex"), .code = QStringLiteral("code-1"), .redirectUri = redirect,
         .state = start.state}));
    EXPECT_TRUE(pending.needsLegal);
    EXPECT_FALSE(pending.hasTokens());
    EXPECT_FALSE(pending.pendingId.isEmpty());

    // The second completion sends the pending id and the acceptance, without the code, the
    // redirect or the state from before.
    const OAuthCompleteResult done = runSync(auth->oauthComplete(
        {.provider = QStringLiteral("yandex"),
         .legal = LegalBundleCache::instance().buildAcceptance(QStringLiteral("/auth/oauth/yandex")),
         .pendingId = pending.pendingId}));
    ASSERT_TRUE(done.hasTokens());

    // The tokens are then used like any pair from elsewhere, which saves them and reads the user.
    const AuthSession session = runSync(auth->loginWithTokens(done.accessToken, done.refreshToken));
    EXPECT_EQ(session.user.email, QStringLiteral("carl@example.test"));
    // The account was created through the provider, so it has no password.
    EXPECT_FALSE(session.user.hasPassword);
    EXPECT_EQ(tokens->cached()->accessToken, done.accessToken);
    LegalBundleCache::instance().setBundle(std::nullopt);
}

TEST_F(AuthRepositoryTest, OAuthCompleteLeavesAbsentFieldsUnset) {
    // The call is expected to fail, as no such code was registered. What matters is the request it
    // leaves in the recorder.
    failureOf<ApiException>(auth->oauthComplete({.provider = QStringLiteral("vk"), .code = QStringLiteral("c")}));
    const auto call = service.recorder().last("/morlan.AuthService/OAuthComplete");
    ASSERT_TRUE(call.has_value());
    const auto *request = call->requestAs<morlan::OAuthCompleteRequest>();
    EXPECT_EQ(request->provider(), "vk");
    EXPECT_EQ(request->code(), "c");
    // Presence is checked instead of the value, because an unset field and one set to an empty
    // string read the same through the plain getter.
    EXPECT_FALSE(request->has_state());
    EXPECT_FALSE(request->has_deviceid());
    EXPECT_FALSE(request->has_redirecturi());
    EXPECT_FALSE(request->has_pendingid());
    EXPECT_FALSE(request->has_legal());
}

TEST_F(AuthRepositoryTest, RoleListsAndHealth) {
    EXPECT_EQ(runSync(info->getAclInfo()),
              (QList<AclRole>{{QStringLiteral("root"), 1}, {QStringLiteral("admin"), 2}, {QStringLiteral("user"), 3}}));
    // These are the roles of a workspace, a list of its own beside the three account roles above.
    EXPECT_EQ(runSync(info->getAclWsInfo()).size(), 4);
    EXPECT_EQ(runSync(check->health()).version, QStringLiteral("2.4.1"));
}
