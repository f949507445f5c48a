/*
 * Drives a BroadcastMarkdownBody directly and checks what it reports: task toggles through the
 * constructor's callback, links through the link opener, and later renders through the rendered
 * signal. Anchors go into activateAnchor as task:N or as a URL, without any mouse click. The
 * render test changes the theme and style sheet of the whole process, so it puts both back on
 * exit.
 */
#include "ui/markdown/broadcast_markdown_body.h"

#include "app/frame_scheduler.h"
#include "core/storage/theme_customizer.h"
#include "ui/theme/admin_theme.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(BroadcastMarkdownBody, TaskIndexesSpanTheWholeTextAndLinksFollowTheRule)
{
    QList<int> toggled;
    QStringList opened;
    // The second box sits inside a center block, so index 1 is right only if the numbering runs on
    // through the block instead of starting again at 0.
    BroadcastMarkdownBody body(QStringLiteral("- [ ] left\n\n:::center\n- [x] centred\n:::"),
                               [&toggled](int i) { toggled << i; });
    body.setLinkOpener([&opened](const QString& url) { opened << url; });
    EXPECT_EQ(body.taskCount(), 2);
    body.activateAnchor(QStringLiteral("task:1"));
    EXPECT_EQ(toggled, QList<int>{1});

    // None of these may reach the opener, and task:x, having no number, must not reach the
    // callback either.
    for (const char* href : {"javascript:alert(1)", "ftp://e.com", "/relative", "", "task:x"}) {
        body.activateAnchor(QString::fromUtf8(href));
    }
    // The scheme is matched whatever its case, and blanks around a target are cut, but the case of
    // the text is kept.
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

// The text is rendered once: a parent, a style sheet, being shown, resized
// or given a palette of the same theme renders nothing again; a switch of
// the theme renders it once more (the palette's change and the theme's
// notification both arrive), and so does a new text.
TEST(BroadcastMarkdownBody, RendersItsTextOnceAndAgainOnlyForANewLook)
{
    ThemeCustomizer::resetForTesting();
    AppTheme::setTheme(AppTheme::lightTheme());
    AppNotifier notifier;
    AppStyle::init();
    // A failed ASSERT returns early, so the restoring hangs on the scope and not on reaching the
    // last line.
    const auto restore = qScopeGuard([] {
        ThemeCustomizer::resetForTesting();
        AppTheme::setTheme(AppTheme::lightTheme());
        AdminTheme::setTheme();
        qApp->setStyleSheet(QString());
    });
    const auto afterFrame = [] {
        QObject probe;
        bool done = false;
        FrameScheduler::postFrame(&probe, [&done] { done = true; });
        return QTest::qWaitFor([&done] { return done; }, 10000);
    };

    auto* body = new BroadcastMarkdownBody(QStringLiteral("# Title\n\n| a | b |\n| - | - |\n| 1 | 2 |\n\ntext"));
    int renders = 0;
    // Connected after construction, so the first render is not counted: 0 below, with the title
    // already in the document, means nothing was rendered again.
    QObject::connect(body, &BroadcastMarkdownBody::rendered, [&renders] { ++renders; });
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { font-size: 15px; }"));
    auto* column = new QVBoxLayout(&window);
    column->addWidget(body);
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(afterFrame());
    window.resize(300, 500);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Base, Qt::yellow);
    window.setPalette(palette);
    ASSERT_TRUE(afterFrame());
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(body->document()->toPlainText().left(5), QStringLiteral("Title"));

    // Kept only to compare addresses: a switch of theme must give the body another document.
    const QTextDocument* light = body->document();
    ThemeCustomizer::setTheme(ThemeMode::dark);
    ASSERT_TRUE(afterFrame());
    EXPECT_EQ(renders, 1);
    EXPECT_NE(body->document(), light);

    // The same text set twice adds one render, from 1 to 2, and it is done before the call
    // returns, as no frame is awaited here.
    body->setMarkdownText(QStringLiteral("other"));
    body->setMarkdownText(QStringLiteral("other"));
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(body->document()->toPlainText(), QStringLiteral("other"));
}

// A new text keeps the reader where they were in a long one.
TEST(BroadcastMarkdownBody, ANewTextKeepsTheScrolledPosition)
{
    QString text;
    for (int i = 0; i < 400; ++i) {
        text += QStringLiteral("Paragraph %1 of a long broadcast.\n\n").arg(i);
    }
    BroadcastMarkdownBody body(text);
    body.resize(400, 300);
    body.show();
    QScrollBar* bar = body.verticalScrollBar();
    // The range grows as the text is laid out; a value of 2500 set too early would be cut to the
    // smaller maximum.
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 3000; }, 10000));
    bar->setValue(2500);
    body.setMarkdownText(text + QStringLiteral("One more line."));
    EXPECT_EQ(bar->value(), 2500);
}
