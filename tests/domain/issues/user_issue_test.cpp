/*
 * Checks what an issue derives from its stored fields: status flags, the split of its files around
 * the resolution time, and the names built from its id and creation date. Issues are assembled in
 * memory from fixed values, so the expected results can be worked out by hand. The last test
 * changes the time zone of the whole process and puts it back before it checks the result.
 */
#include "domain/issues/user_issue.h"

#include <gtest/gtest.h>

namespace {

// The format keeps milliseconds, which the one-second limit below depends on, and the trailing Z
// makes the time UTC whatever the zone of the machine.
QDateTime utc(const char *iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

IssueFile fileAt(const QString &id, std::optional<QDateTime> createdAt) {
    return IssueFile{id, id + QStringLiteral(".txt"), QStringLiteral("text/plain"), 3, createdAt};
}

} // namespace

TEST(UserIssue, StatusesAreComparedExactly) {
    // Active means open or in progress. "withdrawn" is neither active nor resolved, and "Open"
    // matches nothing because case counts.
    const struct {
        const char *status;
        bool open, inProgress, active, resolved;
    } cases[] = {
        {"open", true, false, true, false},
        {"in_progress", false, true, true, false},
        {"resolved", false, false, false, true},
        {"withdrawn", false, false, false, false},
        {"Open", false, false, false, false},
    };
    for (const auto &c : cases) {
        UserIssue issue;
        issue.status = QString::fromLatin1(c.status);
        EXPECT_EQ(issue.isOpen(), c.open) << c.status;
        EXPECT_EQ(issue.isInProgress(), c.inProgress) << c.status;
        EXPECT_EQ(issue.isActive(), c.active) << c.status;
        EXPECT_EQ(issue.isResolved(), c.resolved) << c.status;
    }
}

TEST(UserIssue, ResolutionFilesAreThoseFromOneSecondBeforeTheResolution) {
    UserIssue issue;
    issue.id = QStringLiteral("1f2e3d4c-aaaa-4bbb-8ccc-000000000001");
    issue.createdAt = utc("2025-03-01T09:00:00.000Z");
    issue.resolvedAt = utc("2025-03-01T12:00:00.000Z");
    // With the resolution at 12:00:00.000 the limit is 11:59:59.000: "early" misses it by 100 ms,
    // "edge" is 500 ms past it, and a file without a date is not taken as part of the resolution.
    issue.files = {fileAt(QStringLiteral("early"), utc("2025-03-01T11:59:58.900Z")),
                   fileAt(QStringLiteral("edge"), utc("2025-03-01T11:59:59.500Z")),
                   fileAt(QStringLiteral("undated"), std::nullopt)};

    const QList<IssueFile> resolution = issue.resolutionFiles();
    ASSERT_EQ(resolution.size(), 1);
    EXPECT_EQ(resolution.front().id, QStringLiteral("edge"));
    EXPECT_TRUE(issue.hasResolution());

    // The first entry is the log archive, which openingFiles() adds itself since it is not in
    // issue.files. The two files left out of the resolution follow in their stored order.
    const QList<IssueFile> opening = issue.openingFiles();
    ASSERT_EQ(opening.size(), 3);
    EXPECT_TRUE(isIssueLogAttachment(opening[0]));
    EXPECT_EQ(opening[0].contentType, QStringLiteral("application/zip"));
    EXPECT_EQ(opening[1].id, QStringLiteral("early"));
    EXPECT_EQ(opening[2].id, QStringLiteral("undated"));

    // Without a resolution time there is no limit to compare with, so all three files count as
    // opening ones, and the log archive makes four.
    issue.resolvedAt.reset();
    EXPECT_TRUE(issue.resolutionFiles().isEmpty());
    EXPECT_EQ(issue.openingFiles().size(), 4);
    // A note of blanks is no resolution, and with the time reset no resolution file is left to
    // make up for it.
    issue.resolutionNote = QStringLiteral("   ");
    EXPECT_FALSE(issue.hasResolution());
}

TEST(UserIssue, ShortNumberAndLogArchiveName) {
    const struct {
        const char *id;
        const char *fragment;
    } cases[] = {
        {"1f2e3d4c-aaaa-4bbb-8ccc-000000000001", "1f2e3d4c"},
        {"a b c-12", "abc"},
        {"-abc", "-abc"},
        {"   ", "issue"},
        {"обращение", "issue"},
        {"../x", "..x"},
    };
    // Blanks, slashes and non-Latin letters are dropped, and the id is cut at a dash unless the
    // dash comes first: "a b c-12" gives "abc", while "-abc" stays whole. When nothing remains,
    // "issue" stands in, so the file name never has an empty part.
    for (const auto &c : cases)
        EXPECT_EQ(issueLogIdFragment(QString::fromUtf8(c.id)), QString::fromUtf8(c.fragment)) << c.id;

    // No zone is given, so this is local time and the date in the file name is 20250301 on any
    // machine.
    const QDateTime created = QDateTime(QDate(2025, 3, 1), QTime(10, 0));
    UserIssue issue;
    issue.id = QStringLiteral("1f2e3d4c-aaaa");
    issue.createdAt = created;
    EXPECT_EQ(issue.logArchiveFilename(), QStringLiteral("morlan-logs-20250301-1f2e3d4c.zip"));
    EXPECT_EQ(issue.shortNumber(), QStringLiteral("1f2e3d4c"));
}

TEST(UserIssue, CopyWithReplacesTheConversation) {
    UserIssue issue;
    issue.status = QStringLiteral("open");
    issue.summary = QStringLiteral("Summary");
    const QList<IssueComment> comments{IssueComment{QStringLiteral("c1"), {}, {}, QStringLiteral("hi"), {}, {}}};
    const UserIssue kept = issue.copyWith(comments);
    EXPECT_EQ(kept.status, QStringLiteral("open"));
    EXPECT_EQ(kept.comments.size(), 1);
    EXPECT_EQ(kept.summary, QStringLiteral("Summary"));
    // The comments come first and the status second; a status left out, as above, keeps the old
    // one.
    EXPECT_EQ(issue.copyWith({}, QStringLiteral("resolved")).status, QStringLiteral("resolved"));
}

TEST(UserIssue, LogArchiveNameTakesTheLocalDate) {
    const QByteArray savedTz = qgetenv("TZ");
    qputenv("TZ", "UTC-2"); // two hours ahead of UTC, no daylight saving
    UserIssue issue;
    issue.id = QStringLiteral("abc");
    // 23:30 UTC on 1 March is 01:30 on 2 March two hours ahead, so a name built from the UTC date
    // would end in the wrong day.
    issue.createdAt = QDateTime(QDate(2025, 3, 1), QTime(23, 30), Qt::UTC);
    const QString name = issue.logArchiveFilename();
    // qgetenv returns a null array for an unset variable and an empty one for an empty value, so
    // the two cases are restored differently. This is done before the check so that later tests
    // see the old zone.
    if (savedTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
    EXPECT_EQ(name, QStringLiteral("morlan-logs-20250302-abc.zip"));
}
