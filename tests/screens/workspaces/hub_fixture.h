#pragma once

// The workspace hub's controller over the local test service: Ann signed in,
// owning "North warehouse" with Bob as a member (WorkspaceBillingFixture), and a
// navigator that records where the hub went.

#include "../../data/workspaces/workspace_billing_fixture.h"

#include "app/navigation/navigation_service.h"
#include "app/session/avatar_cache.h"
#include "data/account/user_repository_impl.h"
#include "data/system/info_repository_impl.h"
#include "domain/account/user_use_cases.h"
#include "domain/system/info_use_cases.h"
#include "screens/workspaces/workspace_list_controller.h"

#include "support/stack_navigator.h"

#include <QDir>

class HubFixture : public WorkspaceBillingFixture {
protected:
    void SetUp() override {
        WorkspaceBillingFixture::SetUp();
        signIn();
        users = std::make_shared<UserUseCases>(std::make_shared<UserRepositoryImpl>(
            authorized, tokens, std::make_shared<AvatarCache>(QDir::tempPath() + QStringLiteral("/morlan-i26-avatars"))));
        info = std::make_shared<InfoUseCases>(std::make_shared<InfoRepositoryImpl>(base));
        NavigationService::setInstance(&navigator);
    }
    void TearDown() override {
        NavigationService::setInstance(nullptr);
        WorkspaceBillingFixture::TearDown();
    }

    // A controller that knows the signed-in user.
    std::unique_ptr<WorkspaceListController> makeController(bool admin = false, bool knowUser = true) {
        auto c = std::make_unique<WorkspaceListController>(
            admin, WorkspaceListController::UseCases{
                       .workspaces = workspaces, .users = users, .info = info, .billing = {}, .orgs = {}, .wsOrgs = {}});
        if (knowUser)
            morlan::test::runSync(c->loadCurrentUserId());
        return c;
    }

    // Adds a workspace owned by `owner`, optionally with Ann as a member.
    QString addWorkspace(const std::string &owner, const std::string &name, bool annMember, bool deleted = false) {
        return QString::fromStdString(
            service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState &w) {
                const std::string id = w.create(owner, name);
                if (annMember && owner != userId)
                    w.addMember(id, userId, testservice::kWsMemberAcl);
                w.find(id)->workspace.set_isdelete(deleted);
                return id;
            }));
    }

    static QStringList names(const QList<WorkspaceDetail> &rows) {
        QStringList out;
        for (const auto &d : rows)
            out << d.workspace.name;
        return out;
    }

    std::shared_ptr<UserUseCases> users;
    std::shared_ptr<InfoUseCases> info;
    morlan::test::StackNavigator navigator;
};
