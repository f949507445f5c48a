// User administration through RootUseCases over "authorizedClient".

#include "../authorized_client_fixture.h"
#include "../log_capture.h"
#include "../avatar_png.h"

#include "app/session/avatar_cache.h"
#include "core/errors/api_exception.h"
#include "data/admin/root_repository_impl.h"
#include "domain/admin/root_use_cases.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <functional>

using morlan::test::failureOf;
using morlan::test::runSync;
using testservice::UserAccounts;

namespace {

class RootRepositoryTest : public AuthorizedClientFixture {
protected:
    void SetUp() override {
        AuthorizedClientFixture::SetUp();
        avatars = std::make_shared<AvatarCache>(avatarDir.path());
        root = std::make_shared<RootUseCases>(std::make_shared<RootRepositoryImpl>(authorized, tokens, avatars));
        bob = QString::fromStdString(service.state().with<UserAccounts>(
            [](UserAccounts &a) { return a.add("bob@example.test", "Bob", "password2", 8); }));
    }

    std::string lastRequest(const std::string &method) {
        const auto call = service.recorder().last("/morlan.RootService/" + method);
        return call ? call->request->ShortDebugString() : std::string("<no call>");
    }

    QTemporaryDir avatarDir;
    std::shared_ptr<AvatarCache> avatars;
    std::shared_ptr<RootUseCases> root;
    QString bob;
};

} // namespace

TEST_F(RootRepositoryTest, RequestsCarryWhatTheCallerGave) {
    signIn();
    struct Case {
        const char *name;
        std::function<void()> run;
        std::string method;
        std::string request;
    };
    auto create = [&](const char *email, const char *language) {
        runSync(root->createUser(8, QString::fromLatin1(email), QString::fromLatin1(language), QStringLiteral("N")));
    };
    const std::vector<Case> cases{
        {"list without search", [&] { runSync(root->listUsers(20, 1)); }, "ListUsers",
         R"(page: 1 limit: 20 sortBy: "" sortOrder: "" search: "")"},
        {"language EN-GB goes as en", [&] { create("c1@example.test", "EN-GB"); }, "CreateUser",
         R"(email: "c1@example.test" name: "N" acl: 8 language: "en")"},
        {"language de goes as ru", [&] { create("c2@example.test", "de"); }, "CreateUser",
         R"(email: "c2@example.test" name: "N" acl: 8 language: "ru")"},
        {"no language goes as ru", [&] { create("c3@example.test", ""); }, "CreateUser",
         R"(email: "c3@example.test" name: "N" acl: 8 language: "ru")"},
        {"roles 0 are sent", [&] { runSync(root->updateUser(0, QStringLiteral("bob@example.test"), bob, QStringLiteral("Bob"))); },
         "UpdateUser", "id: \"" + bob.toStdString() + R"(" email: "bob@example.test" name: "Bob" acl: 0)"},
        {"toggle on blocks", [&] { runSync(root->toggleBlock(true, bob)); }, "BlockUser",
         "id: \"" + bob.toStdString() + "\""},
        {"toggle off unblocks", [&] { runSync(root->toggleBlock(false, bob)); }, "UnblockUser",
         "id: \"" + bob.toStdString() + "\""},
        {"empty array", [&] { runSync(root->blockUsersArray({})); }, "BlockUsersArray", ""},
    };
    for (const Case &c : cases) {
        c.run();
        EXPECT_EQ(lastRequest(c.method), c.request) << c.name;
    }
}

TEST_F(RootRepositoryTest, AccountsAreAdministered) {
    signIn();
    const QString id = runSync(root->createUser(8, QStringLiteral("carol@example.test"), QStringLiteral("ru"),
                                                QStringLiteral("Carol")));
    const User carol = runSync(root->getUser(id));
    EXPECT_EQ(carol.email, QStringLiteral("carol@example.test"));
    EXPECT_FALSE(carol.hasPassword);

    const PaginatedUsers page = runSync(root->listUsers(2, 1));
    EXPECT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.total, 3);
    EXPECT_EQ(page.totalPages, 2);
    EXPECT_EQ(runSync(root->listUserIds(QStringLiteral("carol"))), QStringList{id});

    runSync(root->blockUsersArray({bob, id}));
    EXPECT_TRUE(runSync(root->getUser(bob)).blocked);
    runSync(root->unblockUsersArray({bob}));
    EXPECT_FALSE(runSync(root->getUser(bob)).blocked);

    runSync(root->deleteUsersArray({id}));
    EXPECT_EQ(failureOf<ApiException>(root->getUser(id)).code, 30001);
    runSync(root->deleteUser(bob));
    EXPECT_EQ(runSync(root->listUsers(20, 1)).total, 1);
}

TEST_F(RootRepositoryTest, PasswordIsSetAndNeverLogged) {
    signIn();
    {
        LogCapture log;
        runSync(root->changePasswordAdmin(bob, QStringLiteral("fresh secret 42")));
        EXPECT_FALSE(log.all().contains(QStringLiteral("fresh secret 42")));
        EXPECT_TRUE(log.all().contains(QStringLiteral("********")));
    }
    EXPECT_EQ(service.state().with<UserAccounts>([&](UserAccounts &a) { return a.find(bob.toStdString())->password; }),
              "fresh secret 42");
    EXPECT_EQ(failureOf<ApiException>(root->changePasswordAdmin(bob, QStringLiteral("short"))).code, 21002);
}

TEST_F(RootRepositoryTest, UploadedAvatarGoesIntoTheCache) {
    signIn();
    const UserAvatar avatar = runSync(root->uploadUserAvatar(kPng, QStringLiteral("bob.png"), bob));
    EXPECT_EQ(avatar.id, QString::fromLatin1(QCryptographicHash::hash(kPng, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(avatars->peek(avatar.id), kPng);
    EXPECT_EQ(runSync(root->getUser(bob)).avatarId, avatar.id);

    runSync(root->deleteUserAvatar(bob));
    EXPECT_FALSE(runSync(root->getUser(bob)).hasAvatar());
    EXPECT_EQ(avatars->peek(avatar.id), kPng); // the cache keeps the bytes
}

TEST_F(RootRepositoryTest, OnlyAdministratorsAndSignedInCallers) {
    try {
        runSync(root->listUsers(20, 1));
        ADD_FAILURE() << "expected StateException";
    } catch (const StateException &e) {
        EXPECT_EQ(e.message, QStringLiteral("Необходима авторизация"));
    }
    EXPECT_EQ(service.recorder().count(), 0u);

    service.state().with<UserAccounts>([&](UserAccounts &a) { a.find(userId)->user.set_acl(8); });
    signIn();
    EXPECT_EQ(failureOf<ApiException>(root->listUsers(20, 1)).code, 20010);
}
