// What the service registry wires into the session: the language of the
// inbox requests and what goes with the session when it ends.

#include "app/controller_registry.h"
#include "app/session/auth_service.h"
#include "core/i18n/language.h"
#include "core/storage/theme_customizer.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/token_storage_in_memory.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/support/issue_list_controller.h"
#include "shell/locator.h"
#include "ui/frame/session_expired_dialog.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/kit_dialog_runner.h"

#include "auth_sessions.h"
#include "auth_state.h"
#include "jwt_helper.h"
#include "test_service.h"
#include "user_service_state.h"

#include "notifications.pb.h"

#include "core/errors/session_expired_exception.h"
#include "support/coro.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QLocale>
#include <QPointer>
#include <QTest>

#include <memory>

using morlan::test::runSync;

namespace {

// One registry per process: the suite shares it and its service.
class SessionWiring : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service = std::make_unique<testservice::TestService>();
        service->start();
        setServiceEndpoint({QString::fromStdString(service->address()), QString::fromStdString(service->caFile())});
        getIt().registerLazySingleton<TokenStorage>([] { return std::make_shared<InMemoryTokenStorage>(); });
        setupLocator();
    }
    static void TearDownTestSuite() { service.reset(); }

    static inline std::unique_ptr<testservice::TestService> service;
};

} // namespace

// The inbox asks in the interface language, whatever the regional format
// of the system says.
TEST_F(SessionWiring, InboxAsksInTheInterfaceLanguage) {
    const std::string ann = service->state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("ann@example.test", "Ann", "password1", 4); });
    const auto pair = testservice::openSession(service->state(), ann);
    runSync(getIt().get<AuthTokenManager>().save(
        TokenPair{QString::fromStdString(pair.accesstoken()), QString::fromStdString(pair.refreshtoken())}));
    const std::shared_ptr<NotificationsUseCases> inbox = getIt().getShared<NotificationsUseCases>();

    struct Case {
        const char *regional;
        QString interface;
        std::string asked;
    };
    const Case cases[] = {
        {"ru_RU", QStringLiteral("en"), "en"},
        {"en_US", QStringLiteral("ru"), "ru"},
    };
    const QLocale regionalBefore;
    const Language languageBefore = ThemeCustomizer::instance().language;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.regional);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.regional)));
        ThemeCustomizer::instance().language = Language::getLanguageFromCode(c.interface);

        runSync(inbox->unreadCount());
        runSync(inbox->list(8, 1, true));

        const auto count = service->recorder().last("/morlan.NotificationsService/GetUnreadCount");
        const auto list = service->recorder().last("/morlan.NotificationsService/ListNotifications");
        ASSERT_TRUE(count && list);
        EXPECT_EQ(count->requestAs<morlan::GetUnreadCountRequest>()->language(), c.asked);
        EXPECT_EQ(list->requestAs<morlan::ListNotificationsRequest>()->language(), c.asked);
    }
    QLocale::setDefault(regionalBefore);
    ThemeCustomizer::instance().language = languageBefore;
}

namespace {

// An issue list that notes who was signed in when it was closed.
class WatchedIssueList : public IssueListController {
public:
    WatchedIssueList(bool adminMode, std::optional<QString> *userAtClose)
        : IssueListController(adminMode, IssueCardServices{}), _userAtClose(userAtClose) {}
    void onClose() override {
        *_userAtClose = AuthService::instance().userId();
        IssueListController::onClose();
    }

private:
    std::optional<QString> *_userAtClose;
};

} // namespace

// Sign-out and expiry discard the issue lists kept in the controller
// registry, before the user's id goes.
TEST_F(SessionWiring, SessionEndDiscardsTheCachedIssueLists) {
    AuthService &auth = AuthService::instance();
    ControllerRegistry &registry = ControllerRegistry::instance();
    for (const bool expiry : {false, true}) {
        SCOPED_TRACE(expiry ? "expiry" : "sign-out");
        std::optional<QString> mineClosedFor;
        std::optional<QString> adminClosedFor;
        registry.put<IssueListController>(new WatchedIssueList(false, &mineClosedFor), IssueListController::kMineTag);
        registry.put<IssueListController>(new WatchedIssueList(true, &adminClosedFor), IssueListController::kAdminTag);
        User user;
        user.id = QStringLiteral("u1");
        auth.applyUser(user);

        if (expiry)
            runSync(auth.handleSessionExpired(true));
        else
            runSync(auth.logout());

        EXPECT_FALSE(registry.isRegistered<IssueListController>(IssueListController::kMineTag));
        EXPECT_FALSE(registry.isRegistered<IssueListController>(IssueListController::kAdminTag));
        EXPECT_EQ(mineClosedFor, QStringLiteral("u1"));
        EXPECT_EQ(adminClosedFor, QStringLiteral("u1"));
        EXPECT_FALSE(auth.isSignedIn());
    }
}

namespace {

// Runs a dialog and notes each time its run completes, with the result.
QCoro::Task<> runNoted(QDialog *dialog, QList<int> *results) {
    const int result = co_await KitDialogRunner::run(dialog);
    results->append(result);
}

} // namespace

// A session that expires at the service closes the dialogs of the session
// (a form and a confirmation over it) before the session-expired alert and
// the sign-in page: each run completes once, as rejected, and the windows
// go away.
TEST_F(SessionWiring, ExpiryClosesTheDialogsOfTheSession) {
    AuthService &auth = AuthService::instance();
    const std::string bob = service->state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("bob@example.test", "Bob", "password1", 4); });
    const auto pair = testservice::openSession(service->state(), bob);
    runSync(getIt().get<AuthTokenManager>().save(
        TokenPair{QString::fromStdString(pair.accesstoken()), QString::fromStdString(pair.refreshtoken())}));
    User user;
    user.id = QString::fromStdString(bob);
    auth.applyUser(user);
    int openAtAlert = -1;
    auth.setSessionExpiredPresenter([&openAtAlert]() -> QCoro::Task<void> {
        openAtAlert = KitDialogRunner::runningCount();
        co_return;
    });

    QWidget host;
    host.resize(900, 700);
    host.show();
    QList<int> formResults, confirmResults;
    QPointer<QDialog> form = new FormModalTemplate(&host, new QLineEdit, {});
    QCoro::Task<> formRun = runNoted(form, &formResults);
    QPointer<QDialog> confirm = new FormModalTemplate(form, new QLineEdit, {});
    QCoro::Task<> confirmRun = runNoted(confirm, &confirmResults);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && confirm->isVisible(); }, morlan::test::kWaitMs));
    ASSERT_EQ(KitDialogRunner::runningCount(), 2);

    // The service ends the session; the next call finds the access token
    // expired and its refresh refused.
    runSync(getIt().get<AuthTokenManager>().save(
        TokenPair{QString::fromStdString(testservice::issueAccessToken(service->state(), bob, std::chrono::seconds(-10))),
                  QString::fromStdString(pair.refreshtoken())}));
    testservice::endSessionsOf(service->state(), bob);
    EXPECT_THROW(runSync(getIt().getShared<NotificationsUseCases>()->unreadCount()), SessionExpiredException);

    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_EQ(openAtAlert, 0);
    runSync(std::move(confirmRun));
    runSync(std::move(formRun));
    EXPECT_EQ(confirmResults, QList<int>{QDialog::Rejected});
    EXPECT_EQ(formResults, QList<int>{QDialog::Rejected});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form && !confirm; }, morlan::test::kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(confirmResults.size(), 1);
    EXPECT_EQ(formResults.size(), 1);
    auth.setSessionExpiredPresenter([]() -> QCoro::Task<void> { co_await showSessionExpiredDialog(); });
}

// A menu open over the window when the session expires (a table's row menu,
// the editor's colour menu) closes with the dialogs: none is left to act
// for a user who is gone.
TEST_F(SessionWiring, ExpiryClosesAnOpenMenu) {
    AuthService &auth = AuthService::instance();
    const std::string carl = service->state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("carl@example.test", "Carl", "password1", 4); });
    const auto pair = testservice::openSession(service->state(), carl);
    User user;
    user.id = QString::fromStdString(carl);
    auth.applyUser(user);
    auth.setSessionExpiredPresenter([]() -> QCoro::Task<void> { co_return; });

    QWidget host;
    host.resize(900, 700);
    host.show();
    QPointer<QMenu> menu = new QMenu(&host);
    menu->addAction(QStringLiteral("Edit"));
    menu->popup(host.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, morlan::test::kWaitMs));

    runSync(getIt().get<AuthTokenManager>().save(
        TokenPair{QString::fromStdString(testservice::issueAccessToken(service->state(), carl, std::chrono::seconds(-10))),
                  QString::fromStdString(pair.refreshtoken())}));
    testservice::endSessionsOf(service->state(), carl);
    EXPECT_THROW(runSync(getIt().getShared<NotificationsUseCases>()->unreadCount()), SessionExpiredException);

    EXPECT_FALSE(auth.isSignedIn());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    auth.setSessionExpiredPresenter([]() -> QCoro::Task<void> { co_await showSessionExpiredDialog(); });
}
