/*
 * Drives the table kit's row keys, checked-row cache, list merging, load-more rules and infinite
 * scroll without showing a widget. A fake scroll controller with settable fields takes the place
 * of the view, so a case picks the position and extent that the paging code reads. The load-more
 * tests feed flags through update() before they ask onScroll() or fillIfNeeded(), because the
 * answers depend on earlier calls. The infinite-scroll tests control when a page answers or fails,
 * then spin the event loop so that resumed coroutines can reach the model.
 */
#include "ui/kit/table/generic_table_checked_rows.h"
#include "ui/kit/table/generic_table_infinite_scroll.h"
#include "ui/kit/table/generic_table_load_more.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/paged_list.h"
#include "ui/kit/table/table_scroll_controller.h"
#include "ui/kit/table/table_viewport_paging.h"

#include "manual_page_source.h"
#include "support/coro.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives no value key, so the key falls back to the id cell: row("B") has the key "id:B", which the
// cache lookups below rely on.
GenericTableRow row(const QString& id, bool checked = false)
{
    return GenericTableRow({{QStringLiteral("id"), id}, {QStringLiteral("name"), QString(QStringLiteral("Row ") + id)}},
                           checked);
}

// Reads the id cell and not rowKey(), so expectations can be written as plain ids in display
// order.
QStringList keys(const QList<GenericTableRow>& rows)
{
    QStringList out;
    for (const GenericTableRow& r : rows) {
        out << r.cell(QStringLiteral("id")).toString();
    }
    return out;
}

// Starts attached, at the top and with extent 0, like a body whose rows do not fill it. Position
// is not clamped to the extent and moving it notifies nobody, so a test must call the scroll
// handler itself.
class FakeScroll : public TableScrollController
{
public:
    bool attached = true;
    double position = 0;
    double extent = 0;
    double viewport = 400;

    bool hasPosition() const override { return attached; }
    double pixels() const override { return position; }
    double maxScrollExtent() const override { return extent; }
    double viewportDimension() const override { return viewport; }
    void jumpTo(double p) override { position = p; }
};

// Work done in one pass can post more work, such as a resumed coroutine that starts the next one,
// so several passes are made. The number is fixed: a longer chain could still be unfinished when
// the expectations run.
void processEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace

// The key comes from the first source that holds a value: the value key, then id, inn and uuid,
// and the joined cells when none of these is there. The prefix names the source, so an id of 5 and
// a value key of 5 stay different.
TEST(GenericTableRow, RowKeyTable)
{
    struct Case {
        const char* name;
        GenericTableRow row;
        QString key;
    };
    // In the last case the cells are given as qty, name, note and come out sorted by field, so the
    // key does not depend on the order in which a row was filled. A cell without a value is
    // written as null, not left out.
    const Case cases[] = {
        {"value key wins over id", GenericTableRow({{"id", 5}}, false, QVariant(QStringLiteral("k7"))),
         "value_key:k7"},
        {"id", GenericTableRow({{"id", 42}, {"name", "x"}}), "id:42"},
        {"id without value falls to inn", GenericTableRow({{"id", QVariant()}, {"inn", "7700"}, {"uuid", "u"}}),
         "inn:7700"},
        {"uuid then guid", GenericTableRow({{"guid", "g"}, {"uuid", "u"}}), "uuid:u"},
        {"all cells in field order", GenericTableRow({{"qty", 3}, {"name", "bolt"}, {"note", QVariant()}}),
         "cells:name=bolt;note=null;qty=3;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.row.rowKey(), c.key) << c.name;
    }

    // The cached key follows a change of the cells.
    GenericTableRow r({{"name", "a"}});
    EXPECT_EQ(r.rowKey(), "cells:name=a;");
    r.setCell("id", 9);
    EXPECT_EQ(r.rowKey(), "id:9");
}

// rowsForDisplay() brings the cache in line with the incoming check marks and then puts the cached
// rows first. A cached row that comes in unchecked is dropped; one that the list lacks is kept,
// since its absence says nothing about its mark.
TEST(GenericTableCheckedRows, CheckedRowsOnTopFollowIncomingChecks)
{
    GenericTableCheckedRows cache;
    // Checks are tracked only after this call. The instance named off below never makes it, so its
    // checked row stays in place and is not cached.
    cache.setEnabled(true);

    EXPECT_EQ(keys(cache.rowsForDisplay({row("A"), row("B", true), row("C")}, true)),
              QStringList({"B", "A", "C"}));
    // The next list brings B unchecked: it leaves the top.
    EXPECT_EQ(keys(cache.rowsForDisplay({row("A"), row("B"), row("C"), row("D")}, true)),
              QStringList({"A", "B", "C", "D"}));
    EXPECT_TRUE(cache.isEmpty());

    // A checked row stays on top after a search that does not return it.
    cache.rowsForDisplay({row("A", true), row("B")}, true);
    EXPECT_EQ(keys(cache.rowsForDisplay({row("X"), row("Y")}, true)), QStringList({"A", "X", "Y"}));

    // Without "on top" the order is kept but the cache still follows.
    GenericTableCheckedRows plain;
    plain.setEnabled(true);
    EXPECT_EQ(keys(plain.rowsForDisplay({row("A"), row("B", true)}, false)), QStringList({"A", "B"}));
    EXPECT_TRUE(plain.contains("id:B"));

    // Without check support nothing changes and nothing is kept.
    GenericTableCheckedRows off;
    EXPECT_EQ(keys(off.rowsForDisplay({row("A"), row("B", true)}, true)), QStringList({"A", "B"}));
    EXPECT_TRUE(off.isEmpty());
}

TEST(GenericTableCheckedRows, EventsAndCopies)
{
    GenericTableCheckedRows cache;
    cache.setEnabled(true);
    const QList<GenericTableRow> shown = {row("A"), row("B"), row("C")};

    GenericTableRowCheckedEvent one;
    one.checked = true;
    // The row itself is unchecked; the mark comes from the event's flag, so the cache has to set
    // it on the copy it stores.
    one.row = row("B");
    cache.handleRowChecked(one, shown);
    ASSERT_EQ(cache.size(), 1);
    EXPECT_TRUE(cache.rows().first().checked()); // a checked copy

    GenericTableRowCheckedEvent all;
    // An all-rows event carries no row: the rows come from the shown list passed with it. B is
    // already cached and is not added twice, so only A and C are appended.
    all.allRows = true;
    all.checked = true;
    cache.handleRowChecked(all, shown);
    EXPECT_EQ(keys(cache.rows()), QStringList({"B", "A", "C"})); // B keeps its place

    // A, B and C stay cached because this list does not bring them, and Z joins them. Unchecking
    // only the shown rows would leave Z behind.
    cache.rowsForDisplay({row("Z", true)}, true); // a row not shown
    all.checked = false;
    cache.handleRowChecked(all, shown);
    EXPECT_TRUE(cache.isEmpty()); // hidden rows included

    // The copy carries the latest cells of a row that comes in checked again.
    cache.syncFromIncomingRows({row("A", true)});
    GenericTableRow renamed = row("A", true);
    // The id is untouched, so the key is still "id:A" and the second sync must replace the entry.
    // If it were appended, first() would still read "Row A".
    renamed.setCell("name", "Renamed");
    cache.syncFromIncomingRows({renamed});
    EXPECT_EQ(cache.rows().first().cell("name").toString(), "Renamed");
}

// Order, check mark and cell values all count; each of the unequal lists differs from the first in
// just one of them.
TEST(GenericTableCheckedRows, SameRowData)
{
    const QList<GenericTableRow> a = {row("1"), row("2")};
    EXPECT_TRUE(GenericTableCheckedRows::sameRowData(a, {row("1"), row("2")}));
    EXPECT_FALSE(GenericTableCheckedRows::sameRowData(a, {row("2"), row("1")}));
    EXPECT_FALSE(GenericTableCheckedRows::sameRowData(a, {row("1"), row("2", true)}));
    GenericTableRow changed = row("2");
    changed.setCell("name", "other");
    EXPECT_FALSE(GenericTableCheckedRows::sameRowData(a, {row("1"), changed}));
    // A missing cell equals a cell without a value.
    GenericTableRow withNull({{"id", "1"}, {"note", QVariant()}});
    EXPECT_TRUE(GenericTableCheckedRows::sameRowData({withNull}, {GenericTableRow({{"id", "1"}})}));
}

TEST(PagedList, MergeUniqueById)
{
    const QList<QString> existing = {"a", "b"};
    auto id = [](const QString& s) { return s; };
    // QList shares its buffer between copies, so equal pointers show that a merge with nothing new
    // returns the existing list without detaching or rebuilding it.
    EXPECT_EQ(mergeUniqueById(existing, QList<QString>{}, id).constData(), existing.constData());
    EXPECT_EQ(mergeUniqueById(existing, QList<QString>{"b", "a"}, id).constData(), existing.constData());
    // Ids are checked against the old list and against items added in the same call: b is known,
    // and the second c repeats the first.
    EXPECT_EQ(mergeUniqueById(existing, QList<QString>{"b", "c", "c"}, id), QList<QString>({"a", "b", "c"}));
}

TEST(TableViewportPaging, NeedsMoreRowsAndFill)
{
    FakeScroll scroll;
    EXPECT_FALSE(tableViewportNeedsMoreRows(nullptr));
    scroll.attached = false;
    EXPECT_FALSE(tableViewportNeedsMoreRows(&scroll));
    scroll.attached = true;
    // Extent 0 means there is nothing to scroll, so the user could not ask for more rows by
    // scrolling. One pixel of extent is already enough to end the need.
    scroll.extent = 0;
    EXPECT_TRUE(tableViewportNeedsMoreRows(&scroll));
    scroll.extent = 1;
    EXPECT_FALSE(tableViewportNeedsMoreRows(&scroll));
    // Comparisons with NaN are false, so a condition written as a negation, such as not greater
    // than 0, would wrongly ask for rows here.
    scroll.extent = std::nan("");
    EXPECT_FALSE(tableViewportNeedsMoreRows(&scroll));

    GenericTableModel model;
    GenericTableStateManager sm(&model);
    // A fill request travels as the manager's column-filter event, so counting this signal shows
    // whether one was sent.
    QSignalSpy events(&sm, &GenericTableStateManager::columnFilterSet);
    scroll.extent = 0;
    fillInfinityViewportIfNeeded(false, &scroll, &sm);
    EXPECT_EQ(events.size(), 0);
    fillInfinityViewportIfNeeded(true, &scroll, &sm);
    EXPECT_EQ(events.size(), 1);
    requestInfinityScrollFill(nullptr); // nothing, no crash
}

TEST(GenericTableLoadMore, AsksWithin240OncePerPage)
{
    FakeScroll scroll;
    scroll.extent = 2000;
    GenericTableLoadMore lm;
    // Going by the cases below, the values mean: handler present, more pages, loading, loading
    // more, and the number of rows.
    lm.update({true, true, false, false, 40});

    // The distance left is extent minus position: 241 is one pixel too far, while 240 still counts
    // as near the end.
    scroll.position = 2000 - 241;
    EXPECT_FALSE(lm.onScroll(scroll, true));
    scroll.position = 2000 - 240;
    EXPECT_TRUE(lm.onScroll(scroll, true));
    // More scroll events before the owner's flags arrive: not asked again.
    scroll.position = 2000;
    EXPECT_FALSE(lm.onScroll(scroll, true));
    // From here the owner's loading-more flag blocks further requests. Its fall in a later
    // update() makes that call return true, with or without new rows.
    lm.update({true, true, false, true, 40});
    EXPECT_FALSE(lm.onScroll(scroll, true));
    // The page arrives: a fill is due and the next page may be asked.
    EXPECT_TRUE(lm.update({true, true, false, false, 60}));
    EXPECT_TRUE(lm.onScroll(scroll, true));

    // Never while loading, without more pages, or without a handler.
    for (GenericTableLoadMore::State s : {GenericTableLoadMore::State{true, true, true, false, 80},
                                          GenericTableLoadMore::State{true, false, false, false, 80},
                                          GenericTableLoadMore::State{false, true, false, false, 80},
                                          GenericTableLoadMore::State{true, true, false, true, 80}}) {
        // A fresh object has no earlier request to remember, and the scroll still stands at its
        // end, so onScroll() can only be refused because of the flags.
        GenericTableLoadMore other;
        other.update(s);
        EXPECT_FALSE(other.onScroll(scroll, true));
        EXPECT_FALSE(other.fillIfNeeded(&scroll));
    }
}

// An unfilled body asks by itself, and a failed load leaves it just as unfilled. The row count is
// 5 before and after the load, so automatic requests must stop or they would repeat without end.
TEST(GenericTableLoadMore, FailedPageIsNotRequestedInALoop)
{
    FakeScroll scroll; // extent 0: the rows do not fill the body
    GenericTableLoadMore lm;
    lm.update({true, true, false, false, 5});
    EXPECT_TRUE(lm.fillIfNeeded(&scroll));
    lm.update({true, true, false, true, 5});
    // The load fails: loading-more ends without new rows.
    EXPECT_TRUE(lm.update({true, true, false, false, 5}));
    EXPECT_FALSE(lm.fillIfNeeded(&scroll));
    // The second argument marks a scroll made by the user: false leaves the hold in place, true
    // lifts it.
    EXPECT_FALSE(lm.onScroll(scroll, false));
    // The user scrolls: asked again.
    EXPECT_TRUE(lm.onScroll(scroll, true));
}

namespace {

// Ids run up to from + count - 1, so pageRows(0, 20) ends with "19", the id expected in the next
// request.
QList<GenericTableRow> pageRows(int from, int count)
{
    QList<GenericTableRow> rows;
    for (int i = from; i < from + count; ++i) {
        rows << row(QString::number(i));
    }
    return rows;
}

} // namespace

TEST(GenericTableInfiniteScroll, PagesAndStaleAnswers)
{
    GenericTableModel model;
    GenericTableStateManager sm(&model);
    FakeScroll scroll;
    // The body can scroll, so the first page is not followed by an automatic one and the request
    // count stays at 1.
    scroll.extent = 500;
    sm.setVerticalScroll(&scroll);
    ManualPageSource pages;
    GenericTableInfiniteScroll paging(&sm, pages.source());

    paging.start();
    ASSERT_EQ(pages.requests.size(), 1);
    EXPECT_FALSE(pages.requests[0]->last.has_value());
    EXPECT_TRUE(sm.showLoading());
    paging.onScrolled(); // a request runs: nothing more
    EXPECT_EQ(pages.requests.size(), 1);
    pages.requests[0]->answer({pageRows(0, 20), false});
    processEvents();
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_FALSE(sm.showLoading());

    // Not at the very end: nothing; at the end: the next page with the last row.
    scroll.position = 499;
    paging.onScrolled();
    EXPECT_EQ(pages.requests.size(), 1);
    scroll.position = 500;
    paging.onScrolled();
    ASSERT_EQ(pages.requests.size(), 2);
    EXPECT_EQ(pages.requests[1]->last->cell("id").toString(), "19");

    // A new search (column-filter event) while page 2 is on its way.
    sm.addColumnFilterEvent();
    ASSERT_EQ(pages.requests.size(), 3);
    EXPECT_FALSE(pages.requests[2]->last.has_value());
    pages.requests[2]->answer({pageRows(100, 3), true});
    processEvents();
    // The stale page 2 answers late: it is dropped.
    pages.requests[1]->answer({pageRows(20, 20), false});
    processEvents();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rowAt(0).cell("id").toString(), "100");
    EXPECT_EQ(scroll.position, 0);
    // The last page came: no more requests.
    scroll.position = scroll.extent;
    paging.onScrolled();
    EXPECT_EQ(pages.requests.size(), 3);
}

// Calls 1 and 2 bring two rows each, and with the extent still 0 each leads to the next request.
// Call 3 throws and ends the chain: 4 rows, one signal and no fourth call.
TEST(GenericTableInfiniteScroll, KeepsLoadingWhileTheBodyCannotScrollAndSurvivesFailures)
{
    GenericTableModel model;
    GenericTableStateManager sm(&model);
    FakeScroll scroll; // extent 0
    sm.setVerticalScroll(&scroll);
    int calls = 0;
    GenericTableInfiniteScroll paging(&sm, [&](std::optional<GenericTableRow>) -> QCoro::Task<GenericTablePage> {
        ++calls;
        if (calls == 3) {
            // The lambda is a coroutine, so the exception does not leave the call itself; it is
            // kept in the task and rethrown where the task is awaited.
            throw std::runtime_error("service down");
        }
        // No page is marked as last, so only the failure can stop the requests.
        co_return GenericTablePage{pageRows(calls * 10, 2), false};
    });
    QSignalSpy failed(&paging, &GenericTableInfiniteScroll::pageFailed);
    paging.start();
    processEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(failed.size(), 1);
    // A request still marked as running would make onScrolled() ignore later scrolls, so a failure
    // has to clear that state too.
    EXPECT_FALSE(paging.running());
}
