// The live card's conversation as the reporter reads it, over the test
// service: the thread keeps its bottom in view when the window is made
// smaller or the composer grows, and a click on the thread takes the focus
// off the composer.

#include "support_fixture.h"

#include "screens/support/issue_card_controller.h"
#include "screens/support/issue_card_dialog.h"
#include "ui/markdown/broadcast_markdown_body.h"
#include "ui/kit/shift_enter_text_field.h"
#include "support/pending_timers.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

using morlan::test::runSync;

namespace {

class IssueCardDialogTest : public SupportFixture {
protected:
    void SetUp() override
    {
        SupportFixture::SetUp();
        host.resize(1200, 900);
        host.show();
    }
    void TearDown() override
    {
        if (card)
            card->reject();
        delete card.data();
        IssueCardServices::current() = [] { return IssueCardServices::application(); };
        SupportFixture::TearDown();
    }

    // Bob's issue with a long conversation, its card open for him and
    // scrolled to its end.
    void openLongConversation()
    {
        const UserIssue issue = createAsBob();
        for (int n = 1; n <= 12; ++n)
            runSync(issues->addComment(QStringLiteral("Answer %1: please count the shelf again, the M8 bolts on the upper row and the nuts beside them, and write down what you find there.").arg(n), {},
                                       issue.id));
        IssueCardServices s = servicesAs(bobId, false, false);
        IssueCardServices::current() = [s] { return s; };
        signInAs(bobId);
        card = new IssueCardDialog(&host, false, issue.id, std::nullopt);
        card->show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return card->controller()->issue() && !card->controller()->loading(); }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar()->maximum() > 0 && atBottom(); }, 30000));
        ASSERT_TRUE(card->composer()->isVisible());
    }

    QScrollBar *bar() const { return card->thread()->verticalScrollBar(); }
    bool atBottom() const { return bar()->value() == bar()->maximum(); }
    int threadHeight() const { return card->thread()->viewport()->height(); }

    QWidget host;
    QPointer<IssueCardDialog> card;
};

} // namespace

TEST_F(IssueCardDialogTest, TheThreadKeepsItsBottomWhenTheWindowShrinksOrTheComposerGrows)
{
    openLongConversation();
    const int before = threadHeight();

    // The user drags the window's corner up and in: the bubbles wrap anew
    // after the thread has shrunk.
    card->resizeBy(QStringLiteral("corner"), QPointF(-120, -200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadHeight() < before; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return atBottom(); }, 30000))
        << bar()->value() << " of " << bar()->maximum();
    // The rewrapping has run its course (its layouts and delayed steps): the
    // bubbles have not pushed the bottom away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return morlan::test::pendingTimersDone(*card); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(atBottom()) << bar()->value() << " of " << bar()->maximum();

    // Three lines in the composer make it taller and the thread shorter.
    const int shorter = threadHeight();
    card->composerField()->setPlainText(QStringLiteral("One\nTwo\nThree"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadHeight() < shorter; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return atBottom(); }, 30000))
        << bar()->value() << " of " << bar()->maximum();

    // Scrolled up, the line at the bottom edge stays there.
    bar()->setValue(bar()->maximum() / 2);
    const int offset = bar()->value();
    const int tall = threadHeight();
    card->resizeBy(QStringLiteral("bottom"), QPointF(0, -100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return threadHeight() < tall; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar()->value() == offset + (tall - threadHeight()); }, 30000))
        << bar()->value() << " from " << offset;
}

TEST_F(IssueCardDialogTest, AClickOnTheThreadTakesTheFocusOffTheComposer)
{
    openLongConversation();
    QApplication::setActiveWindow(card);
    card->composerField()->setFocus();
    QCoreApplication::processEvents(); // the focus events delivered; where there is no focus, the test is skipped
    if (!card->composerField()->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    auto *status = card->thread()->widget()->findChild<QWidget *>(QStringLiteral("statusLine"));
    ASSERT_TRUE(status);
    bar()->setValue(0);
    QTest::mouseClick(status, Qt::LeftButton);
    EXPECT_FALSE(card->composerField()->hasFocus());
    QTest::mouseClick(card->composerField(), Qt::LeftButton);
    EXPECT_TRUE(card->composerField()->hasFocus());
}

// Every message shows its whole text: each bubble's text is as high as its
// text laid out at the width it is shown at, for short and long messages,
// at a wide and at narrow windows (a bubble cut one line short hid the last
// line of its text).
TEST_F(IssueCardDialogTest, EveryMessageShowsItsWholeTextAtEveryWidth)
{
    const QStringList bodies = {
        QStringLiteral("Ok"),
        QStringLiteral("The count of M8 bolts on the upper shelf differs by 12 pcs. Sheet attached."),
        QStringLiteral("Please count the shelf again, the M8 bolts on the upper row and the nuts beside them, and "
                       "write down what you find there before the transfer between the warehouses."),
        QStringLiteral("## Recount\n\nFirst line of the answer.\n\n- the upper row\n- the lower row and the "
                       "transfer between them\n\n> quoted remark that runs on long enough to wrap at a narrow "
                       "width of the window"),
    };
    const UserIssue issue = createAsBob();
    for (const QString &body : bodies)
        runSync(issues->addComment(body, {}, issue.id));
    IssueCardServices s = servicesAs(bobId, false, false);
    IssueCardServices::current() = [s] { return s; };
    signInAs(bobId);
    card = new IssueCardDialog(&host, false, issue.id, std::nullopt);
    card->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->controller()->issue() && !card->controller()->loading(); }, 30000));

    for (const int width : {1100, 640, 480, 360}) {
        SCOPED_TRACE(width);
        card->resize(width, card->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return morlan::test::pendingTimersDone(*card); }, 30000));
        QCoreApplication::processEvents();
        const QList<BroadcastMarkdownBody *> shown = card->thread()->widget()->findChildren<BroadcastMarkdownBody *>();
        ASSERT_EQ(shown.size(), bodies.size() + 1); // the description and every comment
        for (BroadcastMarkdownBody *text : shown) {
            SCOPED_TRACE(text->markdownText().toStdString());
            // The text is laid out at the width it is shown at...
            EXPECT_EQ(int(text->document()->textWidth()), text->viewport()->width());
            // ...and all of it fits: nothing scrolls inside the bubble.
            EXPECT_LE(int(std::ceil(text->document()->size().height())), text->viewport()->height());
            EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
        }
    }
}
