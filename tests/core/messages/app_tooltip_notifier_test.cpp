/*
 * Sends messages through the shared notifier and checks both ends: what reaches the attached sink
 * and what is written to the debug log. A message gets a title and a status, is held against the
 * scope of the moment where a reader for it is set, and is then either shown and logged or just
 * logged. The sink keeps the messages it was given, so that a later change of language or sign-in
 * can be checked on them too.
 */
#include "support/coro.h"

#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/logs/network_debug_log_store.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_tooltip_notifier.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Keeps messages in the order they are handed over, so a test can ask one for its text later, in
// another language.
struct RecordingSink : AppMessageSink {
    void showAppMessage(const QString &title, const ResolvedAppMessage &message) override {
        shown.append({title, message});
    }
    // The notifier brings the condition and the sink applies it to what it holds: a message for
    // which it is true goes.
    void dropMessages(const std::function<bool(const ResolvedAppMessage &)> &ended) override {
        shown.removeIf([&ended](const std::pair<QString, ResolvedAppMessage> &m) { return ended(m.second); });
    }
    QList<std::pair<QString, ResolvedAppMessage>> shown;
};

class AppTooltipNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty catalog no event key is known, which PlainTextsAndEvents relies on.
        AppMessageCatalog::instance().clear();
        notifier.setSink(&sink);
        NetworkDebugLogStore::instance().setWriter([this](const QString &e) { entries << e; });
    }
    // The notifier and the log store live on after the fixture, while the sink and the list behind
    // the writer do not, so both are detached here.
    void TearDown() override {
        notifier.clearSink(&sink);
        NetworkDebugLogStore::instance().setWriter({});
    }
    AppTooltipNotifier &notifier = AppTooltipNotifier::instance();
    RecordingSink sink;
    QStringList entries;
};

TEST_F(AppTooltipNotifierTest, ShowsAndLogsAResolvedMessage) {
    notifier.showErrorFromException(ApiException(400, 11001, std::nullopt, "Wait a little"));
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].first, QStringLiteral("Msg Warning")); // the title key, untranslated here
    EXPECT_EQ(sink.shown[0].second,
              (ResolvedAppMessage{AppMessageStatus::warn, "Wait a little", QStringLiteral("server.11001")}));
    ASSERT_EQ(entries.size(), 2); // the resolution, then the snackbar
    EXPECT_TRUE(entries[1].endsWith(QStringLiteral("\nUI snackbar \n[WARN] server.11001: Wait a little\n"
                                                   "UI popup. Server body is in the preceding RES.")))
        << entries[1].toStdString();
}

TEST_F(AppTooltipNotifierTest, PlainTextsAndEvents) {
    notifier.showErrorText(QStringLiteral("Already translated"));
    notifier.showEvent(QStringLiteral("issues.created")); // not in the catalog: nothing
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].first, QStringLiteral("Msg Error"));
    EXPECT_EQ(sink.shown[0].second, (ResolvedAppMessage{AppMessageStatus::error, "Already translated", std::nullopt}));
    // A ready text needs no resolution, so the snackbar entry stands alone, with null for its key;
    // the unknown event logs nothing.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].contains(QStringLiteral("[ERROR] null: Already translated")));
}

TEST_F(AppTooltipNotifierTest, WithoutAHostMessagesAreOnlyLogged) {
    notifier.clearSink(&sink);
    notifier.showResolved({AppMessageStatus::info, "Saved", QStringLiteral("issues.created")});
    EXPECT_TRUE(sink.shown.isEmpty());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].contains(QStringLiteral("[INFO] issues.created: Saved")));
}

// Describes a sign-in and a workspace; an empty id stands for no workspace. The kind matters once
// that workspace is left: an outcome is still shown, a message of a view is not.
AppMessageScope scopeOf(quint64 signIn, const char *workspaceId, const char *workspaceName,
                        AppMessageScope::Kind kind = AppMessageScope::Kind::outcome) {
    AppMessageScope scope;
    scope.kind = kind;
    scope.signIn = signIn;
    scope.workspaceId = QString::fromLatin1(workspaceId);
    scope.workspaceName = QString::fromLatin1(workspaceName);
    return scope;
}

// A message said within the scope of a flow or a view is held against the
// sign-in and the workspace of the moment: shown as it is while both are
// its own, naming its workspace when an outcome reaches its user in
// another one (or in none), and only logged once its sign-in has ended or
// when a view's workspace was left. Its words follow a change of language,
// the name of the workspace stays as given.
TEST_F(AppTooltipNotifierTest, AMessageReachesOnlyItsSignInAndNamesAWorkspaceLeft) {
    using morlan::test::runSync;
    // The translations of the source tree are loaded, as the sentences expected below are the
    // program's own.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
    AppMessageScope now = scopeOf(7, "w-north", "North");
    // Reads now by reference, so assigning to it below changes the moment. The reader is removed
    // at the end of the test, before now goes out of scope.
    notifier.setScopeReader([&now] { return now; });
    const auto view = AppMessageScope::Kind::view;
    const struct {
        const char *name;
        AppMessageScope said;
        AppMessageScope now;
        const char *shown; // none: only logged
    } cases[] = {
        {"its workspace", scopeOf(7, "w-north", "North"), scopeOf(7, "w-north", "North"), "Organization deleted"},
        {"no workspace", scopeOf(7, "", ""), scopeOf(7, "w-south", "South"), "Organization deleted"},
        {"another workspace", scopeOf(7, "w-north", "North"), scopeOf(7, "w-south", "South"),
         "In the workspace “North”: Organization deleted"},
        {"no workspace now", scopeOf(7, "w-north", "North"), scopeOf(7, "", ""), "In the workspace “North”: Organization deleted"},
        {"a view of a workspace left", scopeOf(7, "w-north", "North", view), scopeOf(7, "w-south", "South"), nullptr},
        {"a view of its workspace", scopeOf(7, "w-north", "North", view), scopeOf(7, "w-north", "North"), "Organization deleted"},
        {"its sign-in ended", scopeOf(7, "w-north", "North"), scopeOf(8, "w-north", "North"), nullptr},
        {"a view of a sign-in that ended", scopeOf(7, "", "", view), scopeOf(8, "", ""), nullptr},
    };
    // The guard sets c.said while the reader answers c.now. An outcome said in North under sign-in
    // 7 gains the prefix once the moment is in South; if the moment has sign-in 8, it is not shown
    // even though the workspace is the same.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sink.shown.clear();
        entries.clear();
        now = c.now;
        {
            const AppMessageScopeGuard within(c.said);
            notifier.showKey(AppMessageStatus::info, QStringLiteral("admin_org_deleted"));
        }
        ASSERT_EQ(entries.size(), 1);
        if (c.shown) {
            ASSERT_EQ(sink.shown.size(), 1);
            EXPECT_EQ(sink.shown[0].second.text, QString::fromUtf8(c.shown));
            EXPECT_FALSE(entries[0].contains(QStringLiteral("not shown")));
        } else {
            // A message held back still leaves its one log entry, with its text and the remark
            // that it was not shown.
            EXPECT_TRUE(sink.shown.isEmpty());
            EXPECT_TRUE(entries[0].contains(QStringLiteral("[INFO] admin_org_deleted: Organization deleted (not shown")))
                << entries[0].toStdString();
        }
    }

    now = scopeOf(7, "w-south", "South");
    sink.shown.clear();
    {
        const AppMessageScopeGuard outer(scopeOf(7, "w-north", "North"));
        {
            // The innermost guard counts: its sign-in 6 is not the current 7, so the message is
            // held back. Once it ends, the outer scope applies again.
            const AppMessageScopeGuard inner(scopeOf(6, "", ""));
            notifier.showKey(AppMessageStatus::info, QStringLiteral("admin_org_deleted")); // the inner one's: ended
        }
        notifier.showErrorText(QStringLiteral("Rows 3, 4: bad unit")); // data, named in the words of the moment
    }
    notifier.showKey(AppMessageStatus::info, QStringLiteral("admin_org_deleted")); // no guard: the moment's
    // Of the three messages said, the one within the inner guard is missing.
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].second.text, QStringLiteral("In the workspace “North”: Rows 3, 4: bad unit"));
    EXPECT_EQ(sink.shown[1].second.text, QStringLiteral("Organization deleted"));
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru")))));
    // Asked again in Russian, a message shown earlier gets a Russian prefix, while the workspace
    // name and the row data stay as they were.
    EXPECT_EQ(sink.shown[0].second.textIn(QStringLiteral("ru")),
              QStringLiteral("В рабочем пространстве «North»: Rows 3, 4: bad unit"));

    // Another sign-in: what the host holds of the one before goes, what was
    // said within the new one stays.
    {
        const AppMessageScopeGuard within(scopeOf(8, "", ""));
        now = scopeOf(8, "", "");
        notifier.showKey(AppMessageStatus::info, QStringLiteral("admin_org_deleted"));
    }
    ASSERT_EQ(sink.shown.size(), 3);
    notifier.dropMessagesOfEndedSignIns();
    // Both messages of sign-in 7 go, also the one said without a guard, which had taken on the
    // scope of its moment.
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].second.scope->signIn, 8u);

    // The reader, the language and the asset folder are shared state that TearDown does not reset,
    // so the test does it itself.
    notifier.setScopeReader({});
    Translator::reset();
    AppAssets::setBaseDir({});
}

} // namespace
