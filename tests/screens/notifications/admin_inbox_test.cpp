// The administrative inbox against the test service: pages of several
// users merged, the purge of the selected items, rows without a recipient,
// and the delivery report of a broadcast with the recipient's devices.

#include "broadcast_fixture.h"

#include "screens/notifications/admin_inbox_delivery_dialog.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/admin_inbox_list_screen.h"
#include "screens/notifications/broadcast_select_field.h"
#include "screens/notifications/status_chip_cell.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/frame/notifications_inbox_panel.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_params.h"
#include "support/shown_as_written.h"
#include "support/wait.h"

#include <QLabel>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Builds the least a merge looks at: id, recipient and time. Without secs the time stays unset,
// which is how the merge test gets a row that has no place by date.
AppNotification item(const QString &id, const QString &user, std::optional<qint64> secs) {
    AppNotification n;
    n.id = id;
    n.recipientUserId = user;
    if (secs)
        n.createdAt = QDateTime::fromSecsSinceEpoch(*secs, Qt::UTC);
    return n;
}

// Gives the rows' keys, "id|user", in list order, so that one comparison checks both which rows
// were kept and how they were sorted.
QStringList keys(const QList<AppNotification> &items) {
    QStringList out;
    for (const auto &n : items)
        out << n.recipientRowKey();
    return out;
}

// Adds to the broadcast fixture the two users as the filter's picker would give them. The host
// widget is a member, so it outlives the dialogs that the tests create on the stack with it as
// parent.
class AdminInboxTest : public BroadcastFixture {
protected:
    BroadcastPickedUser ann() const {
        return {QString::fromStdString(userId), QStringLiteral("ann@example.test"), QStringLiteral("Ann")};
    }
    BroadcastPickedUser bob() const { return {bobId, QStringLiteral("bob@example.test"), QStringLiteral("Bob")}; }
    QWidget host;
};

} // namespace

// Five rows go in and four come out, because n1 for Ann is on both pages; n1 for Bob stays, as the
// recipient is part of the key. By time that gives 300, 200, 100 and last the row with no time.
TEST(AdminInboxMerge, DedupsByRowKeyNewestFirstAndSumsTotals) {
    PaginatedNotifications a;
    a.items = {item(QStringLiteral("n1"), QStringLiteral("ann"), 100), item(QStringLiteral("n2"), QStringLiteral("ann"), 300),
               item(QStringLiteral("n3"), QStringLiteral("ann"), std::nullopt)};
    a.total = 3;
    a.totalPages = 1;
    PaginatedNotifications b;
    b.items = {item(QStringLiteral("n1"), QStringLiteral("ann"), 100), item(QStringLiteral("n1"), QStringLiteral("bob"), 200)};
    b.total = 25;
    b.totalPages = 2;
    const PaginatedNotifications merged = mergeAdminInboxPages({a, b}, 1);
    EXPECT_EQ(keys(merged.items), (QStringList{QStringLiteral("n2|ann"), QStringLiteral("n1|bob"),
                                               QStringLiteral("n1|ann"), QStringLiteral("n3|ann")}));
    // The totals are added as reported, 3 + 25 = 28, with nothing taken off for the repeated row.
    // The page count is the larger of 1 and 2, not their sum, since the users' pages are read side
    // by side.
    EXPECT_EQ(merged.total, 28);
    EXPECT_EQ(merged.totalPages, 2);
    EXPECT_EQ(merged.page, 1);
    // With nothing to merge there is still one page, not zero.
    EXPECT_EQ(mergeAdminInboxPages({}, 1).totalPages, 1);
}

// Follows one list through loading, filtering, searching, selecting and purging. The steps build
// on each other: the broadcast gives Ann and Bob a row each and the reply gives Ann a second, so
// the counts below go from 3 rows to 1.
TEST_F(AdminInboxTest, UsersFilterMergesTheirPagesAndPurgeRemovesOnlyPairs) {
    CreateBroadcastInput input;
    input.title = en(QStringLiteral("To both"));
    input.body = en(QStringLiteral("Body"));
    input.target = QStringLiteral("ids");
    input.userIds = {QString::fromStdString(userId), bobId};
    runSync(cases->createBroadcast(input));
    deliver("Reply for Ann");

    AdminInboxListController list(cases);
    list.onInit();
    // onInit only starts the load, so the test has to wait for it. The later filter changes are
    // awaited through runSync and need no such wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isLoading(); }, kWaitMs));
    const int everyone = list.total;
    EXPECT_EQ(list.items().size(), everyone);
    // At least three: the two copies of the broadcast and Ann's reply.
    EXPECT_GE(everyone, 3);

    runSync(list.setFilterUsers({bob()}));
    EXPECT_EQ(list.items().size(), 1);
    runSync(list.setFilterUsers({ann(), bob(), {QStringLiteral(" "), {}, {}}, ann()}));
    EXPECT_EQ(list.filterUsers.size(), 2); // blank and repeated ids dropped
    // Two rows of Ann's and one of Bob's. Ann was passed twice, but her rows are not doubled.
    EXPECT_EQ(list.items().size(), 3);
    EXPECT_EQ(list.total, 3);
    // The broadcast reached both: two rows for one notification.
    QSet<QString> ids;
    for (const auto &n : list.items())
        ids.insert(n.id);
    // Three rows carry only two ids, which is why rows are told apart by id and recipient
    // together.
    EXPECT_EQ(ids.size(), 2);

    // A local search narrows rows without a request; selecting what it shows.
    list.setSearchQuery(QStringLiteral("both"));
    ASSERT_EQ(list.filteredItems().size(), 2);
    // Selects the two copies of "To both" and leaves the reply out. The selection is held apart
    // from the search, so it is still there once the search text is cleared, and the purge works
    // from it.
    list.selectAllFiltered();
    list.setSearchQuery({});
    EXPECT_EQ(list.selectedPairs().size(), 2);
    ASSERT_TRUE(list.canPurgeSelected());
    runSync(list.purgeSelected());
    // Two rows are purged but one message is shown for the whole batch.
    EXPECT_EQ(log.keys(), QStringList{QStringLiteral("notifications.inbox_purged")});
    EXPECT_EQ(list.selectedCount(), 0);
    EXPECT_EQ(list.items().size(), 1);
    EXPECT_EQ(list.items().first().title, QStringLiteral("Reply for Ann"));

    // A row without a recipient can be checked but is never purged.
    AppNotification orphan = list.items().first();
    orphan.id = QStringLiteral("orphan");
    orphan.recipientUserId.clear();
    // The row is looked up by its old key. The orphan's own key differs, since both its id and its
    // recipient changed, so the selection below has to use the new one.
    list.replaceRow(list.items().first().recipientRowKey(), orphan);
    list.setSelected(orphan.recipientRowKey(), true);
    EXPECT_EQ(list.selectedCount(), 1);
    // One row is checked, yet it gives no pair of id and recipient, and without a pair there is
    // nothing to purge.
    EXPECT_FALSE(list.canPurgeSelected());
}

TEST_F(AdminInboxTest, DeliveryReportShowsTheRecipientsDevices) {
    // This device is the single row the report must show further down, with the platform "windows"
    // written as "Windows" and the version as registered.
    runSync(cases->registerPushDevice(QStringLiteral("endpoint-1"), QStringLiteral("ru"), QStringLiteral("windows"),
                                      QStringLiteral("1.6.0")));
    CreateBroadcastInput input;
    input.title = en(QStringLiteral("Release"));
    input.body = en(QStringLiteral("Body"));
    input.target = QStringLiteral("ids");
    input.userIds = {QString::fromStdString(userId)};
    runSync(cases->createBroadcast(input));
    AdminInboxListController list(cases);
    runSync(list.setFilterUsers({ann()}));
    ASSERT_EQ(list.items().size(), 1);
    const AppNotification broadcast = list.items().first();
    // What follows depends on this: a broadcast makes the dialog load a report and offer to open
    // it, while the plain notification at the end does neither.
    ASSERT_TRUE(broadcast.isAdminBroadcast());

    int views = 0;
    auto onView = [&views]() -> QCoro::Task<void> {
        ++views;
        co_return;
    };
    AdminInboxDeliveryDialog report(&host, broadcast, onView, cases);
    // Both conditions are needed: loading also ends when no recipient was found, and the lines
    // below read through recipient().
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report.isLoading() && report.recipient(); }, kWaitMs));
    EXPECT_EQ(report.recipientLabel(), QStringLiteral("ann@example.test"));
    ASSERT_EQ(report.recipient()->devices.size(), 1);
    const GenericTableRow row = report.devicesTable()->params().rows.first();
    EXPECT_EQ(row.cell(QStringLiteral("platform")).toString(), QStringLiteral("Windows"));
    EXPECT_EQ(row.cell(QStringLiteral("version")).toString(), QStringLiteral("1.6.0"));
    // Only checked for having some text, so the wording of the column can change without touching
    // this test.
    EXPECT_EQ(row.cell(QStringLiteral("eligible")).toString().isEmpty(), false);
    EXPECT_EQ(report.chipTexts().first(), Translator::translate(QStringLiteral("notifications_status_unread")));
    EXPECT_TRUE(report.canView());
    runSync(report.view());
    EXPECT_EQ(views, 1);

    // Not a broadcast and not an issue: nothing is asked, nothing to open.
    AppNotification other;
    other.id = QStringLiteral("x");
    other.type = QStringLiteral("system");
    other.recipientUserId = QString::fromStdString(userId);
    other.readAt = QDateTime::currentDateTimeUtc();
    AdminInboxDeliveryDialog plain(&host, other, onView, cases);
    // Checked at once, without waiting, because no request should have been started.
    EXPECT_FALSE(plain.isLoading());
    EXPECT_FALSE(plain.canView());
    EXPECT_EQ(plain.chipTexts(), QStringList{Translator::translate(QStringLiteral("notifications_status_read"))});
    EXPECT_TRUE(plain.devicesTable()->params().rows.isEmpty());
    // No e-mail is known for this notification, so the label falls back to the user's id.
    EXPECT_EQ(plain.recipientLabel(), QString::fromStdString(userId));
}

// What the service or another user wrote is shown as written wherever a
// notification's parts stand: a tile's title and body, a status chip (and a
// workspace's, made alike), a chosen option and the recipient of a delivery
// report.
TEST_F(AdminInboxTest, MarkupInNotificationDataIsShownAsWritten) {
    using morlan::test::markupData;
    AppNotification marked;
    marked.id = QStringLiteral("m");
    marked.type = QStringLiteral("system");
    marked.title = markupData();
    marked.body = markupData();
    marked.recipientEmail = markupData();
    marked.recipientUserId = QString::fromStdString(userId);

    NotificationTile tile(marked);
    // Made without a parent, so the test has to delete it itself at the end.
    auto *chip = statusChipCell(markupData(), Qt::red, 40, 600, nullptr);
    std::unique_ptr<QWidget> workspaceStatus(workspaceChip(markupData(), Qt::gray));
    BroadcastSelectField select(QStringLiteral("admin_broadcast_users"), {QStringLiteral("one")},
                                [](const QString &) { return markupData(); }, [](const QString &) {});
    // The field shows an option's label only for a chosen value, so one is set; the label function
    // answers with markup whatever it is asked.
    select.setValue(QStringLiteral("one"));
    auto onView = []() -> QCoro::Task<void> { co_return; };
    AdminInboxDeliveryDialog report(&host, marked, onView, cases);
    const QList<std::pair<const char *, QLabel *>> labels = {
        {"tile title", tile.findChild<QLabel *>(QStringLiteral("tileTitle"))},
        {"tile body", tile.findChild<QLabel *>(QStringLiteral("tileBody"))},
        {"status chip", chip->findChild<QLabel *>()},
        {"workspace status chip", qobject_cast<QLabel *>(workspaceStatus.get())},
        {"chosen option", select.findChild<QLabel *>()},
        {"recipient", report.findChild<QLabel *>(QStringLiteral("recipient"))},
    };
    for (const auto &[where, label] : labels) {
        ASSERT_NE(label, nullptr) << where;
        // The text alone proves little, as a label returns the same text when it renders it as
        // markup. The next check is the one that looks at how it is displayed.
        EXPECT_TRUE(label->text().contains(QStringLiteral("<b>Bob</b>"))) << where;
        EXPECT_TRUE(morlan::test::shownAsWritten(label)) << where;
    }
    delete chip;
}

// In a narrow window the count keeps its one line and the row's buttons
// wrap inside the page (the count was squeezed to a letter a line).
TEST_F(AdminInboxTest, ANarrowPageWrapsItsSelectionRow) {
    AdminInboxListScreen screen(cases);
    screen.resize(540, 700);
    screen.show();
    MyText *count = screen.selectionText();
    // Loaded and laid out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !screen.controller()->anyBusy() && count->width() >= count->sizeHint().width(); }, kWaitMs))
        << count->width() << " < " << count->sizeHint().width();
    // Less than twice the font's pixel size means a single line: with a 14 pixel font the limit is
    // 28, which two lines would not fit under.
    EXPECT_LT(count->height(), 2 * count->style().font.pixelSize()) << count->height();
    // Maps each button's last pixel column into the screen. At a width of 540 the columns run from
    // 0 to 539, so 539 is the furthest a button may reach.
    for (QWidget *b : {static_cast<QWidget *>(screen.purgeButton()), static_cast<QWidget *>(screen.userFilterButton())})
        EXPECT_LE(b->mapTo(&screen, QPoint(b->width() - 1, 0)).x(), screen.width() - 1) << b->objectName().toStdString();
}
