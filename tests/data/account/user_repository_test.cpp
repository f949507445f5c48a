// The own account through UserUseCases over "authorizedClient".

#include "repository_fixture.h"
#include "../avatar_png.h"

#include "core/errors/api_exception.h"
#include "domain/state_exception.h"

#include "auth_state.h"
#include "avatar_files_state.h"

#include <QCryptographicHash>

using morlan::test::failureOf;
using morlan::test::runSync;
using testservice::AuthState;
using testservice::UserAccounts;

namespace {

constexpr const char *kDownload = "/morlan.UserService/DownloadAvatar";

QCoro::Task<std::pair<QByteArray, QByteArray>> both(QCoro::Task<QByteArray> a, QCoro::Task<QByteArray> b) {
    const QByteArray x = co_await a;
    const QByteArray y = co_await b;
    co_return std::pair{x, y};
}

using UserRepositoryTest = RepositoryFixture;

} // namespace

TEST_F(UserRepositoryTest, ProfileNameAndPassword) {
    signIn();
    EXPECT_EQ(runSync(user->getCurrentUser()).name, QStringLiteral("Ann"));

    const User renamed = runSync(user->updateName(QStringLiteral("Anna")));
    EXPECT_EQ(renamed.name, QStringLiteral("Anna"));
    EXPECT_EQ(service.recorder().count("/morlan.UserService/GetCurrentUser"), 2u);

    EXPECT_EQ(failureOf<ApiException>(user->changePassword(QStringLiteral("new password"), QStringLiteral("new password"),
                                              QStringLiteral("not mine")))
                  .code,
              21020);
    runSync(user->changePassword(QStringLiteral("new password"), QStringLiteral("new password"),
                                  QStringLiteral("password1")));
    EXPECT_NO_THROW(runSync(auth->login(QStringLiteral("ann@example.test"), QStringLiteral("new password"))));
}

TEST_F(UserRepositoryTest, WithoutASessionNothingIsSent) {
    try {
        runSync(user->getCurrentUser());
        ADD_FAILURE() << "expected StateException";
    } catch (const StateException &e) {
        EXPECT_EQ(e.message, QStringLiteral("Необходима авторизация"));
    }
    EXPECT_EQ(service.recorder().count(), 0u);
}

TEST_F(UserRepositoryTest, UploadedAvatarIsServedFromTheCache) {
    signIn();
    const UserAvatar avatar = runSync(user->uploadAvatar(kPng, QStringLiteral("me.png")));
    EXPECT_EQ(avatar.id,
              QString::fromLatin1(QCryptographicHash::hash(kPng, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(runSync(user->getCurrentUser()).avatarId, avatar.id);

    EXPECT_EQ(runSync(user->downloadAvatar(avatar.id)), kPng);
    EXPECT_EQ(service.recorder().count(kDownload), 0u);

    runSync(user->deleteAvatar());
    EXPECT_FALSE(runSync(user->getCurrentUser()).hasAvatar());
}

TEST_F(UserRepositoryTest, AnotherUsersAvatarIsFetchedOnce) {
    const QByteArray jpeg = QByteArray("\xff\xd8\xff", 3) + QByteArray("photo");
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(jpeg, QCryptographicHash::Sha256).toHex());
    const std::string other = service.state().with<UserAccounts>([](UserAccounts &a) {
        return a.add("bob@example.test", "Bob");
    });
    service.state().with<UserAccounts>([&](UserAccounts &a) { a.find(other)->user.set_avatarid(digest.toStdString()); });
    service.state().with<testservice::AvatarFiles>(
        [&](testservice::AvatarFiles &f) { f.byId[digest.toStdString()] = {jpeg.toStdString(), "image/jpeg", "b.jpg"}; });
    signIn();

    const QString otherId = QString::fromStdString(other);
    const auto [a, b] = runSync(both(user->downloadAvatar(digest, otherId), user->downloadAvatar(digest, otherId)));
    EXPECT_EQ(a, jpeg);
    EXPECT_EQ(b, jpeg);
    ASSERT_EQ(service.recorder().count(kDownload), 1u);
    EXPECT_EQ(service.recorder().last(kDownload)->requestAs<morlan::DownloadAvatarRequest>()->userid(), other);
}

TEST_F(UserRepositoryTest, BlockingTheOwnAccountWithAnExpiredTokenRefreshesFirst) {
    const TokenPair pair = signIn();
    runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(-60s)), pair.refreshToken}));

    runSync(user->blockSelf());

    EXPECT_EQ(service.recorder().count("/morlan.AuthService/RefreshToken"), 1u);
    EXPECT_EQ(service.recorder().count("/morlan.UserService/BlockSelf"), 1u);
    EXPECT_TRUE(service.state().with<UserAccounts>([this](UserAccounts &a) { return a.find(userId)->user.blocked(); }));
    EXPECT_EQ(service.state().with<AuthState>([this](AuthState &s) { return s.openSessions(userId); }), 0);
    // The token is still well-formed; the service says it no longer counts.
    EXPECT_FALSE(runSync(authorized->validAccessToken(QString())));
}
