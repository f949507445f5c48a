/*
 * Checks the rules that clean broadcast input and the answers a notification derives from its
 * type, audience and state. The text helpers trim what they are given and fall back to another
 * language when the wanted one is blank. The last test turns a sent broadcast into a draft for
 * sending again.
 */
#include "domain/notifications/app_notification.h"
#include "domain/notifications/broadcast_texts.h"
#include "domain/notifications/notification_broadcast.h"

#include <gtest/gtest.h>

TEST(BroadcastTexts, QueryLanguageAndLocalizedText) {
    // The code is trimmed and lower-cased before it is compared; an unsupported or empty language
    // becomes "en".
    EXPECT_EQ(notificationQueryLanguage(QStringLiteral(" RU ")), QStringLiteral("ru"));
    EXPECT_EQ(notificationQueryLanguage(QStringLiteral("uk")), QStringLiteral("en"));
    EXPECT_EQ(notificationQueryLanguage(QString()), QStringLiteral("en"));

    // A translation of blanks counts as absent, so asking for "RU" falls through to the English
    // text.
    const LocaleTexts enOnly{{QStringLiteral("en"), QStringLiteral("Hello")}, {QStringLiteral("ru"), QStringLiteral("  ")}};
    EXPECT_EQ(localizedText(enOnly, QStringLiteral("RU")), QStringLiteral("Hello"));
    // With neither the wanted language nor English present, the text that does exist is used,
    // trimmed.
    const LocaleTexts german{{QStringLiteral("de"), QStringLiteral("  Hallo ")}};
    EXPECT_EQ(localizedText(german, QStringLiteral("ru")), QStringLiteral("Hallo"));
    EXPECT_EQ(localizedText({}, QStringLiteral("en")), QString());

    // The arguments are English, then Russian. A blank text gets no entry at all, which leaves one
    // pair here.
    const LocaleTexts onlyRu = localeMap(QStringLiteral("  "), QStringLiteral(" Привет "));
    ASSERT_EQ(onlyRu.size(), 1);
    EXPECT_EQ(onlyRu.front(), qMakePair(QStringLiteral("ru"), QStringLiteral("Привет")));
}

TEST(BroadcastTexts, VersionsAndPlatforms) {
    // An empty version is accepted. Otherwise there must be three numbers parted by dots, with no
    // build suffix and no empty part.
    const struct {
        const char *text;
        bool ok;
    } versions[] = {{"", true}, {" 1.8.0 ", true}, {"1.8", false}, {"1.8.0+5", false}, {"1..0", false}, {"a.b.c", false}};
    for (const auto &v : versions)
        EXPECT_EQ(isBroadcastVersion(QString::fromLatin1(v.text)), v.ok) << v.text;
    // QChar::isDigit() accepts digits of other scripts too, so the check has to be limited to 0 to
    // 9.
    EXPECT_FALSE(isBroadcastVersion(QStringLiteral("1.٨.0"))); // Arabic-Indic digit

    // Names are trimmed and lower-cased before comparison, repeats merge, and the unknown "tv" is
    // dropped. The result does not follow the input order: "ios" comes before "windows".
    EXPECT_EQ(sanitizeBroadcastPlatforms({QStringLiteral(" Windows"), QStringLiteral("ios"), QStringLiteral("ios"),
                                          QStringLiteral("tv")}),
              (QStringList{QStringLiteral("ios"), QStringLiteral("windows")}));
    EXPECT_TRUE(sanitizeBroadcastPlatforms({QStringLiteral("tv")}).isEmpty());
    EXPECT_TRUE(sanitizeBroadcastPlatforms({}).isEmpty());
}

TEST(AppNotification, IssueLinksAndRowKeys) {
    AppNotification n;
    n.id = QStringLiteral("n1");
    n.type = QStringLiteral("user_issue_reply");
    n.entityType = QStringLiteral("user_issue");
    n.entityId = QStringLiteral("i1");
    n.isActive = true;
    EXPECT_TRUE(n.linksToUserIssue());
    EXPECT_EQ(n.issueCardAdminMode(), true);
    EXPECT_TRUE(n.signalsIssueAttentionForAdmin());
    // The copy differs by the time passed in, and that alone ends the call for attention.
    EXPECT_FALSE(n.copyWith(QDateTime::currentDateTime()).signalsIssueAttentionForAdmin());

    n.type = QStringLiteral("user_issue_resolved");
    n.audience = QStringLiteral("user");
    EXPECT_EQ(n.issueCardAdminMode(), false);
    n.isActive = false;
    EXPECT_FALSE(n.signalsIssueAttentionForAdmin());

    // The entity fields still point at the issue, so it is the type that decides here: a broadcast
    // has no card mode at all, which is different from false.
    n.type = QStringLiteral("admin_broadcast");
    EXPECT_TRUE(n.isAdminBroadcast());
    EXPECT_EQ(n.issueCardAdminMode(), std::nullopt);

    // The recipient is trimmed before it is joined to the id; one of blanks adds neither the
    // separator nor a second part.
    n.recipientUserId = QStringLiteral("  u7 ");
    EXPECT_EQ(n.recipientRowKey(), QStringLiteral("n1|u7"));
    n.recipientUserId = QStringLiteral("  ");
    EXPECT_EQ(n.recipientRowKey(), QStringLiteral("n1"));
}

TEST(NotificationBroadcast, RepeatDraftFillsDefaultsAndDropsTheSendTime) {
    NotificationBroadcast b;
    b.title = {{QStringLiteral("en"), QStringLiteral("T")}};
    b.sendAt = QDateTime::currentDateTime();
    b.userIds = {QStringLiteral("u1")};
    b.version = QStringLiteral("1.8.0");
    // The format and target were left unset in b, so the draft supplies both. The old send time is
    // dropped, while the recipients and texts carry over.
    const CreateBroadcastInput draft = b.toRepeatDraft();
    EXPECT_EQ(draft.bodyFormat, QStringLiteral("markdown"));
    EXPECT_EQ(draft.target, QStringLiteral("all"));
    EXPECT_FALSE(draft.sendAt.has_value());
    EXPECT_TRUE(draft.templateId.isEmpty());
    EXPECT_EQ(draft.userIds, b.userIds);
    EXPECT_EQ(draft.title, b.title);
}
