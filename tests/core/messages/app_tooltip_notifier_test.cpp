#include "core/logs/network_debug_log_store.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_tooltip_notifier.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct RecordingSink : AppMessageSink {
    void showAppMessage(const QString &title, const ResolvedAppMessage &message) override {
        shown.append({title, message});
    }
    QList<std::pair<QString, ResolvedAppMessage>> shown;
};

class AppTooltipNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppMessageCatalog::instance().clear();
        notifier.setSink(&sink);
        NetworkDebugLogStore::instance().setWriter([this](const QString &e) { entries << e; });
    }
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

} // namespace
