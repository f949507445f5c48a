#include "ui/markdown/broadcast_markdown_body.h"

#include <gtest/gtest.h>

TEST(BroadcastMarkdownBody, TaskIndexesSpanTheWholeTextAndLinksFollowTheRule)
{
    QList<int> toggled;
    QStringList opened;
    BroadcastMarkdownBody body(QStringLiteral("- [ ] left\n\n:::center\n- [x] centred\n:::"),
                               [&toggled](int i) { toggled << i; });
    body.setLinkOpener([&opened](const QString& url) { opened << url; });
    EXPECT_EQ(body.taskCount(), 2);
    body.activateAnchor(QStringLiteral("task:1"));
    EXPECT_EQ(toggled, QList<int>{1});

    for (const char* href : {"javascript:alert(1)", "ftp://e.com", "/relative", "", "task:x"}) {
        body.activateAnchor(QString::fromUtf8(href));
    }
    body.activateAnchor(QStringLiteral("HTTPS://example.com"));
    body.activateAnchor(QStringLiteral(" mailto:a@example.com "));
    EXPECT_EQ(opened, (QStringList{"HTTPS://example.com", "mailto:a@example.com"}));
    EXPECT_EQ(toggled, QList<int>{1});
}

TEST(BroadcastMarkdownBody, WithoutCallbackBoxesAreInertAndBlankShowsNothing)
{
    BroadcastMarkdownBody body(QStringLiteral("- [ ] a"));
    body.activateAnchor(QStringLiteral("task:0")); // no callback: nothing happens
    EXPECT_FALSE(body.isBlank());
    body.setMarkdownText(QStringLiteral("  \n "));
    EXPECT_TRUE(body.isBlank());
    EXPECT_TRUE(body.document()->toPlainText().trimmed().isEmpty());
}
