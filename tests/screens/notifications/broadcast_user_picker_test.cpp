// The user picker: picks across searches, when "everyone" is picked, a late
// answer of an older search dropped, one close for two confirmations, and
// the purge pickers against the test service.

#include "broadcast_fixture.h"

#include "screens/notifications/broadcast_list_controller.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "support/wait.h"

#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <qcoro/qcorotimer.h>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// 120 users in pages of 50; a search narrows by the e-mail. The answers to
// the search texts in `held` wait until release() (however slow the machine).
struct FakeUsers {
    QList<BroadcastPickedUser> all;
    QSet<QString> held;
    QTimer holding;
    int calls = 0;
    int answered = 0;
    FakeUsers() {
        for (int i = 0; i < 120; ++i)
            all.append({QStringLiteral("u%1").arg(i), QStringLiteral("user%1@x.test").arg(i), QString()});
        holding.setSingleShot(true);
        holding.start(std::chrono::hours(1));
    }
    void release() { holding.start(0); }
    BroadcastUserPageLoader loader() {
        return [this](int page, int limit, std::optional<QString> search) -> QCoro::Task<BroadcastUserPickerPage> {
            ++calls;
            if (held.contains(search.value_or(QString())))
                co_await holding;
            QList<BroadcastPickedUser> matching;
            for (const auto &u : all) {
                if (!search || u.email.contains(*search))
                    matching.append(u);
            }
            BroadcastUserPickerPage out;
            out.users = matching.mid((page - 1) * limit, limit);
            out.total = matching.size();
            out.totalPages = int((matching.size() + limit - 1) / limit);
            ++answered;
            co_return out;
        };
    }
};

class PickerTest : public BroadcastFixture {
protected:
    void search(BroadcastUserPickerDialog &d, const QString &text) {
        d.searchField()->setText(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isSearchPending() && !d.isLoading(); }, kWaitMs));
    }
    QWidget host;
};

} // namespace

TEST_F(PickerTest, EveryoneOnlyWhenAllUsersArePicked) {
    FakeUsers users;
    BroadcastUserPickerDialog d(&host, {{QStringLiteral("ghost"), QStringLiteral("ghost@x.test"), QString()}}, true,
                                users.loader());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isLoading(); }, kWaitMs));
    EXPECT_EQ(d.visibleUsers().size(), 50);
    EXPECT_EQ(d.total(), 120);
    EXPECT_EQ(d.totalPages(), 3);

    d.toggleAllVisible();
    EXPECT_TRUE(d.allVisibleSelected());
    EXPECT_EQ(d.picked().size(), 51);
    EXPECT_FALSE(d.pickedEveryone()); // 51 of 120

    // A search narrows the rows but keeps the picks and the unsearched totals.
    search(d, QStringLiteral("user11"));
    EXPECT_EQ(d.visibleUsers().size(), 11); // user11, user110..119
    EXPECT_EQ(d.total(), 120);
    d.toggleAllVisible();
    EXPECT_FALSE(d.pickedEveryone()); // never under a search
    EXPECT_EQ(d.picked().size(), 61);
    d.toggleAllVisible(); // twice: the visible ones go, user11 included
    EXPECT_EQ(d.picked().size(), 50);
    EXPECT_EQ(d.picked().first().id, QStringLiteral("ghost"));

    // Pick the rest; with every user picked, everyone counts.
    d.toggle(users.all.at(11), true);
    for (int i = 50; i < 120; ++i)
        d.toggle(users.all.at(i), true);
    search(d, QString());
    EXPECT_TRUE(d.pickedEveryone());
    d.confirm();
    d.confirm(); // Enter twice: one result
    ASSERT_TRUE(d.result());
    EXPECT_TRUE(d.result()->isEmpty()); // everyone: no user filter
}

TEST_F(PickerTest, OnePageAndTheFlagDecideTheResultAndALateAnswerIsDropped) {
    FakeUsers users;
    users.all = users.all.mid(0, 3);
    {
        BroadcastUserPickerDialog d(&host, {}, false, users.loader());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isLoading(); }, kWaitMs));
        d.toggleAllVisible();
        EXPECT_TRUE(d.pickedEveryone());
        d.confirm();
        ASSERT_TRUE(d.result());
        EXPECT_EQ(d.result()->size(), 3); // without the flag: the users themselves
    }
    users.held.insert(QStringLiteral("user1"));
    BroadcastUserPickerDialog d(&host, {}, true, users.loader());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isLoading(); }, kWaitMs));
    d.searchField()->setText(QStringLiteral("user1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isSearchPending() && d.isLoading(); }, kWaitMs)); // slow search running
    d.searchField()->setText(QStringLiteral("user2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isSearchPending() && !d.isLoading(); }, kWaitMs));
    // The slow answer arrives late.
    users.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return users.answered == users.calls; }, kWaitMs));
    ASSERT_EQ(d.visibleUsers().size(), 1);
    EXPECT_EQ(d.visibleUsers().first().id, QStringLiteral("u2"));

    search(d, QStringLiteral("nobody"));
    EXPECT_TRUE(d.visibleUsers().isEmpty());
    EXPECT_EQ(d.emptyText(), Translator::translate(QStringLiteral("no_data")));
}

TEST_F(PickerTest, PurgePickersListRecipientsAndRefuseAnEmptyPick) {
    CreateBroadcastInput input;
    input.title = en(QStringLiteral("Hello"));
    input.body = en(QStringLiteral("Body"));
    input.target = QStringLiteral("ids");
    input.userIds = {QString::fromStdString(userId), bobId};
    const QString id = runSync(cases->createBroadcast(input)).id;

    // The recipients loader of the picker: both recipients, found by search.
    {
    BroadcastUserPickerDialog d(&host, {}, false, broadcastRecipientsLoader(cases, id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isLoading(); }, kWaitMs));
    EXPECT_TRUE(d.isRecipientsPicker());
    EXPECT_EQ(d.visibleUsers().size(), 2);
    search(d, QStringLiteral("bob"));
    ASSERT_EQ(d.visibleUsers().size(), 1);
    EXPECT_EQ(d.visibleUsers().first().id, bobId);

    // A broadcast nobody got: the recipients picker says so.
    input.sendAt = QDateTime::currentDateTime().addDays(1);
    const QString pending = runSync(cases->createBroadcast(input)).id;
    BroadcastUserPickerDialog empty(&host, {}, false, broadcastRecipientsLoader(cases, pending));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !empty.isLoading(); }, kWaitMs));
    EXPECT_EQ(empty.emptyText(), Translator::translate(QStringLiteral("admin_broadcast_no_recipients")));
    }

    // Confirming an empty pick: nothing, with the message; cancelling:
    // nothing, without one.
    for (bool confirm : {true, false}) {
        log.messages.clear();
        std::optional<std::optional<QStringList>> outcome;
        auto task = [&]() -> QCoro::Task<void> { outcome = co_await pickBroadcastPurgeUserIds(&host, id, cases); };
        task();
        BroadcastUserPickerDialog *open = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            open = host.findChild<BroadcastUserPickerDialog *>();
            return open && !open->isLoading();
        }, kWaitMs));
        if (confirm)
            open->confirm();
        else
            open->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
        EXPECT_FALSE(*outcome);
        EXPECT_EQ(log.messages.size(), confirm ? 1 : 0);
        // The closed picker goes before the next one opens.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.findChild<BroadcastUserPickerDialog *>() == nullptr; }, kWaitMs));
    }
}
