// FlowBinding: what ends a flow of several calls (the session's and the
// workspace's ends, counted from when they start), what does not, and who
// is told.

#include "app/session/auth_service.h"
#include "app/session/flow_binding.h"
#include "app/session/workspace_session_service.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"

#include "support/coro.h"
#include "support/message_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using morlan::test::runSync;

namespace {

User flowUser(const char *id)
{
    User u;
    u.id = QString::fromLatin1(id);
    u.name = QStringLiteral("Someone");
    return u;
}

class FlowBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
        AppTooltipNotifier::instance().setSink(&log);
        signInToNorth();
    }
    // Ann signed in anew, in North, with no collaborators left over.
    void signInToNorth()
    {
        ws.setBackend({});
        auth.setEndSessionAction({});
        auth.clearSession();
        auth.applyUser(flowUser("ann"));
        ws.setWorkspaceId(QStringLiteral("w-north"));
        ws.setConnected(QStringLiteral("North"));
    }
    void TearDown() override
    {
        ws.setBackend({});
        auth.setEndSessionAction({});
        auth.clearSession();
        AppTooltipNotifier::instance().clearSink(&log);
        Translator::reset();
        AppAssets::setBaseDir({});
    }

    AuthService &auth = AuthService::instance();
    WorkspaceSessionService &ws = WorkspaceSessionService::instance();
    morlan::test::MessageLog log;
};

} // namespace

// Each way out of the session or the workspace ends a flow bound to them,
// from its start: a call sent while the sign-out or the leave is still
// being asked of the service already belongs to no flow. What changes
// within them leaves it running.
TEST_F(FlowBindingTest, EachEndOfTheSessionOrTheWorkspaceEndsItAndNothingElseDoes)
{
    using End = FlowBinding::End;
    struct Case {
        const char *name;
        std::function<void(const FlowBinding &)> act;
        End ended;
    };
    // What a flow saw while the service was asked to end the session or
    // the workspace.
    std::optional<End> whileAsked;
    const std::vector<Case> cases{
        {"own sign-out",
         [&](const FlowBinding &b) {
             auth.setEndSessionAction([&whileAsked, b]() -> QCoro::Task<void> {
                 whileAsked = b.ended();
                 co_return;
             });
             runSync(auth.logout());
         },
         End::sessionEnded},
        {"expiry", [&](const FlowBinding &) { runSync(auth.handleSessionExpired(true)); }, End::sessionEnded},
        {"workspace left",
         [&](const FlowBinding &b) {
             WorkspaceSessionService::Backend backend;
             backend.disconnect = [&whileAsked, b]() -> QCoro::Task<void> {
                 whileAsked = b.ended();
                 co_return;
             };
             ws.setBackend(backend);
             runSync(ws.disconnect());
         },
         End::workspaceLeft},
        {"another workspace being connected", [&](const FlowBinding &) { ws.beginReplace(); }, End::workspaceLeft},
        {"another workspace connected",
         [&](const FlowBinding &) {
             ws.setWorkspaceId(QStringLiteral("w-south"));
             ws.setConnected(QStringLiteral("South"));
         },
         End::workspaceLeft},
        {"the user's name and avatar changed",
         [&](const FlowBinding &) {
             auth.updateCurrentUserName(auth.sessionGeneration(), QStringLiteral("Ann B."));
             auth.updateCurrentUserAvatarBytes(auth.sessionGeneration(), QByteArray("png"));
         },
         End::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signInToNorth();
        whileAsked.reset();
        const FlowBinding binding = FlowBinding::current();
        ASSERT_TRUE(binding.holds());
        EXPECT_EQ(binding.workspaceName(), QStringLiteral("North"));
        c.act(binding);
        EXPECT_EQ(binding.ended(), c.ended);
        if (whileAsked) {
            EXPECT_EQ(*whileAsked, c.ended);
        }
        // The same user signed in again, or the same workspace connected
        // again: still ended.
        if (c.ended == End::sessionEnded) {
            auth.applyUser(flowUser("ann"));
        } else if (c.ended == End::workspaceLeft) {
            ws.setWorkspaceId(QStringLiteral("w-north"));
            ws.setConnected(QStringLiteral("North"));
        }
        EXPECT_EQ(binding.ended(), c.ended);
    }
}

// A flow outside any workspace (the directory's) is bound to the session
// only.
TEST_F(FlowBindingTest, AFlowOutsideAWorkspaceIsBoundToTheSessionOnly)
{
    ws.clear();
    const FlowBinding binding = FlowBinding::current();
    EXPECT_FALSE(binding.boundToWorkspace());
    ws.setWorkspaceId(QStringLiteral("w-north"));
    ws.setConnected(QStringLiteral("North"));
    ws.beginReplace();
    EXPECT_TRUE(binding.holds());
    runSync(auth.handleSessionExpired(true));
    EXPECT_EQ(binding.ended(), FlowBinding::End::sessionEnded);
}

// The stop is told with the workspace the flow started in, kept until
// closed, to the user who started it while that sign-in holds, whatever
// workspace they stand in now (its text names the workspace, once); once
// the sign-in has ended nobody is told, the same user signed in again
// neither; nothing while the flow still holds.
TEST_F(FlowBindingTest, TheStopIsToldWithItsWorkspaceWhileItsSignInHolds)
{
    const QString left = QStringLiteral("ws_operation_not_sent_left_workspace");
    const QString ended = QStringLiteral("ws_operation_not_sent_session_ended");
    FlowBinding binding = FlowBinding::current();
    binding.reportStop(left, ended);
    EXPECT_TRUE(log.messages.isEmpty());

    ws.setWorkspaceId(QStringLiteral("w-south"));
    ws.setConnected(QStringLiteral("South"));
    binding.reportStop(left, ended, {}, [] { return Translator::translate(QStringLiteral("files_refused_empty")); });
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages.first().text,
              QStringLiteral("The operation was not sent: the workspace “North” was left before it went out.\n"
                             "the file is empty"));
    EXPECT_EQ(log.messages.first().key, left);
    EXPECT_EQ(log.messages.first().status, AppMessageStatus::error);
    EXPECT_TRUE(log.messages.first().keptUntilClosed);
    // Shown while the language changes, it is made again in the new one,
    // its details too.
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru")))));
    EXPECT_EQ(log.messages.first().textIn(QStringLiteral("ru")),
              QStringLiteral("Операция не отправлена: до её отправки был выполнен выход из рабочего пространства "
                             "«North».\nфайл пустой"));
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));

    const struct {
        const char *name;
        std::optional<const char *> signedInAs;
    } cases[] = {{"signed out", std::nullopt}, {"the same user again", "ann"}, {"another user", "bob"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        signInToNorth();
        binding = FlowBinding::current();
        log.messages.clear();
        runSync(auth.logout());
        if (c.signedInAs) {
            auth.applyUser(flowUser(*c.signedInAs));
        }
        binding.reportStop(left, ended);
        EXPECT_TRUE(log.messages.isEmpty()) << log.all().toStdString();
    }
}
