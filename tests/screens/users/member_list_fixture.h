/*
 * Prepares a signed-in administration session for each test and gives it two ways to look at the
 * result. Set-up signs in, puts two accounts into the service, builds the controller over
 * repositories that share one avatar cache, and directs the messages into a log. The controller
 * holds no rows until a test fetches them. The helpers then read either the service's side (stored
 * data, counted calls, last request) or the controller's loaded rows, so a test can compare both.
 */
#pragma once

// The signed-in administrator Ann (admin role bit 2) over the local test
// service, two more accounts (Bob, Carol), the user administration
// controller over them, and the messages it shows.

#include "../../data/authorized_client_fixture.h"
#include "support/message_log.h"

#include "app/session/auth_service.h"
#include "app/session/avatar_cache.h"
#include "app/system_info_service.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/account/user_repository_impl.h"
#include "data/admin/root_repository_impl.h"
#include "domain/account/user_use_cases.h"
#include "domain/admin/root_use_cases.h"
#include "screens/users/member_list_controller.h"

#include "app_error.h"
#include "user_service_state.h"

#include <QTemporaryDir>



inline User withAcl(const QString& id, qint64 acl)
{
    User u;
    u.id = id;
    u.acl = acl;
    return u;
}

inline const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("pixels");

class MemberListFixture : public AuthorizedClientFixture {
protected:
    void SetUp() override
    {
        AuthorizedClientFixture::SetUp();
        signIn();
        avatars = std::make_shared<AvatarCache>(avatarDir.path());
        auto root = std::make_shared<RootUseCases>(std::make_shared<RootRepositoryImpl>(authorized, tokens, avatars));
        auto users = std::make_shared<UserUseCases>(std::make_shared<UserRepositoryImpl>(authorized, tokens, avatars));
        bob = add("bob@example.test", "Bob", 8);
        carol = add("carol@example.test", "Carol", 8);
        // This instance is shared by the whole process, so a role list left by an earlier test
        // would otherwise be met here.
        SystemInfoService::instance().setAclList({});
        controller = std::make_unique<MemberListController>(root, users);
        // The list is read at each call, so a test can change roles and then refresh. The captured
        // fixture must outlive the controller's use of it.
        controller->setRoleSource([this]() -> QCoro::Task<QList<AclRole>> {
            // A copy: GCC 12 moves a member named in co_return.
            co_return QList<AclRole>(roles);
        });
        User ann = withAcl(QString::fromStdString(userId), 4);
        ann.name = QStringLiteral("Ann");
        AuthService::instance().applyUser(ann);
        AppTooltipNotifier::instance().setSink(&log);
    }
    void TearDown() override
    {
        // The notifier and the session outlive the fixture, so the log must be detached before it
        // is destroyed.
        AppTooltipNotifier::instance().clearSink(&log);
        AuthService::instance().clearSession();
        controller.reset();
        AuthorizedClientFixture::TearDown();
    }

    // Writes to the service's state without a request, so calls() does not count it and the
    // controller learns of the account only with its next fetch.
    QString add(const char* email, const char* name, std::int64_t acl)
    {
        return QString::fromStdString(
            service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts& a) { return a.add(email, name, "password9", acl); }));
    }
    // Returns a copy; the id must exist, as the result of the search is used unchecked.
    morlan::User stored(const QString& id)
    {
        return service.state().with<testservice::UserAccounts>([&](testservice::UserAccounts& a) { return a.find(id.toStdString())->user; });
    }
    int calls(const std::string& method) { return service.recorder().count("/morlan.RootService/" + method); }
    std::string lastRequest(const std::string& method)
    {
        const auto call = service.recorder().last("/morlan.RootService/" + method);
        return call ? call->request->ShortDebugString() : std::string("<no call>");
    }
    // Gives a copy of a loaded row, or a user with an empty id when there is none.
    User row(const QString& id)
    {
        for (const User& u : controller->users())
            if (u.id == id)
                return u;
        return {};
    }
    QString self() const { return QString::fromStdString(userId); }

    QTemporaryDir avatarDir;
    std::shared_ptr<AvatarCache> avatars;
    std::unique_ptr<MemberListController> controller;
    QList<AclRole> roles{{QStringLiteral("root"), 1}, {QStringLiteral("admin"), 2}, {QStringLiteral("user"), 3}};
    morlan::test::MessageLog log;
    QString bob;
    QString carol;
};


