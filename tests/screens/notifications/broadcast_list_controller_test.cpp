// The broadcast list against the test service: a broadcast from a template
// to two picked users on one platform, the status filter, cancel and delete
// acting only on the rows the user sees, and the purge of one recipient.

#include "broadcast_fixture.h"

#include "app/forms/form_text_controller.h"
#include "screens/notifications/broadcast_create_dialog.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/notifications/broadcast_select_field.h"
#include "support/wait.h"

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {
class BroadcastListTest : public BroadcastFixture {};
} // namespace

// Each audience goes the whole way: dialog fields, the dialog's save, the list controller, then
// the rows in the service.
TEST_F(BroadcastListTest, EveryAudienceReachesTheUsersItNames) {
    // Ann (signed in) holds the admin role, Bob none; Rita is root, Uma a user.
    const QString ann = QString::fromStdString(userId);
    // The fourth argument is a role mask: 1LL << 1 is 2 for Rita and 1LL << 3 is 8 for Uma. Bob
    // was added without one, yet the "users" case expects him next to Uma.
    const auto [rita, uma] = service.state().with<testservice::UserAccounts>([](testservice::UserAccounts &a) {
        return std::pair(QString::fromStdString(a.add("rita@example.test", "Rita", "password3", 1LL << 1)),
                         QString::fromStdString(a.add("uma@example.test", "Uma", "password4", 1LL << 3)));
    });
    const QStringList everyone{ann, bobId, rita, uma};
    // One row per audience: the target chosen, the users picked by hand (filled for "ids" alone)
    // and the users who must gain a row.
    struct Case {
        const char *target;
        QStringList picked;
        QStringList reached;
    };
    const QList<Case> audiences = {
        {"all", {}, everyone},
        {"users", {}, {bobId, uma}},
        {"admins", {}, {ann}},
        {"roots", {}, {rita}},
        {"ids", {bobId, rita}, {bobId, rita}},
    };
    BroadcastListController list(cases, [this] { return root; });
    QWidget host;
    for (const Case &c : audiences) {
        SCOPED_TRACE(c.target);
        // Rows pile up over the cases, so the check uses the growth and not the total. Bob is
        // reached by "all", "users" and "ids" and ends with three rows, but each of those cases
        // must add exactly one.
        QMap<QString, int> before;
        for (const QString &id : everyone)
            before[id] = inboxRowsOf(id);
        // Without clearing, the exact comparison of keys below would fail from the second case on.
        log.messages.clear();
        // The template loader is a stub that returns an empty template, since no template is
        // chosen here. The create callback hands the input to the real list controller, so its
        // message and its result decide how the dialog ends.
        auto *dialog = new BroadcastCreateDialog(
            &host, {}, [](QString) -> QCoro::Task<BroadcastTemplate> { co_return BroadcastTemplate{}; },
            [&list](CreateBroadcastInput input) -> QCoro::Task<bool> { co_return co_await list.createBroadcast(input); },
            std::nullopt, true);
        ASSERT_TRUE(dialog->targetField()->items().contains(QString::fromLatin1(c.target)));
        dialog->titleEn()->setText(QStringLiteral("Maintenance"));
        dialog->bodyEn()->setText(QStringLiteral("Sunday"));
        dialog->targetField()->choose(QString::fromLatin1(c.target));
        QList<BroadcastPickedUser> picked;
        for (const QString &id : c.picked)
            picked.append(BroadcastPickedUser{id, id + QStringLiteral("@example.test"), QString()});
        // Set for the named audiences too, with an empty list.
        dialog->setPickedUsers(picked);
        // Runs the save to its end, so the callback's reference to the list and the dialog itself
        // are still valid while the coroutine works.
        runSync(dialog->save());
        EXPECT_EQ(log.keys(), QStringList{QStringLiteral("notifications.broadcast_created")});
        EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
        // Users outside the audience are checked as well: their growth must be 0, which catches a
        // broadcast that reaches too many.
        for (const QString &id : everyone)
            EXPECT_EQ(inboxRowsOf(id) - before[id], c.reached.contains(id) ? 1 : 0) << id.toStdString();
        // Removes the dialog from the host before the next case builds its own.
        delete dialog;
    }
}

TEST_F(BroadcastListTest, FromATemplateToTwoPickedUsersThenOneRecipientPurged) {
    BroadcastTemplateInput tplInput;
    tplInput.name = QStringLiteral("Maintenance");
    tplInput.title = en(QStringLiteral("Maintenance"));
    tplInput.body = en(QStringLiteral("Sunday **02:00**"));
    tplInput.bodyFormat = QStringLiteral("markdown");
    tplInput.target = QStringLiteral("all");
    const BroadcastTemplate tpl = runSync(cases->createBroadcastTemplate(tplInput));

    BroadcastListController list(cases, [this] { return root; });
    list.onInit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isLoading(); }, kWaitMs));
    // With nothing stored yet, the filter starts at "pending" alone; the end of the cancel and
    // delete test relies on this default to prove its point.
    EXPECT_EQ(list.statuses, QSet<QString>{QStringLiteral("pending")});

    // No sendAt is set, so the broadcast goes out at once, unlike those made by scheduled().
    CreateBroadcastInput input;
    input.templateId = tpl.id;
    input.title = tpl.title;
    input.body = tpl.body;
    input.bodyFormat = QStringLiteral("markdown");
    input.target = QStringLiteral("ids");
    input.userIds = {QString::fromStdString(userId), bobId};
    input.platforms = {QStringLiteral("windows")};
    ASSERT_TRUE(runSync(list.createBroadcast(input)));
    EXPECT_EQ(log.keys(), QStringList{QStringLiteral("notifications.broadcast_created")});
    EXPECT_TRUE(list.items().isEmpty()); // sent at once: not under "pending"

    // Adds "sent" to "pending" rather than replacing it. With two statuses chosen, apiStatus() is
    // expected to hold no value.
    runSync(list.toggleStatus(QStringLiteral("sent")));
    ASSERT_EQ(list.items().size(), 1);
    EXPECT_EQ(list.apiStatus(), std::nullopt);
    const NotificationBroadcast sent = list.items().first();
    EXPECT_TRUE(sent.isSent());
    EXPECT_EQ(sent.recipientCount, 2);
    EXPECT_EQ(sent.platforms, QStringList{QStringLiteral("windows")});
    EXPECT_EQ(inboxRowsOf(bobId), 1);
    EXPECT_EQ(runSync(cases->unreadCount()), 1); // delivered to Ann too

    // The report lists both; purging Bob (and someone who never got it)
    // succeeds: "not a recipient" is no failure.
    EXPECT_EQ(runSync(cases->listBroadcastRecipients(sent.id, 20, 1, std::nullopt)).total, 2);
    // Drops the "created" message so that the purge must account for the only key left.
    log.messages.clear();
    ASSERT_TRUE(runSync(list.purgeRecipients(sent.id, {bobId, QStringLiteral("nobody")})));
    EXPECT_EQ(inboxRowsOf(bobId), 0);
    EXPECT_EQ(inboxRowsOf(QString::fromStdString(userId)), 1);
    EXPECT_EQ(log.keys(), QStringList{QStringLiteral("issues.inbox_purged")});

    // Not root: no purge.
    root = false;
    // The refusal is checked twice: by the result and by Ann's row, which must still be there.
    EXPECT_FALSE(runSync(list.purgeRecipients(sent.id, {QString::fromStdString(userId)})));
    EXPECT_EQ(inboxRowsOf(QString::fromStdString(userId)), 1);
}

TEST_F(BroadcastListTest, CancelAndDeleteActOnlyOnTheRowsShown) {
    scheduled(QStringLiteral("Alpha"));
    scheduled(QStringLiteral("Beta"));
    scheduled(QStringLiteral("Gamma"));
    BroadcastListController list(cases, [this] { return root; });
    runSync(list.loadFirst());
    ASSERT_EQ(list.items().size(), 3);

    // Selects all three rows first, so the search has something to take out of the selection: 3
    // selected becomes 1.
    list.selectAllFiltered();
    list.setSearchQuery(QStringLiteral("alpha"));
    // The rows the search hides leave the selection: the count is what the
    // actions take.
    EXPECT_EQ(list.selectedCount(), 1);
    EXPECT_EQ(list.visibleSelectedIds(true).size(), 1);
    runSync(list.cancelSelected());
    EXPECT_EQ(log.keys(), QStringList{QStringLiteral("notifications.broadcast_canceled")});
    EXPECT_EQ(list.selectedCount(), 0);
    // The revision stands at 1 here, although the selection has been filled, narrowed by the
    // search and emptied by the cancel.
    EXPECT_EQ(list.selectionRevision, 1);
    // Lifting the search shows that the two hidden broadcasts were not canceled along with Alpha.
    list.setSearchQuery({});
    QStringList pending = titles(list.filteredItems());
    // Sorted because the check is about which titles remain, not about their order.
    pending.sort();
    EXPECT_EQ(pending, (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    // Asks the service itself, so a change made only in the controller's list would not pass.
    EXPECT_EQ(runSync(cases->listBroadcasts(1, QStringLiteral("canceled"))).total, 1);

    // All statuses, everything selected, the search narrowed to "beta":
    // delete removes Beta only.
    runSync(list.toggleStatus(QStringLiteral("sent")));
    // Brings the canceled Alpha back into view, which makes three rows again.
    runSync(list.toggleStatus(QStringLiteral("canceled")));
    ASSERT_EQ(list.filteredItems().size(), 3);
    list.selectAllFiltered();
    list.setSearchQuery(QStringLiteral("beta"));
    // The selection stays the same while the right is taken away and given back, so the two checks
    // differ by the root flag alone.
    root = false;
    EXPECT_FALSE(list.canDeleteSelected());
    root = true;
    ASSERT_TRUE(list.canDeleteSelected());
    runSync(list.deleteSelected());
    // Counted over all statuses: three were created and one deleted, which leaves 2. The canceled
    // Alpha still counts.
    EXPECT_EQ(runSync(cases->listBroadcasts(1, std::nullopt)).total, 2);
    list.setSearchQuery({});
    QStringList left = titles(list.items());
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));

    // No status chosen: nothing is asked and nothing is shown.
    for (const QString &s : BroadcastListController::allStatuses())
        runSync(list.toggleStatus(s));
    EXPECT_TRUE(list.statuses.isEmpty());
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_EQ(list.total, 0);
    // A new controller reads the same preferences. An empty set proves that "none chosen" was
    // stored and is told apart from "nothing stored", which would give "pending".
    BroadcastListController again(cases, [this] { return root; });
    again.onInit();
    EXPECT_TRUE(again.statuses.isEmpty()); // the empty filter was stored
}
