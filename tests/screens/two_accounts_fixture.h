#pragma once

// Ann in her workspace North (connected through the workspace list, as the
// user connects one), with South beside it; Bob and his own workspace, for
// what happens when the user moves on while a flow runs: the page left,
// another workspace connected, or Ann signs out and Bob signs in on the
// same client. Messages are kept by `sink`.

#include "../data/account/repository_fixture.h"
#include "support/capturing_sink.h"
#include "support/coro.h"
#include "support/languages.h"

#include "app/session/auth_service.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_tooltip_notifier.h"
#include "data/workspaces/workspace_repository_impl.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "screens/workspaces/workspace_list_controller.h"

#include "auth_sessions.h"
#include "user_service_state.h"
#include "workspace_state.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class TwoAccountsFixture : public RepositoryFixture {
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        // The program's texts and messages in English.
        english.emplace(morlan::test::kEn);
        ASSERT_TRUE(english->loaded);
        ASSERT_TRUE(morlan::test::runSync(AppMessageCatalog::instance().changeLanguage(morlan::test::kEn)));
        signIn();
        AppTooltipNotifier::instance().setSink(&sink);
        // A sign-out ends the session at the service, as the program's does.
        AuthService::instance().setEndSessionAction([auth = auth] { return auth->logout(); });
        bobId = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("bob@example.test", "Bob"); });
        service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState &w) {
            north = w.create(userId, "North");
            south = w.create(userId, "South");
            bobs = w.create(bobId, "Bob's shop");
        });
        WorkspaceListController::UseCases hubCases;
        hubCases.workspaces = std::make_shared<WorkspaceUseCases>(
            std::make_shared<WorkspaceRepositoryImpl>(authorized, base, tokens, wsTokens, &SessionScope::current));
        hub = std::make_unique<WorkspaceListController>(false, hubCases);
        annInNorth();
    }
    void TearDown() override
    {
        hub.reset();
        AuthService::instance().setEndSessionAction({});
        AuthService::instance().clearSession();
        AppTooltipNotifier::instance().clearSink(&sink);
        AppMessageCatalog::instance().clear();
        english.reset();
        RepositoryFixture::TearDown();
    }

    // What the user does while a flow runs, its page already gone: nothing
    // more, connect South, or sign out for Bob to sign in.
    enum class Then { pageLeft, otherWorkspace, otherAccount };
    struct Situation {
        const char *name;
        Then then;
    };
    static constexpr Situation situations[] = {
        {"the page left", Then::pageLeft},
        {"the page left, South connected", Then::otherWorkspace},
        {"Ann signed out, Bob signed in", Then::otherAccount},
    };
    void moveOn(Then then)
    {
        if (then == Then::otherWorkspace)
            connect(south, "South");
        else if (then == Then::otherAccount)
            bobTakesOver();
    }

    // What the workspace list does when the user connects a workspace.
    void connect(const std::string &id, const char *name)
    {
        Workspace w;
        w.id = QString::fromStdString(id);
        w.name = QString::fromLatin1(name);
        morlan::test::runSync(hub->connectWorkspace(w));
        ASSERT_EQ(WorkspaceSessionService::instance().workspaceName(), w.name);
    }
    // Ann signed in anew, in North.
    void annInNorth()
    {
        AuthService::instance().clearSession();
        morlan::test::runSync(tokens->saveSignIn(signIn()));
        User ann;
        ann.id = QString::fromStdString(userId);
        ann.name = QStringLiteral("Ann");
        AuthService::instance().applyUser(ann);
        connect(north, "North");
    }
    // Ann signs out; Bob signs in and connects his workspace.
    void bobTakesOver()
    {
        morlan::test::runSync(AuthService::instance().logout());
        morlan::test::runSync(tokens->saveSignIn(
            toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), bobId)))));
        User bob;
        bob.id = QString::fromStdString(bobId);
        bob.name = QStringLiteral("Bob");
        AuthService::instance().applyUser(bob);
        connect(bobs, "Bob's shop");
    }
    // The texts shown so far, in order.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ResolvedAppMessage &m : sink.shown)
            texts << m.text;
        return texts;
    }

    std::optional<morlan::test::ScopedLanguage> english;
    morlan::test::CapturingSink sink;
    std::unique_ptr<WorkspaceListController> hub;
    std::string bobId, north, south, bobs;
};
