/*
 * Tests that drive the shared inbox service and toast layer get both wired here to a test service
 * and a recording desktop host. The two services are process-wide instances, while the providers
 * set in SetUp capture this fixture, so TearDown has to take them out again before the fixture is
 * destroyed. Helpers put notifications into the service's state, run a refresh and wait until both
 * layers have finished. The providers read signedIn at each call, so a test changes the session by
 * flipping that flag.
 */
#pragma once

// The inbox service and the toast layer over the test service, with Ann
// signed in and a fake desktop host.

#include "../../data/account/repository_fixture.h"
#include "fake_os_toast_host.h"

#include "app/notifications_inbox_service.h"
#include "app/os_notifications_service.h"
#include "data/notifications/notifications_repository_impl.h"
#include "domain/notifications/notifications_use_cases.h"

#include "notifications_state.h"
#include "support/wait.h"

#include <QTest>

class InboxFixture : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        signIn();
        cases = std::make_shared<NotificationsUseCases>(std::make_shared<NotificationsRepositoryImpl>(
            authorized, tokens, [] { return QStringLiteral("en"); }));
        auto &inbox = NotificationsInboxService::instance();
        inbox.setUseCasesProvider([this] { return cases; });
        inbox.setSignedInProvider([this] { return signedIn; });
        inbox.setPushActiveProvider([] { return false; });
        auto &os = OsNotificationsService::instance();
        os.setHost(&host);
        // An empty user id stands for nobody signed in; the same flag feeds the inbox's provider,
        // so both layers agree.
        os.setUserIdProvider([this] { return signedIn ? QString::fromStdString(userId) : QString(); });
    }

    void TearDown() override {
        auto &inbox = NotificationsInboxService::instance();
        // A start and a stop clear what a test left in the shared instance.
        signedIn = false;
        inbox.start();
        inbox.stop();
        // Passes still running may call the providers or the host, so they must end before those
        // are taken away.
        waitIdle();
        inbox.didChangeAppLifecycleState(AppLifecycleState::Resumed);
        inbox.setUseCasesProvider({});
        inbox.setSignedInProvider({});
        inbox.setPushActiveProvider({});
        OsNotificationsService::instance().setHost(nullptr);
        OsNotificationsService::instance().setUserIdProvider({});
        RepositoryFixture::TearDown();
    }

    // A new unread notification for Ann; returns its id.
    QString deliver(const std::string &title) {
        return QString::fromStdString(service.state().with<testservice::NotificationsState>(
            [&](testservice::NotificationsState &s) {
                return s.deliver("user_issue_reply", "user", "user_issue", "issue-1", "", "", {{"en", title}},
                                 {{"en", "**Body** of " + title}}, {{userId, "ann@example.test"}});
            }));
    }

    void waitIdle() {
        auto &inbox = NotificationsInboxService::instance();
        auto &os = OsNotificationsService::instance();
        // A timeout here ends waitIdle alone: the failure is recorded, but the calling test runs
        // on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !inbox.isRefreshing() && os.isIdle(); }, morlan::test::kWaitMs));
    }

    void refreshAndWait(bool force = false) {
        morlan::test::runSync(NotificationsInboxService::instance().refresh(force));
        waitIdle();
    }

    std::shared_ptr<NotificationsUseCases> cases;
    FakeOsToastHost host;
    bool signedIn = true;
};
