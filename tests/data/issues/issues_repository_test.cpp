// Support issues through IssuesUseCases over "authorizedClient".

#include "../account/repository_fixture.h"

#include "core/errors/api_exception.h"
#include "data/issues/issues_repository_impl.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/state_exception.h"

#include "issues_state.h"

using morlan::test::failureOf;
using morlan::test::runSync;
using testservice::IssuesState;
using testservice::UserAccounts;

namespace {

// Drives the issue use cases against a test service whose state and recorded calls the tests can
// reach directly. The fixture builds the use cases on the base class's authorized client and token
// store, and adds Bob as a second account next to the one signIn() uses. Whoever's tokens were
// saved last is the caller, so the order of signIn and signInAs decides what each later call may
// do. Checks look at returned models, at the recorder for requests and deadlines, and edit stored
// issues in place where a case cannot be reached through the use cases.
const QByteArray kLogZip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

// QByteArray(text) measures up to the first zero byte, so content with zero bytes inside cannot be
// passed through here.
IssueAttachment attachment(const char *name, const char *text) {
    return IssueAttachment{QString::fromLatin1(name), QByteArray(text)};
}

class IssuesRepositoryTest : public RepositoryFixture {
protected:
    // The base set-up has to run first: the lines after it take authorized, tokens and service
    // from the base fixture.
    void SetUp() override {
        RepositoryFixture::SetUp();
        issues = std::make_shared<IssuesUseCases>(std::make_shared<IssuesRepositoryImpl>(authorized, tokens));
        // The id is kept because sessions are opened by account id, not by email and password.
        bobId = service.state().with<UserAccounts>(
            [](UserAccounts &a) { return a.add("bob@example.test", "Bob", "password2"); });
    }

    // Signs in as another account of the service.
    void signInAs(const std::string &id) {
        // The session is opened directly in the service's state and saved into the same token
        // store the repository was given, so the next use case call already goes out as this
        // account.
        runSync(tokens->save(toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), id)))));
    }

    // Zero stands both for a method that was not called and for a call without a deadline, so a
    // lower-bound check fails in either case.
    std::chrono::milliseconds deadlineOf(std::string_view method) {
        const auto call = service.recorder().last(method);
        return call && call->deadline ? *call->deadline : std::chrono::milliseconds(0);
    }

    // Leaves Bob signed in. A test that goes on as support has to call signIn() afterwards.
    UserIssue createAsBob() {
        signInAs(bobId);
        return runSync(issues->create(kLogZip, QStringLiteral("Bolts M8 are off by 12."),
                                      QStringLiteral("support-logs.zip"), {attachment("photo.png", "png bytes")},
                                      QStringLiteral("Balance does not match"), std::nullopt));
    }

    std::shared_ptr<IssuesUseCases> issues;
    std::string bobId;
};

} // namespace

TEST_F(IssuesRepositoryTest, ConversationFromCreationToResolution) {
    const UserIssue created = createAsBob();
    EXPECT_TRUE(created.isOpen());
    EXPECT_EQ(created.reporterEmail, QStringLiteral("bob@example.test"));
    // The size is that of the raw archive: 4 + 18 = 22 bytes.
    EXPECT_EQ(created.logSize, kLogZip.size());
    // Only photo.png counts here; the log archive is kept apart from files.
    ASSERT_EQ(created.files.size(), 1);
    // Creation always runs under the file deadline.
    EXPECT_GT(deadlineOf("/morlan.IssuesService/CreateIssue"), std::chrono::seconds(100));
    const auto *sent = service.recorder().last("/morlan.IssuesService/CreateIssue")->requestAs<morlan::CreateIssueRequest>();
    // Presence is checked on its own because a protobuf getter returns a default for an unset
    // field, so the value alone cannot show that the field was sent.
    EXPECT_TRUE(sent->has_workspaceid());
    EXPECT_EQ(sent->workspaceid(), "");

    // Ann, on the support side, sees it in the queue and answers.
    signIn();
    const PaginatedIssues queue = runSync(issues->listAll(20, 1, std::nullopt));
    ASSERT_EQ(queue.total, 1);
    EXPECT_EQ(queue.items.front().id, created.id);
    const UserIssue answered = runSync(issues->addComment(QStringLiteral("Looking into it."), {}, created.id));
    // Without an attachment the comment runs under the short deadline; the same method with
    // shelf.txt further down must get more than 100 seconds.
    EXPECT_LT(deadlineOf("/morlan.IssuesService/CreateIssueComment"), std::chrono::seconds(30));
    // The support answer itself moves the issue from open to in progress; no separate status call
    // is made.
    EXPECT_TRUE(answered.isInProgress());
    ASSERT_EQ(answered.comments.size(), 1);
    EXPECT_EQ(answered.comments.front().authorKind, QStringLiteral("admin"));

    // Bob polls from the issue id (no comment held yet), then from the last comment.
    signInAs(bobId);
    const IssueCommentPoll first = runSync(issues->pollComments(created.id, created.id));
    EXPECT_EQ(first.status, QStringLiteral("in_progress"));
    ASSERT_EQ(first.comments.size(), 1);
    runSync(issues->addComment(QStringLiteral("Photo of the shelf"), {attachment("shelf.txt", "shelf")}, created.id));
    EXPECT_GT(deadlineOf("/morlan.IssuesService/CreateIssueComment"), std::chrono::seconds(100));
    // The given comment is excluded from the reply: the issue now has two comments, Ann's and
    // Bob's, and only the one after Ann's comes back.
    const IssueCommentPoll second = runSync(issues->pollComments(first.comments.back().id, created.id));
    ASSERT_EQ(second.comments.size(), 1);
    EXPECT_EQ(second.comments.front().body, QStringLiteral("Photo of the shelf"));
    // A file attached to a comment is fetched by the same call as a file of the issue itself, with
    // its own id and the issue's id.
    EXPECT_EQ(runSync(issues->downloadFile(second.comments.front().files.front().id, created.id)).bytes,
              QByteArray("shelf"));
    const IssueLogFile log = runSync(issues->downloadLog(created.id));
    EXPECT_EQ(log.filename, QStringLiteral("support-logs.zip"));
    EXPECT_EQ(log.bytes, kLogZip);

    // Ann resolves with a note and a file; the file is a resolution file.
    // The opening file is made older than the one-second margin first.
    service.state().with<IssuesState>([&](IssuesState &s) {
        // Index 0 is photo.png, the only file so far. Moved back by 3600 seconds it falls well
        // outside the margin; otherwise it could be taken for a resolution file and the count of
        // one below would not hold.
        auto *f = s.find(created.id.toStdString())->issue.mutable_files(0);
        f->mutable_createdat()->set_seconds(f->createdat().seconds() - 3600);
    });
    signIn();
    // No note is passed, so hasResolution() below has to hold without one.
    runSync(issues->resolve({attachment("fix.txt", "fixed")}, created.id, std::nullopt));
    EXPECT_EQ(service.recorder().last("/morlan.IssuesService/ResolveIssue")->requestAs<morlan::ResolveIssueRequest>()->note(),
              "");
    const UserIssue resolved = runSync(issues->getIssue(created.id));
    EXPECT_TRUE(resolved.isResolved());
    ASSERT_EQ(resolved.resolutionFiles().size(), 1);
    EXPECT_EQ(resolved.resolutionFiles().front().filename, QStringLiteral("fix.txt"));
    EXPECT_TRUE(resolved.hasResolution());
    // The log archive is listed as an opening file although files leaves it out: the archive comes
    // first, then photo.png. The comment's shelf.txt is not among them.
    ASSERT_EQ(resolved.openingFiles().size(), 2);
    EXPECT_EQ(resolved.openingFiles().front().filename, resolved.logArchiveFilename());

    // Reopening drops the resolution.
    runSync(issues->unresolve(created.id));
    const UserIssue reopened = runSync(issues->getIssue(created.id));
    EXPECT_TRUE(reopened.isOpen());
    EXPECT_FALSE(reopened.hasResolution());
    // Back to the count at creation: fix.txt went away with the resolution.
    EXPECT_EQ(reopened.files.size(), 1);
}

TEST_F(IssuesRepositoryTest, OwnListsWithdrawalAndDeletion) {
    // Bob stays signed in for the whole test, so withdrawing and deleting run as the reporter, and
    // the 403 is the answer to an ordinary account.
    const UserIssue created = createAsBob();
    const PaginatedIssues mine = runSync(issues->listMine(20, 1, QStringLiteral("open")));
    EXPECT_EQ(mine.total, 1);
    EXPECT_EQ(runSync(issues->listMine(20, 1, QStringLiteral("resolved"))).total, 0);
    // The queue of all issues is for privileged users only.
    EXPECT_EQ(failureOf<ApiException>(issues->listAll(20, 1, std::nullopt)).httpStatus, 403);

    runSync(issues->withdraw(created.id, QStringLiteral("Found it myself")));
    const UserIssue withdrawn = runSync(issues->getIssue(created.id));
    EXPECT_EQ(withdrawn.status, QStringLiteral("withdrawn"));
    EXPECT_FALSE(withdrawn.isActive());
    // Bob added no comment himself; the single one comes from the withdrawal and can be deleted
    // like others.
    ASSERT_EQ(withdrawn.comments.size(), 1);
    runSync(issues->deleteComment(withdrawn.comments.front().id, created.id));
    EXPECT_TRUE(runSync(issues->getIssue(created.id)).comments.isEmpty());

    runSync(issues->deleteIssue(created.id));
    const ApiException gone = failureOf<ApiException>(issues->getIssue(created.id));
    EXPECT_EQ(gone.httpStatus, 404);
    // The code is optional, and comparing it with a number also fails when it is absent.
    EXPECT_EQ(gone.code, 30000);
}

TEST_F(IssuesRepositoryTest, BatchesReportFailedItemsWithoutFailing) {
    const UserIssue a = createAsBob();
    const UserIssue b = createAsBob();
    signIn();
    // One unknown id among three does not throw: the two real issues are counted and the third
    // becomes an error entry.
    const CreateIssueCommentsBatchResult commented =
        runSync(issues->addCommentsBatch(QStringLiteral("We are on it"), {}, {a.id, b.id, QStringLiteral("nope")}));
    EXPECT_EQ(commented.commented, 2);
    ASSERT_EQ(commented.errors.size(), 1);
    // An error begins with the id it belongs to, which is how a caller can match it to the item.
    EXPECT_TRUE(commented.errors.front().startsWith(QStringLiteral("nope")));

    const ResolveIssuesBatchResult resolved =
        runSync(issues->resolveBatch({attachment("fix.txt", "fixed")}, {a.id, b.id}, QStringLiteral("Done")));
    EXPECT_EQ(resolved.resolved, 2);
    EXPECT_TRUE(resolved.errors.isEmpty());
    EXPECT_GT(deadlineOf("/morlan.IssuesService/ResolveIssuesBatch"), std::chrono::seconds(100));

    // Reopening shares its result type with deletion, so deleted here is the number of reopened
    // issues.
    const DeleteIssuesBatchResult reopened = runSync(issues->unresolveBatch({a.id, b.id}));
    EXPECT_EQ(reopened.deleted, 2);
    const DeleteIssuesBatchResult deleted = runSync(issues->deleteBatch({a.id, QStringLiteral("nope")}));
    EXPECT_EQ(deleted.deleted, 1);
    EXPECT_EQ(deleted.errors.size(), 1);
    // Of the two issues only a was deleted, so b remains in the queue.
    EXPECT_EQ(runSync(issues->listAll(20, 1, std::nullopt)).total, 1);
}

TEST_F(IssuesRepositoryTest, FileNamesFromTheServiceArePlainNames) {
    const UserIssue created = createAsBob();
    const std::string issueId = created.id.toStdString();
    const std::string fileId = created.files.front().id.toStdString();
    // The names are written straight into the stored issue after creation, so what is tested is
    // how they are treated on reading.
    service.state().with<IssuesState>([&](IssuesState &s) {
        morlan::Issue &issue = s.find(issueId)->issue;
        issue.set_logfilename("..\\..\\evil.zip");
        issue.mutable_files(0)->set_filename("../../x");
    });

    const UserIssue read = runSync(issues->getIssue(created.id));
    EXPECT_EQ(read.files.front().filename, QStringLiteral("x"));
    // Both kinds of separator count: the part after the last slash or backslash is kept, whatever
    // system the test runs on.
    EXPECT_EQ(read.logFilename, QStringLiteral("evil.zip"));
    // A download reply goes through the same reduction as the issue model, so the two agree on the
    // name.
    EXPECT_EQ(runSync(issues->downloadFile(QString::fromStdString(fileId), created.id)).filename, QStringLiteral("x"));
    EXPECT_EQ(runSync(issues->downloadLog(created.id)).filename, QStringLiteral("evil.zip"));

    // A name that leaves nothing falls back to the default name.
    service.state().with<IssuesState>([&](IssuesState &s) { s.find(issueId)->issue.set_logfilename(" ../ "); });
    // What remains after the last slash is a single space, and that counts as no name.
    EXPECT_EQ(runSync(issues->downloadLog(created.id)).filename, QStringLiteral("logs.zip"));
}

TEST_F(IssuesRepositoryTest, DownloadsWithoutBytesFailWithTheirOwnKey) {
    signInAs(bobId);
    const UserIssue bare = runSync(issues->create({}, QString(), QString(), {}, QStringLiteral("No log"),
                                                  QStringLiteral("ws-1")));
    EXPECT_EQ(bare.workspaceId, QStringLiteral("ws-1"));
    const ApiException log = failureOf<ApiException>(issues->downloadLog(bare.id));
    // Status 0, no service code and a client key mark a failure raised on the client. The count
    // below shows that the request did go out once.
    EXPECT_EQ(log.httpStatus, 0);
    EXPECT_EQ(log.clientKey, QStringLiteral("issues.download.failed"));
    EXPECT_FALSE(log.code.has_value());
    EXPECT_EQ(service.recorder().count("/morlan.IssuesService/DownloadIssueLog"), 1u);

    const std::string issueId = bare.id.toStdString();
    service.state().with<IssuesState>([&](IssuesState &s) {
        // The file's entry and its data are stored separately under the same id, so a planted file
        // needs both.
        testservice::StoredIssue &stored = *s.find(issueId);
        morlan::IssueFile *f = stored.issue.add_files();
        f->set_id("empty");
        f->set_filename("empty.bin");
        stored.fileData["empty"] = "";
    });
    EXPECT_EQ(failureOf<ApiException>(issues->downloadFile(QStringLiteral("empty"), bare.id)).clientKey,
              QStringLiteral("issues.file_download.failed"));
}

TEST_F(IssuesRepositoryTest, WithoutASessionNothingIsSent) {
    try {
        runSync(issues->listMine(20, 1, std::nullopt));
        // Reached only when nothing was thrown; an exception of another type leaves the test body
        // and is reported by GoogleTest as a failure.
        ADD_FAILURE() << "expected StateException";
    } catch (const StateException &e) {
        EXPECT_EQ(e.message, QStringLiteral("Необходима авторизация"));
    }
    // Without a method name the count covers all recorded calls, so a token refresh is ruled out
    // too. Adding Bob in SetUp changed the state directly and left no call behind.
    EXPECT_EQ(service.recorder().count(), 0u);
}
