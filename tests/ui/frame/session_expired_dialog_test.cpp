/*
 * Runs the session-expired dialog twice: with no navigator set, and then over a shown window,
 * where a timer callback finds the alert and clicks its only button while runSync is still
 * waiting.
 */
#include "ui/navigation/navigator.h"
#include "ui/frame/session_expired_dialog.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/coro.h"

TEST(SessionExpiredDialog, DoesNothingWithoutNavigatorAndCompletesWhenClosed)
{
    NavigationService::setInstance(nullptr);
    morlan::test::runSync(showSessionExpiredDialog()); // returns at once

    Navigator navigator({NamedRoute{QStringLiteral("/"), [](const QVariant&, QWidget* parent) { return new QWidget(parent); }, {}}});
    QWidget window;
    navigator.host()->setParent(&window);
    navigator.pushNamed(QStringLiteral("/"));
    window.show();
    NavigationService::setInstance(&navigator);

    bool sawDialog = false;
    // Queued before the dialog opens, since runSync below comes back only after the click made
    // here.
    QTimer::singleShot(0, [&] {
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("sessionExpiredDialog"));
        ASSERT_NE(box, nullptr);
        sawDialog = true;
        EXPECT_EQ(box->windowTitle(), Translator::translate(TR_KEY("session_expired")));
        ASSERT_EQ(box->buttons().size(), 1);
        box->buttons().first()->click();
    });
    morlan::test::runSync(showSessionExpiredDialog());
    EXPECT_TRUE(sawDialog);
    // A deletion put off with deleteLater waits for an event loop, so it is forced here before
    // looking for leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty()) << "the alert is gone once closed";
    // The navigator is a local, so the global pointer is cleared before it is destroyed.
    NavigationService::setInstance(nullptr);
}
