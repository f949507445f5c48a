// Creating an issue: the log archive the dialog sends (listed and searched
// with python's zipfile after a real sign-in), the consent, the size limit
// and a failed archive that can be built again.

#include "support_fixture.h"

#include "core/logs/support_log_files.h"
#include "screens/support/create_issue_controller.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using morlan::test::runSync;

namespace {

// The full gRPC method name is the key under which the recorder counts and returns requests.
constexpr const char *kCreate = "/morlan.IssuesService/CreateIssue";

class CreateIssueTest : public SupportFixture {
protected:
    // Surrounds the given archive builder with services and a server version from the test
    // service, so a test decides just how the archive comes about.
    CreateIssueController::Env env(std::function<QCoro::Task<SupportLogArchive>(QString)> build)
    {
        CreateIssueController::Env e;
        e.services = servicesAs(userId, false, false);
        e.serverVersion = [this]() -> QCoro::Task<QString> {
            const auto health = co_await check->health();
            co_return health.version;
        };
        e.buildArchive = std::move(build);
        // Read through the fixture when asked, so a test sets the member and needs no new
        // environment.
        e.workspaceId = [this] { return workspaceId; };
        return e;
    }

    // Makes an archive of exactly the given size. The content is filler and no real zip, which is
    // enough where just the size counts.
    static std::function<QCoro::Task<SupportLogArchive>(QString)> fixedArchive(qint64 size)
    {
        // The size lives in the lambda object, not in the coroutine, so the lambda has to outlive
        // a running call.
        return [size](QString) -> QCoro::Task<SupportLogArchive> {
            co_return SupportLogArchive{QStringLiteral("morlan-logs-20260101.zip"), QByteArray(size, 'z')};
        };
    }

    // Runs the archive build to its end, whether it succeeds or fails, and has to come before the
    // checks on sending. Calling it again is the retry.
    void ready(CreateIssueController &c)
    {
        runSync(c.prepareArchive());
        ASSERT_FALSE(c.preparing());
    }

    QString workspaceId;
};

// Lists the archive's entries with python's zipfile and, for every entry
// that holds one of the needles, prints "found <needle index> <entry>".
QStringList zipNamesAndLeaks(const QString &path, const QStringList &secrets, QString *error)
{
    QProcess py;
    // With -c, argv[1] is the archive and argv[2:] are the needles, numbered from 0. A damaged zip
    // trips the assert, and the traceback lands in the error text. Decoding with 'replace' keeps
    // bytes that are not UTF-8 from stopping the search.
    QStringList args{QStringLiteral("-c"), QStringLiteral("import sys, zipfile\n"
                                                   "z = zipfile.ZipFile(sys.argv[1])\n"
                                                   "assert z.testzip() is None\n"
                                                   "for n in z.namelist():\n"
                                                   "    print('entry ' + n)\n"
                                                   "    data = z.read(n).decode('utf-8', 'replace')\n"
                                                   "    for i, s in enumerate(sys.argv[2:]):\n"
                                                   "        if s in data: print('found %d %s' % (i, n))\n"),
                     path};
    // Appended after the path in their given order, so the number printed is the index in the
    // caller's list.
    args += secrets;
    py.start(QStringLiteral("/usr/bin/python3"), args);
    // If python cannot start, both outputs are empty, and the caller notices by the missing
    // entries.
    py.waitForFinished(30000);
    *error = QString::fromUtf8(py.readAllStandardError());
    return QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Follows one archive all the way: logged sign-in, build, refused and accepted submit, download,
// and a search of the bytes that came back.
TEST_F(CreateIssueTest, TheSentArchiveListsTheDaysLogsAndHoldsNoSecret)
{
    QTemporaryDir logs;
    // Set before the sign-in, so that its log lines land in this directory.
    SupportLogFiles::setDirectory(logs.path());
    // A real sign-in with the password and the tokens it returns, then some work.
    const AuthSession session = runSync(auth->login(QStringLiteral("ann@example.test"), QStringLiteral("password1")));
    runSync(issues->listMine(20, 1, std::nullopt));
    // Log lines may still be waiting to be written, and the archive must not be built before they
    // are on disk.
    SupportLogFiles::flush().waitForFinished();
    // Kept as needles: these are the real token values that the entries are searched for later.
    const auto pair = tokens->cached();
    ASSERT_TRUE(pair);

    CreateIssueController c(env([](QString version) { return buildDailySupportLogZip(version); }));
    ready(c);
    ASSERT_TRUE(c.archive());
    EXPECT_FALSE(c.canSubmit(QStringLiteral("Scanner")));
    // Without consent nothing is sent.
    EXPECT_FALSE(runSync(c.submit(QStringLiteral("Scanner"), {})));
    // The refusal happens in submit() itself, so a caller that skips canSubmit() sends nothing
    // either.
    EXPECT_EQ(service.recorder().count(kCreate), 0u);

    c.setConsent(true);
    c.setAttachments({IssueAttachment{QStringLiteral("shelf.txt"), "shelf"}});
    // A summary of blanks counts as empty, even with consent and an archive in place.
    EXPECT_FALSE(c.canSubmit(QStringLiteral("   ")));
    ASSERT_TRUE(c.canSubmit(QStringLiteral("Scanner")));
    // The blanks around both texts and the line break are there to be trimmed; the two checks
    // below expect "Scanner is offline" and "Since 9:00".
    EXPECT_TRUE(runSync(c.submit(QStringLiteral("  Scanner is offline "), QStringLiteral(" Since 9:00\n"))));
    const auto *sent = service.recorder().last(kCreate)->requestAs<morlan::CreateIssueRequest>();
    EXPECT_EQ(sent->summary(), "Scanner is offline");
    EXPECT_EQ(sent->description(), "Since 9:00");
    EXPECT_EQ(QString::fromStdString(sent->filename()), c.archive()->fileName);
    // Without a workspace the field is still set, to an empty string, which is different from
    // leaving it out.
    EXPECT_TRUE(sent->has_workspaceid());
    EXPECT_EQ(sent->workspaceid(), "");
    // The one file is the attachment; the log archive is not counted among the files.
    EXPECT_EQ(sent->files_size(), 1);
    // Just the accepted submit refreshed the inbox; the refused one before it did not.
    EXPECT_EQ(inboxRefreshes, 1);

    // What support downloads is what was built; python lists it.
    const PaginatedIssues mine = runSync(issues->listMine(20, 1, std::nullopt));
    ASSERT_EQ(mine.items.size(), 1);
    const IssueLogFile log = runSync(issues->downloadLog(mine.items.front().id));
    EXPECT_EQ(log.bytes, c.archive()->bytes);
    // Written after the archive was built, so this copy cannot be part of what is searched.
    const QString path = logs.filePath(QStringLiteral("sent.zip"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(log.bytes);
    // Closing writes out what is buffered before python opens the file.
    out.close();
    QString error;
    // The last needle shows the sign-in was logged at all.
    const QStringList lines = zipNamesAndLeaks(
        path, {QStringLiteral("password1"), pair->accessToken, pair->refreshToken, QStringLiteral("Login")}, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("entry client-info.txt"))) << lines.join(' ').toStdString();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString &l) { return l.startsWith(QLatin1String("entry support_")); }))
        << lines.join(' ').toStdString();
    // The password is needle 0 and the tokens are 1 and 2, so a line such as "found 1
    // client-info.txt" fails the test. Needle 3 must turn up: without it, an empty log would pass
    // too.
    bool loggedSignIn = false;
    for (const QString &l : lines) {
        if (l.startsWith(QLatin1String("found 3 ")))
            loggedSignIn = true;
        else
            EXPECT_FALSE(l.startsWith(QLatin1String("found "))) << l.toStdString();
    }
    EXPECT_TRUE(loggedSignIn) << lines.join(' ').toStdString();
    (void)session;
    // The directory setting is static and would otherwise go on pointing at the temporary
    // directory after its removal.
    SupportLogFiles::setDirectory({});
}

// Tries the limit itself, which is sent, and one byte more, which is not. Consent is given both
// times, so the size alone decides.
TEST_F(CreateIssueTest, ArchiveSizeLimitIsInclusive)
{
    workspaceId = QStringLiteral("ws-7");
    {
        CreateIssueController c(env(fixedArchive(CreateIssueController::kMaxArchiveBytes)));
        ready(c);
        c.setConsent(true);
        EXPECT_FALSE(c.archiveBlocked());
        EXPECT_TRUE(c.canSubmit(QStringLiteral("Big logs")));
        EXPECT_TRUE(runSync(c.submit(QStringLiteral("Big logs"), {})));
        EXPECT_EQ(service.recorder().last(kCreate)->requestAs<morlan::CreateIssueRequest>()->workspaceid(), "ws-7");
    }
    {
        CreateIssueController c(env(fixedArchive(CreateIssueController::kMaxArchiveBytes + 1)));
        ready(c);
        c.setConsent(true);
        EXPECT_TRUE(c.archiveBlocked());
        EXPECT_FALSE(c.canSubmit(QStringLiteral("Big logs")));
        EXPECT_FALSE(runSync(c.submit(QStringLiteral("Big logs"), {})));
        // The recorder spans both blocks, so the 1 is the request of the first block and the
        // larger archive added none.
        EXPECT_EQ(service.recorder().count(kCreate), 1u);
    }
}

TEST_F(CreateIssueTest, AFailedArchiveBlocksSendingUntilARetrySucceeds)
{
    // Captured by reference, so the builder already inside the controller changes its behaviour
    // when the test flips it.
    bool fail = true;
    CreateIssueController c(env([&fail](QString) -> QCoro::Task<SupportLogArchive> {
        // Thrown inside a coroutine, the error reaches the controller when it awaits the task, and
        // preparing still ends, as ready() checks.
        if (fail)
            throw SupportLogArchiveError("disk full");
        co_return SupportLogArchive{QStringLiteral("morlan-logs-20260101.zip"), QByteArray("PK")};
    }));
    ready(c);
    // Given early, so that the failed archive is the one thing left that blocks sending.
    c.setConsent(true);
    EXPECT_TRUE(c.archiveFailed());
    EXPECT_TRUE(c.archiveBlocked());
    EXPECT_FALSE(c.canSubmit(QStringLiteral("Scanner")));
    fail = false;
    ready(c);
    EXPECT_FALSE(c.archiveBlocked());
    // The consent outlives the retry: it was given once, before the second build.
    EXPECT_TRUE(c.canSubmit(QStringLiteral("Scanner")));
}
