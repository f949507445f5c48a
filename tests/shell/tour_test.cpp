// The whole program along a user's paths, against the local test service
// with the demo data: every route the left bar offers, as the service's
// administrator, as a workspace's owner and as a plain member; every dialog
// the toolbars and first rows offer, opened and closed by its close button
// and by Escape; language and theme switched;
// a workspace connected and left; signed out and in again. In the
// sanitizer build any memory fault ends the test; Qt's reports of a broken
// lifetime fail it (tests/support/qt_fault_messages.h).
//
// Each test is a process of its own (CTest runs each case alone), so every
// walk starts from a fresh program.

#include "tour_driver.h"

#include "app/navigation/route_names.h"

#include "user_service_state.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>



using tour::CloseBy;
using tour::TourDriver;

namespace {

// Walks every route the left bar offers and the dialogs of each; returns the
// routes seen.
QStringList walkEveryRoute(TourDriver& tour, const QStringList& skip = {})
{
    QStringList seen;
    const QStringList routes = tour.navigationRoutes();
    EXPECT_FALSE(routes.isEmpty());
    for (const QString& route : routes) {
        tour.openRoute(route);
        if (::testing::Test::HasFatalFailure())
            return seen;
        tour.expectPageShowsSomething();
        tour.exercisePage(skip);
        seen << route;
        // Move on through the left bar, as the user does after a dialog.
    }
    return seen;
}

QWidget* visibleChild(QWidget* root, const char* className)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->inherits(className) && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

// ---- The tour

TEST(Tour, EveryRouteAndDialogAsTheServiceAdministrator)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Connecting would change the left bar under the walk: done in its own test.
    const QStringList seen = walkEveryRoute(tour, {QStringLiteral("workspace_connect")});
    EXPECT_TRUE(seen.contains(RouteNames::adminUnitList)) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(seen.contains(RouteNames::adminIssues)) << seen.join(QLatin1Char(' ')).toStdString();
}

TEST(Tour, EveryWorkspaceRouteAndDialogAsItsOwnerThenLeaves)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QStringList seen = walkEveryRoute(tour);
    EXPECT_TRUE(seen.contains(RouteNames::wsJournal)) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(seen.contains(RouteNames::wsUnits)) << seen.join(QLatin1Char(' ')).toStdString();

    // Leave the workspace through the left bar: back on the workspace list.
    QWidget* leave = tour.shownWidget(QStringLiteral("LeaveWorkspaceEntry"));
    ASSERT_NE(leave, nullptr);
    TourDriver::clickWidget(leave);
    EXPECT_TRUE(TourDriver::waitUntil([&] { return tour.route() == RouteNames::workspaceList; }))
        << "leaving the workspace stayed on " << tour.route().toStdString();
    EXPECT_FALSE(tour.navigationRoutes().contains(RouteNames::wsJournal));
}

TEST(Tour, EveryWorkspaceRouteAsAPlainMember)
{
    TourDriver tour;
    tour.signIn(TourDriver::memberEmail(), TourDriver::memberPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QStringList seen = walkEveryRoute(tour);
    EXPECT_TRUE(seen.contains(RouteNames::wsWarehouses)) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(seen.contains(RouteNames::adminIssues)) << "a plain member reaches the administration";
}

TEST(Tour, LanguageAndThemeTwiceThenSignOutAndIn)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.openRoute(RouteNames::adminUnitList);
    for (const char* code : {"ru", "en", "ru", "en"}) {
        tour.switchLanguage(QString::fromLatin1(code));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        tour.expectPageShowsSomething();
    }
    tour.toggleTheme();
    tour.toggleTheme();
    tour.openRoute(RouteNames::orgList);
    tour.expectPageShowsSomething();
    tour.signOut();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.openRoute(RouteNames::adminUnitList);
    tour.expectPageShowsSomething();
}

// ---- Reported crashes, each as the user met it

TEST(TourRecipes, UnitSetEditClosedByItsCrossThenAnotherEntry)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    tour.openRoute(RouteNames::wsUnits);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QAbstractButton* edit = nullptr;
    for (const QPointer<QWidget>& w : tour.firstRowActions()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w.data()); b && b->toolTip().contains(QLatin1String("dit")))
            edit = b;
    }
    ASSERT_NE(edit, nullptr) << "the unit set row has no edit action";
    edit->click();
    ASSERT_TRUE(TourDriver::waitUntil([&] { return !tour.openWindows().isEmpty(); }));
    TourDriver::settle(300);
    EXPECT_EQ(tour.closeWindows(CloseBy::closeButton), 1);
    tour.openRoute(RouteNames::wsUsers);
    tour.openRoute(RouteNames::wsProducts);
    tour.expectPageShowsSomething();
}

TEST(TourRecipes, UsersFilteredToTwoRowsThenAnotherEntry)
{
    TourDriver tour;
    tour.service().state().with<testservice::UserAccounts>([](testservice::UserAccounts& a) {
        a.add("ivan.sidorov@morlan.test", "Ivan Sidorov");
    });
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.openRoute(RouteNames::memberList);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QLineEdit* filter = nullptr;
    for (QLineEdit* e : tour.page()->findChildren<QLineEdit*>()) {
        if (e->isVisible() && e->isEnabled())
            filter = e;
    }
    ASSERT_NE(filter, nullptr);
    QTest::keyClicks(filter, QStringLiteral("ivan"));
    QAbstractItemView* table = nullptr;
    EXPECT_TRUE(TourDriver::waitUntil([&] {
        for (QAbstractItemView* v : tour.page()->findChildren<QAbstractItemView*>()) {
            if (v->isVisible() && v->model() && v->model()->rowCount() == 2)
                table = v;
        }
        return table != nullptr;
    })) << "the filter 'ivan' does not show two rows";
    TourDriver::settle(300);
    // The filter cleared again: the whole list comes back.
    filter->selectAll();
    QTest::keyClick(filter, Qt::Key_Backspace);
    EXPECT_TRUE(TourDriver::waitUntil([&] { return table && table->model()->rowCount() > 2; }));
    tour.openRoute(RouteNames::orgList);
    tour.openRoute(RouteNames::adminUnitList);
    tour.expectPageShowsSomething();
}

TEST(TourRecipes, ResolvingASupportRequestWithANote)
{
    TourDriver tour;
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.openRoute(RouteNames::adminIssues);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto* resolved = tour.page()->findChild<QCheckBox*>(QStringLiteral("status:resolved"));
    ASSERT_NE(resolved, nullptr);
    if (resolved->isChecked())
        resolved->click();
    TourDriver::settle(500);
    ASSERT_TRUE(TourDriver::waitUntil([&] { return tour.tickRow(0); })) << "no request to tick";
    QAbstractButton* resolve = nullptr;
    ASSERT_TRUE(TourDriver::waitUntil([&] {
        resolve = tour.findButton(QStringLiteral("issue_bulk_resolve"));
        return resolve && resolve->isEnabled();
    }));
    resolve->click();
    ASSERT_TRUE(TourDriver::waitUntil([&] { return !tour.openWindows().isEmpty(); }));
    QWidget* dialog = tour.openWindows().last();
    TourDriver::settle(200);
    if (auto* note = visibleChild(dialog, "QPlainTextEdit"))
        QTest::keyClicks(note, QStringLiteral("Fixed in the last update."));
    else if (auto* text = visibleChild(dialog, "QTextEdit"))
        QTest::keyClicks(text, QStringLiteral("Fixed in the last update."));
    else if (auto* line = visibleChild(dialog, "QLineEdit"))
        QTest::keyClicks(line, QStringLiteral("Fixed in the last update."));
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->isEnabled() && b->inherits("FormPrimaryButton"))
            ok = b;
    }
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_TRUE(TourDriver::waitUntil([&] { return tour.openWindows().isEmpty(); }));
    TourDriver::settle(1500);
    EXPECT_TRUE(tour.service().recorder().last("/morlan.IssuesService/ResolveIssuesBatch").has_value());
    tour.openRoute(RouteNames::adminInbox);
    tour.expectPageShowsSomething();
}
