// The inbox, broadcasts and templates through NotificationsUseCases over
// "authorizedClient".

#include "../account/repository_fixture.h"

#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"
#include "data/issues/issues_repository_impl.h"
#include "data/notifications/notifications_repository_impl.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/notifications/notifications_use_cases.h"

#include "demo_seed.h"
#include "notifications.pb.h"
#include "notifications_state.h"

using morlan::test::failureOf;
using morlan::test::runSync;
using testservice::UserAccounts;

namespace {

// Exercises notifications from both ends: an administrator sends, reports on and purges them, and
// Bob receives them. Issue use cases run on the same client and token store, because creating an
// issue is what puts a notification into the support inbox. Saving another account's tokens
// switches the caller for both sets of use cases at once, so each step depends on the last signIn
// or signInAs. The recorder shows what was really sent, including normalised fields, skipped
// requests and repeated calls.
constexpr const char *kCreate = "/morlan.NotificationsService/CreateBroadcast";

class NotificationsRepositoryTest : public RepositoryFixture {
protected:
    void SetUp() override {
        RepositoryFixture::SetUp();
        // The language is asked for through a callback, so a test can change uiLanguage after
        // SetUp and later requests follow it. The callback holds the fixture's this pointer, so
        // the use cases must not be kept beyond the fixture.
        notifications = std::make_shared<NotificationsUseCases>(
            std::make_shared<NotificationsRepositoryImpl>(authorized, tokens, [this] { return uiLanguage; }));
        issues = std::make_shared<IssuesUseCases>(std::make_shared<IssuesRepositoryImpl>(authorized, tokens));
        // With Bob the service has two accounts, which is the recipient count a broadcast to all
        // is expected to reach.
        bobId = service.state().with<UserAccounts>(
            [](UserAccounts &a) { return a.add("bob@example.test", "Bob", "password2"); });
    }

    // Replaces the saved session without a sign-in request, so the account changes while the
    // recorded calls stay as they were.
    void signInAs(const std::string &id) {
        runSync(tokens->save(toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), id)))));
    }

    // Stores the template in the service and returns it as read back. The caller must already be
    // signed in as the administrator. Texts are given in English first, then Russian.
    BroadcastTemplate maintenanceTemplate() {
        BroadcastTemplateInput input;
        input.name = QStringLiteral("Maintenance");
        input.title = localeMap(QStringLiteral("Maintenance"), QStringLiteral("Плановые работы"));
        input.body = localeMap(QStringLiteral("Sunday 02:00"), QStringLiteral("Воскресенье 02:00"));
        input.bodyFormat = QStringLiteral("markdown");
        input.target = QStringLiteral("all");
        input.platforms = {QStringLiteral("windows")};
        return runSync(notifications->createBroadcastTemplate(input));
    }

    std::shared_ptr<NotificationsUseCases> notifications;
    std::shared_ptr<IssuesUseCases> issues;
    std::string bobId;
    QString uiLanguage = QStringLiteral("en");
};

} // namespace

TEST_F(NotificationsRepositoryTest, BroadcastFromATemplateIsDeliveredReadAndReported) {
    signIn();
    const BroadcastTemplate tpl = maintenanceTemplate();
    EXPECT_EQ(tpl.localeTitle(QStringLiteral("ru")), QStringLiteral("Плановые работы"));
    EXPECT_EQ(runSync(notifications->listBroadcastTemplates(20, 1)).total, 1);

    // Title, body and target are left unset on purpose of the template: they are taken from it, as
    // the recipient count and the title below show.
    CreateBroadcastInput input;
    input.templateId = tpl.id;
    input.platforms = {QStringLiteral("windows")};
    const NotificationBroadcast sent = runSync(notifications->createBroadcast(input));
    EXPECT_TRUE(sent.isSent());
    // The template's target is all, so both accounts, Ann and Bob, receive it.
    EXPECT_EQ(sent.recipientCount, 2);
    EXPECT_EQ(sent.localeTitle(QStringLiteral("en")), QStringLiteral("Maintenance"));
    // Leaving out the time means sending at once: the field is absent from the request and the
    // broadcast is already sent in the reply.
    EXPECT_FALSE(service.recorder().last(kCreate)->requestAs<morlan::CreateBroadcastRequest>()->has_sendat());

    // Bob reads it in Russian on this client's platform and version.
    signInAs(bobId);
    // The stray space and capitals must be gone by the time the language is sent: " RU" becomes
    // "ru" in both requests checked below.
    uiLanguage = QStringLiteral(" RU");
    runSync(notifications->registerPushDevice(QStringLiteral("endpoint-1"), QString(), QStringLiteral("windows"),
                                              QStringLiteral(" 1.8.0 ")));
    const auto *device = service.recorder()
                             .last("/morlan.NotificationsService/RegisterPushDevice")
                             ->requestAs<morlan::RegisterPushDeviceRequest>();
    EXPECT_EQ(device->language(), "ru");
    // The version is trimmed as well, from " 1.8.0 " to "1.8.0".
    EXPECT_EQ(device->version(), "1.8.0");
    EXPECT_EQ(device->useragent(), "windows");
    EXPECT_EQ(runSync(notifications->unreadCount()), 1);
    const PaginatedNotifications inbox = runSync(notifications->list(20, 1));
    ASSERT_EQ(inbox.items.size(), 1);
    const AppNotification note = inbox.items.front();
    EXPECT_TRUE(note.isAdminBroadcast());
    // The inbox item carries one title, picked by the language of the request, whereas the
    // broadcast keeps its texts per language.
    EXPECT_EQ(note.title, QStringLiteral("Плановые работы"));
    EXPECT_FALSE(note.readAt.has_value());
    const auto *listed = service.recorder()
                             .last("/morlan.NotificationsService/ListNotifications")
                             ->requestAs<morlan::ListNotificationsRequest>();
    // The list call was given neither language nor platform; both are filled in beneath the use
    // case.
    EXPECT_EQ(listed->language(), "ru");
    EXPECT_EQ(listed->platform(), "windows");

    // The id is accepted with blanks in front of it, so the lookup has to trim before comparing.
    ASSERT_TRUE(runSync(notifications->findById(QStringLiteral("  ") + note.id)).has_value());
    runSync(notifications->markRead(note.id));
    EXPECT_EQ(runSync(notifications->unreadCount()), 0);
    EXPECT_TRUE(runSync(notifications->listAllUnread()).isEmpty());

    // Ann reads the delivery report and the recipients.
    signIn();
    const std::optional<BroadcastReportRecipient> bob =
        runSync(notifications->findBroadcastRecipient(sent.id, QString::fromStdString(bobId)));
    ASSERT_TRUE(bob.has_value());
    EXPECT_TRUE(bob->readAt.has_value());
    EXPECT_EQ(bob->pushStatus, QStringLiteral("sent"));
    // Bob's device was registered after the broadcast had been sent and is still listed, so the
    // report's devices are not frozen at the moment of sending.
    ASSERT_EQ(bob->devices.size(), 1);
    EXPECT_TRUE(bob->devices.front().pushEligible);
    EXPECT_EQ(runSync(notifications->findBroadcastRecipient(sent.id, QStringLiteral("nobody"))), std::nullopt);
    // The lookups above have already called the report, so the count is taken here and compared
    // after the blank id. An unknown id is looked up and gives nothing; a blank one gives nothing
    // without a request.
    const std::size_t reportCalls = service.recorder().count("/morlan.NotificationsService/GetBroadcastReport");
    EXPECT_EQ(runSync(notifications->findBroadcastRecipient(sent.id, QStringLiteral("  "))), std::nullopt);
    EXPECT_EQ(service.recorder().count("/morlan.NotificationsService/GetBroadcastReport"), reportCalls);

    // The search ignores case: "BOB" finds the recipient named Bob.
    const PaginatedBroadcastRecipients found =
        runSync(notifications->listBroadcastRecipients(sent.id, 20, 1, QStringLiteral("BOB")));
    ASSERT_EQ(found.items.size(), 1);
    EXPECT_EQ(found.items.front().name, QStringLiteral("Bob"));
    const BroadcastBatchDeletedResult purged =
        runSync(notifications->purgeBroadcastRecipients(sent.id, {QString::fromStdString(bobId), QStringLiteral("x")}));
    // "x" is not a recipient, so it becomes an error while Bob's entry is still removed.
    EXPECT_EQ(purged.deleted, 1);
    EXPECT_EQ(purged.errors.size(), 1);
}

TEST_F(NotificationsRepositoryTest, ScheduledBroadcastsCanBeCancelledAndDeleted) {
    signIn();
    CreateBroadcastInput input;
    input.title = localeMap(QStringLiteral("Later"), QString());
    input.body = localeMap(QStringLiteral("Body"), QString());
    // With this target the recipients are the listed ids only, here just Bob.
    input.target = QStringLiteral("ids");
    input.userIds = {QString::fromStdString(bobId)};
    // Kept in a variable because the request is compared with this very moment; a second reading
    // of the clock would differ. The comparison is in whole seconds, the unit of the protobuf
    // field.
    const QDateTime sendAt = QDateTime::currentDateTime().addDays(1);
    input.sendAt = sendAt;
    const NotificationBroadcast pending = runSync(notifications->createBroadcast(input));
    EXPECT_TRUE(pending.isPending());
    EXPECT_EQ(service.recorder().last(kCreate)->requestAs<morlan::CreateBroadcastRequest>()->sendat().seconds(),
              sendAt.toSecsSinceEpoch());
    EXPECT_EQ(runSync(notifications->listBroadcasts(1, QStringLiteral("pending"))).total, 1);

    EXPECT_EQ(runSync(notifications->cancelBroadcast(pending.id)).status, QStringLiteral("canceled"));
    const BroadcastBatchCanceledResult again = runSync(notifications->cancelBroadcastsBatch({pending.id}));
    // Cancelling again is not an exception in the batch form: nothing is counted and the broadcast
    // is reported as an error.
    EXPECT_EQ(again.canceled, 0);
    EXPECT_EQ(again.errors.size(), 1);
    // A cancelled broadcast stays in the list until it is deleted, and being cancelled does not
    // prevent that.
    EXPECT_EQ(runSync(notifications->deleteBroadcastsBatch({pending.id})).deleted, 1);
    EXPECT_EQ(runSync(notifications->listBroadcasts(1, std::nullopt)).total, 0);

    // Without a title the service refuses; the failure carries its code.
    CreateBroadcastInput empty;
    EXPECT_EQ(failureOf<ApiException>(notifications->createBroadcast(empty)).httpStatus, 400);

    signInAs(bobId);
    // Bob was the only addressee, so his empty inbox shows that the cancelled broadcast never
    // reached him.
    EXPECT_EQ(runSync(notifications->unreadCount()), 0);
    EXPECT_EQ(failureOf<ApiException>(notifications->listBroadcasts(1, std::nullopt)).httpStatus, 403);
}

TEST_F(NotificationsRepositoryTest, IssueNotificationsReachTheSupportInbox) {
    signInAs(bobId);
    // Bob has to be the author: the notification expected below is the one the support side gets
    // about another account's issue.
    const UserIssue issue = runSync(issues->create({}, QStringLiteral("d"), QString(), {}, QStringLiteral("Help"),
                                                   std::nullopt));
    signIn();
    const QList<AppNotification> unread = runSync(notifications->listAllUnread());
    ASSERT_EQ(unread.size(), 1);
    EXPECT_TRUE(unread.front().linksToUserIssue());
    EXPECT_EQ(unread.front().entityId, issue.id);
    EXPECT_TRUE(unread.front().signalsIssueAttentionForAdmin());

    const PaginatedNotifications all = runSync(notifications->adminList(true, 1, std::nullopt));
    ASSERT_EQ(all.total, 1);
    // The row key joins the notification's id and the recipient's id with a bar, so rows for
    // different recipients of one notification stay distinct.
    EXPECT_EQ(all.items.front().recipientRowKey(), unread.front().id + QStringLiteral("|") +
                                                        QString::fromStdString(userId));

    const MarkNotificationsReadBatchResult marked =
        runSync(notifications->markReadBatch({unread.front().id, QStringLiteral("missing")}));
    // The missing id costs only its own entry: one marked, one error, and the unread count still
    // drops to zero.
    EXPECT_EQ(marked.marked, 1);
    EXPECT_EQ(marked.errors.size(), 1);
    EXPECT_EQ(runSync(notifications->unreadCount()), 0);

    // The purge is addressed by issue and user, not by notification id. It removes the entry
    // although it was already marked as read.
    const BroadcastBatchDeletedResult purged =
        runSync(notifications->purgeIssueInbox({issue.id}, {QString::fromStdString(userId)}));
    EXPECT_EQ(purged.deleted, 1);
    EXPECT_TRUE(runSync(notifications->list(20, 1)).items.isEmpty());
}

TEST_F(NotificationsRepositoryTest, TemplatesAreReadUpdatedAndDeleted) {
    signIn();
    const BroadcastTemplate tpl = maintenanceTemplate();
    BroadcastTemplateInput changed;
    changed.name = QStringLiteral("Renamed");
    changed.title = localeMap(QStringLiteral("New title"), QString());
    changed.body = localeMap(QStringLiteral("New body"), QString());
    changed.platforms = {QStringLiteral("TV"), QStringLiteral(" Linux")};
    changed.version = QStringLiteral("1.9.0");
    const BroadcastTemplate updated = runSync(notifications->updateBroadcastTemplate(tpl.id, changed));
    EXPECT_EQ(updated.name, QStringLiteral("Renamed"));
    // "TV" is dropped and " Linux" is trimmed and lower-cased, so two given platforms leave one.
    EXPECT_EQ(updated.platforms, QStringList{QStringLiteral("linux")});
    // Read again from the service, so the check covers what was stored and not just the reply to
    // the update.
    EXPECT_EQ(runSync(notifications->getBroadcastTemplate(tpl.id)).version, QStringLiteral("1.9.0"));
    const BroadcastBatchDeletedResult deleted =
        runSync(notifications->deleteBroadcastTemplatesBatch({tpl.id, QStringLiteral("gone")}));
    EXPECT_EQ(deleted.deleted, 1);
    EXPECT_EQ(deleted.errors.size(), 1);
    EXPECT_EQ(failureOf<ApiException>(notifications->getBroadcastTemplate(tpl.id)).httpStatus, 404);
}

TEST_F(NotificationsRepositoryTest, DemoDataGivesIssuesUnreadNotificationsAndABroadcast) {
    // Both seeds write into the service's state for Ann's account, so no broadcast or issue has to
    // be created through the client first.
    testservice::seedDemoIssues(service.state(), userId);
    testservice::seedDemoNotifications(service.state(), userId);
    signIn();
    const PaginatedIssues queue = runSync(issues->listAll(20, 1, std::nullopt));
    EXPECT_EQ(queue.total, 3);
    EXPECT_EQ(runSync(issues->listAll(20, 1, QStringLiteral("resolved"))).total, 1);
    // A lower bound, unlike the exact issue and broadcast counts, so more unread demo
    // notifications would not break the test.
    EXPECT_GE(runSync(notifications->unreadCount()), 2);
    const PaginatedBroadcasts broadcasts = runSync(notifications->listBroadcasts(1, std::nullopt));
    ASSERT_EQ(broadcasts.total, 1);
    EXPECT_TRUE(broadcasts.items.front().isSent());
}

TEST_F(NotificationsRepositoryTest, ABatchStoppedByAnExpiredSessionIsRepeatedOnceAfterARefresh) {
    signIn();
    CreateBroadcastInput input;
    input.title = localeMap(QStringLiteral("T"), QString());
    input.body = localeMap(QStringLiteral("B"), QString());
    input.target = QStringLiteral("all");
    const NotificationBroadcast sent = runSync(notifications->createBroadcast(input));

    // The counter is the number of batch calls the service will answer as if the session had
    // expired. With 1 the first attempt fails, the token is refreshed and the second attempt
    // deletes the broadcast: two delete calls, one refresh.
    service.state().with<testservice::NotificationsState>([](auto &s) { s.expiredSessionBatches = 1; });
    const BroadcastBatchDeletedResult deleted = runSync(notifications->deleteBroadcastsBatch({sent.id}));
    EXPECT_EQ(deleted.deleted, 1);
    EXPECT_EQ(service.recorder().count("/morlan.AuthService/RefreshToken"), 1u);
    EXPECT_EQ(service.recorder().count("/morlan.NotificationsService/DeleteBroadcastsBatch"), 2u);

    // Twice in a row: the failure of the repetition reaches the caller.
    service.state().with<testservice::NotificationsState>([](auto &s) { s.expiredSessionBatches = 2; });
    // With 2 the repetition fails as well and there is no third attempt. The error arrives as
    // GrpcCallError with gRPC status 16, UNAUTHENTICATED. That the broadcast is already deleted
    // does not matter, since neither attempt gets past the session.
    EXPECT_EQ(failureOf<GrpcCallError>(notifications->deleteBroadcastsBatch({sent.id})).code, 16);
}
