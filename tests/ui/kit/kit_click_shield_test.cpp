// The click that closes a kit dialog, and the second click of the same
// double click, reach nothing beneath the dialog; other clicks and keys do.
// The mouse events go in as the window system delivers them (to a window,
// with time stamps), so Qt makes its own double clicks of them.

#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/kit_click_shield.h"

#include "support/wait.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using morlan::test::kWaitMs;

namespace {

// A window that notes every mouse press, release and double click it gets.
class Beneath : public QWidget
{
public:
    QList<QEvent::Type> heard;

protected:
    void mousePressEvent(QMouseEvent*) override { heard << QEvent::MouseButtonPress; }
    void mouseReleaseEvent(QMouseEvent*) override { heard << QEvent::MouseButtonRelease; }
    void mouseDoubleClickEvent(QMouseEvent*) override { heard << QEvent::MouseButtonDblClick; }
};

class ClickShieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        beneath.setGeometry(0, 0, 900, 700);
        beneath.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&beneath));
        // Well past any click of an earlier test, so Qt pairs none with ours.
        clock = QTest::lastMouseTimestamp + 100000;
    }
    void TearDown() override { QTest::lastMouseTimestamp = int(clock + 100000); }

    // A delete confirmation over the window, open, and the centre of its
    // delete button on the screen.
    QPointer<QDialog> openConfirmation(QPointF* deleteAt)
    {
        QDialog* dialog = createDeleteConfirmDialog(&beneath, QStringLiteral("Delete"), QStringLiteral("Sure?"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [this](int result) { results << result; });
        dialog->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* button = dialog->findChild<QWidget*>(QStringLiteral("confirmButton"));
        *deleteAt = QPointF(button->mapToGlobal(button->rect().center()));
        return dialog;
    }

    // One mouse event from the window system to `window`, `after` ms on.
    void send(QWindow* window, QPointF global, QEvent::Type type, int after)
    {
        clock += after;
        const Qt::MouseButtons state = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        qt_handleMouseEvent(window, QPointF(window->mapFromGlobal(global.toPoint())), global, state, Qt::LeftButton,
                            type, Qt::NoModifier, int(clock));
    }
    void click(QWindow* window, QPointF global, int after)
    {
        send(window, global, QEvent::MouseButtonPress, after);
        send(window, global, QEvent::MouseButtonRelease, 50);
    }

    Beneath beneath;
    quint64 clock = 0;
    QList<int> results;
};

} // namespace

TEST_F(ClickShieldTest, ADoubleClickOnDeleteConfirmsOnceAndReachesNothingBeneath)
{
    QPointF at;
    QPointer<QDialog> dialog = openConfirmation(&at);
    ASSERT_TRUE(beneath.geometry().contains(at.toPoint())); // the window lies under the button
    click(dialog->windowHandle(), at, 10);
    EXPECT_EQ(results, QList<int>{kDialogConfirmed});
    EXPECT_TRUE(!dialog || !dialog->isVisible());

    // The second click of the double click comes to the window beneath (Qt
    // makes a double click of its press): none of it is heard there.
    click(beneath.windowHandle(), at, 100);
    EXPECT_EQ(beneath.heard, QList<QEvent::Type>{});

    // The next click, past the double-click interval, is the user's own.
    click(beneath.windowHandle(), at, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    EXPECT_EQ(beneath.heard, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    EXPECT_FALSE(KitClickShield::isArmed());
    EXPECT_EQ(results.size(), 1);
}

TEST_F(ClickShieldTest, AQuickClickElsewhereOrAfterAKeyGoesThrough)
{
    // A click far from the closing one is no part of its double click.
    QPointF at;
    QPointer<QDialog> dialog = openConfirmation(&at);
    click(dialog->windowHandle(), at, 10);
    ASSERT_EQ(results, QList<int>{kDialogConfirmed});
    const QPointF elsewhere = QPointF(beneath.mapToGlobal(QPoint(20, 20)));
    click(beneath.windowHandle(), elsewhere, 100);
    EXPECT_EQ(beneath.heard, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    beneath.heard.clear();

    // Closed by a key: the click that follows at once is heard.
    dialog = openConfirmation(&at);
    clock += 1000;
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, kWaitMs));
    click(beneath.windowHandle(), at, 100);
    EXPECT_EQ(beneath.heard, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
}

