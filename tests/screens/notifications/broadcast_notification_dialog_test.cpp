// The broadcast notification dialog: shown at once when it has texts,
// looked up in the preview and then at the service when it has none, a
// progress ring while the lookup runs, "not found" when nothing comes, and
// a late answer after closing changes nothing.

#include "../../app/notifications/inbox_fixture.h"

#include "screens/notifications/broadcast_notification_dialog.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/markdown/broadcast_markdown_body.h"
#include "support/wait.h"

#include <QCoroSignal>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

class BroadcastDialogTest : public InboxFixture {
protected:
    QString deliverBroadcast(const std::string &title, const std::string &body) {
        return QString::fromStdString(service.state().with<testservice::NotificationsState>(
            [&](testservice::NotificationsState &s) {
                return s.deliver("admin_broadcast", "all", "notification_broadcast", "b1", "", "", {{"en", title}},
                                 {{"en", body}}, {{userId, "ann@example.test"}});
            }));
    }

    int unreadAtService() { return int(runSync(cases->unreadCount())); }

    // A finder that counts its calls and answers from the service, or
    // waits until released; `answered` counts the answers given.
    BroadcastNotificationDialog::Finder finder() {
        return [this](QString id) -> QCoro::Task<std::optional<AppNotification>> {
            ++lookups;
            if (holdLookup)
                co_await qCoro(&gate, &QTimer::timeout);
            std::optional<AppNotification> found = co_await cases->findById(id);
            ++answered;
            co_return found;
        };
    }

    int lookups = 0;
    int answered = 0;
    bool holdLookup = false;
    QTimer gate; // released by starting it
    QWidget host;
};

AppNotification idOnly(const QString &id) {
    AppNotification n;
    n.id = id;
    return n;
}

} // namespace

TEST_F(BroadcastDialogTest, TextsGivenShowAtOnceAndMarkRead) {
    const QString id = deliverBroadcast("Planned works", "Tonight **22:00**");
    AppNotification given = idOnly(id);
    given.title = QStringLiteral("Planned works");
    given.body = QStringLiteral("Tonight **22:00**");
    given.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 30));
    auto *dialog = new BroadcastNotificationDialog(&host, given, finder());
    dialog->show();
    EXPECT_FALSE(dialog->isLoading());
    ASSERT_TRUE(dialog->resolved());
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(dialog->titleText()->text(), QStringLiteral("Planned works"));
    EXPECT_EQ(dialog->markdownBody()->markdownText(), QStringLiteral("Tonight **22:00**"));
    EXPECT_EQ(dialog->findChild<MyText *>(QStringLiteral("broadcastDate"))->text(), QStringLiteral("01.12.2026 09:30"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return unreadAtService() == 0; }, kWaitMs));
    delete dialog;
    waitIdle();
}

// Without texts: the preview first (no request), then the service.
TEST_F(BroadcastDialogTest, TextlessIsLookedUpInThePreviewThenAtTheService) {
    const QString inPreview = deliverBroadcast("From the preview", "Body one");
    refreshAndWait();
    auto *first = new BroadcastNotificationDialog(&host, idOnly(inPreview), finder());
    first->show();
    ASSERT_TRUE(first->resolved());
    EXPECT_EQ(first->resolved()->title, QStringLiteral("From the preview"));
    EXPECT_EQ(lookups, 0);
    delete first;

    const QString atService = deliverBroadcast("From the service", "Body two");
    holdLookup = true;
    auto *second = new BroadcastNotificationDialog(&host, idOnly(atService), finder());
    second->show();
    EXPECT_TRUE(second->isLoading());
    EXPECT_EQ(second->findChild<QStackedWidget *>()->currentIndex(), 0); // the progress ring
    gate.setSingleShot(true);
    gate.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second->isLoading(); }, kWaitMs));
    ASSERT_TRUE(second->resolved());
    EXPECT_EQ(second->titleText()->text(), QStringLiteral("From the service"));
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unreadAtService() == 0; }, kWaitMs)) << unreadAtService();
    delete second;
    waitIdle();
}

TEST_F(BroadcastDialogTest, NothingFoundSaysSo) {
    const struct {
        const char *id;
        int lookups;
    } cases_[] = {
        {"", 0},           // no id: no lookup
        {" unknown ", 1},  // not in the user's inbox
    };
    // A look-up that fails is no "not found": the failed-load table.
    for (const auto &c : cases_) {
        lookups = 0;
        auto *dialog = new BroadcastNotificationDialog(&host, idOnly(QString::fromUtf8(c.id)), finder());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isLoading(); }, kWaitMs)) << c.id;
        EXPECT_TRUE(dialog->isMissing()) << c.id;
        EXPECT_FALSE(dialog->resolved()) << c.id;
        EXPECT_EQ(lookups, c.lookups) << c.id;
        EXPECT_EQ(dialog->findChild<QStackedWidget *>()->currentIndex(), 1) << c.id;
        EXPECT_EQ(dialog->titleText()->text(), kitTranslate(QStringLiteral("notifications_title"))) << c.id;
        delete dialog;
    }
}

TEST_F(BroadcastDialogTest, LateAnswerAfterClosingChangesNothing) {
    const QString id = deliverBroadcast("Late", "Body");
    holdLookup = true;
    QPointer<BroadcastNotificationDialog> dialog = new BroadcastNotificationDialog(&host, idOnly(id), finder());
    dialog->show();
    ASSERT_TRUE(dialog->isLoading());
    delete dialog.data();
    gate.setSingleShot(true);
    gate.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 1; }, kWaitMs));
    QTest::qWait(300); // shows that the answer, given to a closed dialog, marks nothing read
    EXPECT_EQ(unreadAtService(), 1);
    waitIdle();
}
