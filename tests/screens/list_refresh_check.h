#pragma once

// Checks shared by the list screens. Those whose header refreshes the table
// (unit sets, products, organisations, and the lists that filter their rows
// here: support requests, notifications, broadcasts, templates, the
// administrative inbox): while the service answers late the rows stay shown
// while the list loads; when it is down they stay, the retry bar says the
// list could not be loaded, and its retry loads the list again.

#include "app/list/list_table_controller.h"
#include "core/i18n/text_keys.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_infinite_scroll.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/generic_table_view.h"

#include "fault.h"
#include "support/pending_timers.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

#include <functional>

#include <grpcpp/support/status.h>
#include <gtest/gtest.h>

// Waits until `box` has measured what it shows: the pauses its timers keep
// (after a change of its size) are over and the steps they put off to the
// next turn have run. A measure that finds the rows too few to fill the
// grid asks for the first page again: left for later, it would overtake the
// load a test starts next.
inline void waitUntilMeasured(const ListTableBox& box)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return morlan::test::pendingTimersDone(box); }, morlan::test::kWaitMs));
    QCoreApplication::processEvents();
}

// A check shared by the list screens whose header refresh loads the list
// again in place of its rows (users, the journal, workspaces, tariffs): when
// the service is down the list says that it could not be loaded, with the
// retry, never that it is empty; the retry loads it.
template <typename Service>
void expectAFailedReloadSaysSoAndRetries(Service& service, QWidget* screen, QAbstractButton* refresh,
                                         const char* listMethod, int rows, const std::function<void()>& addOne)
{
    auto* box = screen->findChild<ListTableBox*>();
    ASSERT_TRUE(box && refresh);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->grid() && box->grid()->rows().size() == rows; }, morlan::test::kWaitMs));
    waitUntilMeasured(*box);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const GenericTableInfiniteScroll* paging = box->table()->infiniteScroll();
            return !(paging && paging->running()) && refresh->isEnabled();
        },
        morlan::test::kWaitMs));
    auto shownRows = [&] { return int(box->grid()->rows().size()); };

    service.faults().failNext(listMethod, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    QWidget* retryBar = box->table()->retryBar();
    refresh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return retryBar->isVisible(); }, morlan::test::kWaitMs));
    EXPECT_EQ(shownRows(), 0);
    auto* said = retryBar->findChild<MyText*>();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), TR_KEY("table_rows_failed"));
    const QWidget* viewport = box->table()->view()->viewport();
    for (MyText* text : viewport->findChildren<MyText*>()) {
        EXPECT_FALSE(text->isVisible() && text->text() == TR_KEY("no_data")) << "a failed load reads as no data";
    }

    addOne();
    box->table()->retryFailedPage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownRows() == rows + 1; }, morlan::test::kWaitMs));
    EXPECT_FALSE(retryBar->isVisible());
}

// `screen` shows `rows` rows of the service's `listMethod`; `addOne` adds a
// row on the service.
template <typename Service>
void expectRefreshKeepsTheRowsWhenTheServiceIsDown(Service& service, QWidget* screen, const char* refreshName,
                                                   const char* listMethod, int rows,
                                                   const std::function<void()>& addOne)
{
    auto* box = screen->findChild<ListTableBox*>();
    auto* refresh = screen->findChild<QAbstractButton*>(QString::fromLatin1(refreshName));
    ASSERT_TRUE(box && refresh);
    // The table pages again, or the list loads its first page itself.
    const auto loading = [&] {
        return box->table()->infiniteScroll()->running() || box->listController()->isListBusy();
    };
    // The refresh is offered again once the list's view has caught up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->grid() != nullptr; }, morlan::test::kWaitMs));
    waitUntilMeasured(*box);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return box->grid() && box->grid()->rows().size() == rows && !loading() && refresh->isEnabled(); },
        morlan::test::kWaitMs));
    auto shownRows = [&] { return int(box->grid()->rows().size()); };

    // The failure is held while the rows are looked at.
    const auto gate = service.faults().holdNext(listMethod, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    refresh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loading() && gate->held() == 1; }, morlan::test::kWaitMs));
    EXPECT_EQ(shownRows(), rows) << "rows emptied while the refresh waits";
    gate->open();

    QWidget* retryBar = box->table()->retryBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return retryBar->isVisible(); }, morlan::test::kWaitMs));
    EXPECT_EQ(shownRows(), rows) << "rows emptied by the failed refresh";
    auto* said = retryBar->findChild<MyText*>();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), TR_KEY("table_rows_failed"));

    addOne();
    box->table()->retryFailedPage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownRows() == rows + 1; }, morlan::test::kWaitMs));
    EXPECT_FALSE(retryBar->isVisible());
}

// A list that loads its own first page (its search applied on the client):
// when the service is down at its first load, the list says that it could
// not be loaded, with the retry, never that it is empty; the retry loads its
// `rows` rows. `open` shows the screen.
template <typename Service>
void expectAFailedFirstLoadSaysSoAndRetries(Service& service, const std::function<QWidget*()>& open,
                                            const char* listMethod, int rows)
{
    service.faults().failNext(listMethod, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    QWidget* screen = open();
    auto* box = screen->findChild<ListTableBox*>();
    ASSERT_TRUE(box);
    QWidget* retryBar = box->table()->retryBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->grid() && retryBar->isVisible(); }, morlan::test::kWaitMs));
    EXPECT_EQ(box->grid()->rows().size(), 0);
    auto* said = retryBar->findChild<MyText*>();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), TR_KEY("table_rows_failed"));
    const QString emptyText = box->table()->params().emptyText;
    for (MyText* text : box->table()->findChildren<MyText*>()) {
        EXPECT_FALSE(text->isVisible() && text->text() == emptyText) << "a failed load reads as an empty list";
    }

    box->table()->retryFailedPage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->grid()->rows().size() == rows; }, morlan::test::kWaitMs));
    EXPECT_FALSE(retryBar->isVisible());
}
