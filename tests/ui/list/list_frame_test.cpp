// The list-screen frame: the shared number helpers, the page padding, the
// counter, the search debounce, and the table box's paging over a
// controller (hand-off flags, paging after a refresh, checked rows first).
#include "app/list/list_page.h"
#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "core/utils/screen_numbers.h"
#include "ui/kit/list/list_screen.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/generic_table_view.h"
#include "ui/kit/table/table_scroll_controller.h"

#include <QCoroTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/pending_timers.h"
#include "support/shot_by_hand.h"
#include "support/wait.h"

using morlan::test::kWaitMs;

using morlan::_quantize;
using morlan::_two;

TEST(ListFrameNumbers, QuantizeTwoAndPadding)
{
    struct Case { double width; double quantized; double padding; };
    const Case cases[] = {
        {1189.9, 1180, 12}, {1189, 1180, 12}, {1190, 1200, 24}, {1210, 1220, 24},
        {1199, 1200, 24}, {0, 0, 12}, {-30, -40, 12}, {2560, 2560, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(_quantize(c.width), c.quantized);
        EXPECT_DOUBLE_EQ(ListScreen::paddingForWidth(c.width), c.padding);
    }
    EXPECT_DOUBLE_EQ(_quantize(1189.9, 0), 1189.9);
    EXPECT_DOUBLE_EQ(_quantize(1189.9, -5), 1189.9);
    EXPECT_DOUBLE_EQ(_quantize(50, 40), 40); // 1.25 steps
    EXPECT_DOUBLE_EQ(_quantize(60, 40), 80); // a half goes away from zero

    const std::pair<int, const char*> two[] = {{0, "00"}, {5, "05"}, {7, "07"}, {12, "12"}, {123, "123"}};
    for (const auto& [value, text] : two) {
        EXPECT_EQ(_two(value), QString::fromLatin1(text));
    }
}

namespace {

struct CounterScroll : TableScrollController
{
    bool attached = true;
    double offset = 0;
    double viewport = 300;
    double extent = 1000;
    bool hasPosition() const override { return attached; }
    double pixels() const override { return offset; }
    double maxScrollExtent() const override { return extent; }
    double viewportDimension() const override { return viewport; }
    void jumpTo(double p) override { offset = p; }
};

} // namespace

TEST(ListFrameCounter, RowsSeenOverTotal)
{
    CounterScroll scroll;
    CounterScroll detached;
    detached.attached = false;
    struct Case { int rows; int total; const TableScrollController* scroll; double offset; const char* text; };
    const Case cases[] = {
        {0, 0, nullptr, 0, "0 / 0"},        // nothing yet
        {0, 45, &scroll, 0, "0 / 45"},      // no rows
        {20, 45, nullptr, 0, "20 / 45"},    // no scroll position
        {20, 45, &detached, 0, "20 / 45"},
        {20, 45, &scroll, 0, "7 / 45"},     // ceil(300 / 48)
        {20, 45, &scroll, 5000, "20 / 45"}, // never more than the rows loaded
        {3, 3, &scroll, 0, "3 / 3"},
    };
    for (const Case& c : cases) {
        scroll.offset = c.offset;
        EXPECT_EQ(ListTableBox::counterTextFor(c.rows, c.total, c.scroll, 48), QString::fromLatin1(c.text));
    }
    CounterScroll tiny;
    tiny.viewport = 0;
    EXPECT_EQ(ListTableBox::counterTextFor(20, 45, &tiny, 48), QStringLiteral("1 / 45")); // raised to 1
}

namespace {

// A list controller over an in-memory "service" of numbered rows.
class FakeListController : public MyController, public ListTableController
{
public:
    QStringList service;   // all ids on the service, filtered by `search`
    QStringList rows;      // loaded rows
    QSet<QString> selected;
    QString search;
    int resets = 0;
    QStringList searches;
    int requests = 0;
    int pageRows = 20;

    MyController* listViewController() override { return this; }
    void resetSearchState(const QString& text) override
    {
        searches << text;
        search = text;
        page = total = totalPages = 0;
        rows.clear();
        startListGeneration();
    }
    void selectAllFiltered() override
    {
        for (const QString& r : rows) {
            selected.insert(r);
        }
    }
    void deselectAllFiltered() override { selected.clear(); }
    void setRowSelected(const QString& id, bool on) override
    {
        if (on) {
            selected.insert(id);
        } else {
            selected.remove(id);
        }
    }
    bool isRowSelected(const QString& id) const override { return selected.contains(id); }
    bool isListBusy() const override { return false; }
    int bulkCount() const override { return int(selected.size()); }

    QStringList matching() const
    {
        QStringList out;
        for (const QString& s : service) {
            if (search.isEmpty() || s.contains(search)) {
                out << s;
            }
        }
        return out;
    }

    QCoro::Task<ListPage<QString>> fetchPageForScroll(bool reset)
    {
        if (reset) {
            ++resets;
            page = total = totalPages = 0;
            rows.clear();
        }
        const quint64 gen = reset ? startListGeneration() : listGeneration();
        ++requests;
        const int want = page + 1;
        QPointer<MyController> self(this);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (!self) {
            co_return ListPage<QString>{};
        }
        const QStringList all = matching();
        const QStringList items = all.mid((want - 1) * pageRows, pageRows);
        if (!isCurrentListGeneration(gen)) {
            co_return ListPage<QString>{{}, !hasMorePages()};
        }
        page = want;
        total = int(all.size());
        totalPages = (total + pageRows - 1) / pageRows;
        rows += items;
        co_return ListPage<QString>{items, page >= totalPages};
    }

    // The header's refresh: the first page again, handed over as rowsChanged.
    void refresh()
    {
        startListGeneration();
        const QStringList all = matching();
        rows = all.mid(0, 20);
        page = 1;
        total = int(all.size());
        totalPages = (total + 19) / 20;
        rowsChanged = true;
        update({QStringLiteral("fake_table")});
    }
};

class FakeBox : public ListTableBox
{
public:
    FakeBox(FakeListController* c, bool checkedFirst, int extraColumns = 0)
        : ListTableBox(c, {QStringLiteral("fake_table_v1"), QStringLiteral("fake_table"), QString(), checkedFirst})
        , ctrl(c)
        , extra(extraColumns)
    {
        setUpTable();
    }
    FakeListController* ctrl;
    bool endControllerAfterPage = false;
    int extra = 0;
    QStringList tapped;

protected:
    QList<GenericTableColumn> buildColumns() override
    {
        QList<GenericTableColumn> columns{GenericTableColumn{QStringLiteral("check"), QString(), 48, 48, {}, {}, {}, {}, true},
                                          GenericTableColumn{QStringLiteral("name"), QStringLiteral("Name"), 200, 80}};
        for (int i = 0; i < extra; ++i) {
            columns << GenericTableColumn{QStringLiteral("c%1").arg(i), QStringLiteral("Column %1").arg(i), 160, 120};
        }
        return columns;
    }
    static GenericTableRow row(const QString& id)
    {
        return GenericTableRow({{QStringLiteral("name"), id}}, false, id);
    }
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override
    {
        QPointer<FakeBox> self(this);
        const ListPage<QString> p = co_await ctrl->fetchPageForScroll(reset);
        if (self && endControllerAfterPage) {
            delete ctrl;
            ctrl = nullptr;
        }
        GenericTablePage out;
        for (const QString& id : p.items) {
            out.rows << row(id);
        }
        out.isLast = p.isLast;
        co_return out;
    }
    QList<GenericTableRow> shownRows() const override
    {
        QList<GenericTableRow> out;
        for (const QString& id : ctrl->rows) {
            out << row(id);
        }
        return out;
    }
    void rowTapped(const GenericTableRow& r) override { tapped << r.key().toString(); }
};

QStringList gridIds(const ListTableBox& box)
{
    QStringList out;
    if (box.grid()) {
        for (const GenericTableRow& r : box.grid()->rows()) {
            out << r.key().toString();
        }
    }
    return out;
}

QStringList numbered(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i) {
        out << QStringLiteral("row-%1").arg(i, 3, 10, QLatin1Char('0'));
    }
    return out;
}

void scrollToEnd(ListTableBox& box)
{
    QScrollBar* bar = box.table()->view()->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace

TEST(ListTableBoxPaging, AControllerEndedBeforeAPagesLastStepIsNotRead)
{
    // The page's last step (checked rows first, the counter) runs on the
    // next turn of the loop; the controller ends before it.
    auto* ctrl = new FakeListController;
    ctrl->service = numbered(5);
    FakeBox box(ctrl, true);
    box.endControllerAfterPage = true;
    box.resize(700, 500);
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.ctrl == nullptr; }, kWaitMs));
    QCoreApplication::processEvents(); // the page's last step runs and must not touch the ended controller
    EXPECT_TRUE(box.counterText().endsWith(QStringLiteral(" / 0"))) << box.counterText().toStdString();
    EXPECT_FALSE(box.offers(ListRights::Action::create));
}

TEST(ListTableBoxPaging, PagesSearchRefreshAndCheckedFirst)
{
    FakeListController ctrl;
    ctrl.service = numbered(45);
    FakeBox box(&ctrl, true);
    box.resize(700, 500);
    box.show();

    // The first page comes with the grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 20; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.counterText().endsWith(QStringLiteral(" / 45")); }, kWaitMs));
    EXPECT_FALSE(box.counterText().startsWith(QStringLiteral("0 ")));

    // Scrolling to the end loads the next pages, up to the last.
    scrollToEnd(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 40; }, kWaitMs));
    scrollToEnd(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 45; }, kWaitMs));
    EXPECT_EQ(gridIds(box), ctrl.rows);

    // A refresh of the first page refills the grid; scrolling then loads the
    // pages after it again. (Seen from the top: a view left at the end would
    // at once ask for the page after the refilled one.)
    box.table()->view()->verticalScrollBar()->setValue(0);
    const int requestsBefore = ctrl.requests;
    ctrl.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 20; }, kWaitMs));
    EXPECT_FALSE(ctrl.rowsChanged);
    EXPECT_EQ(ctrl.requests, requestsBefore);
    scrollToEnd(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 40; }, kWaitMs));
    EXPECT_EQ(gridIds(box), ctrl.rows);

    // Refreshed with the view at the end, the page after the refilled one
    // follows by itself.
    scrollToEnd(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 45; }, kWaitMs));
    ctrl.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 40 && ctrl.rows.size() == 40 && !ctrl.rowsChanged; }, kWaitMs));
    EXPECT_EQ(gridIds(box), ctrl.rows);

    // Three quick keys make one search, with the text trimmed.
    const int resetsBefore = ctrl.resets;
    QLineEdit* edit = box.table()->searchEdit();
    QTest::keyClicks(edit, QStringLiteral(" 01"));
    QTest::keyClicks(edit, QStringLiteral("  "));
    EXPECT_TRUE(ctrl.searches.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl.searches.size() == 1; }, kWaitMs));
    EXPECT_EQ(ctrl.searches, QStringList{QStringLiteral("01")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl.resets == resetsBefore + 1; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 11; }, kWaitMs)); // row-001, row-010 .. row-019
    EXPECT_FALSE(ctrl.typedSearch.isPending()); // no second search can follow
    EXPECT_EQ(ctrl.searches.size(), 1);
    EXPECT_TRUE(box.counterText().endsWith(QStringLiteral(" / 11"))) << qPrintable(box.counterText());

    // Checking a row puts it first; the controller hears the row's id.
    const QString last = gridIds(box).constLast();
    GenericTableRowCheckedEvent e;
    e.checked = true;
    e.row = box.grid()->rows().constLast();
    e.row->setChecked(true);
    e.rowIndex = int(box.grid()->rows().size()) - 1;
    box.table()->params().onRowChecked(e);
    EXPECT_TRUE(ctrl.selected.contains(last));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).constFirst() == last; }, kWaitMs));

    // reloadRequested restarts paging from the first page; the selection
    // stays and its rows come first.
    ctrl.reloadRequested = true;
    ctrl.rowsChanged = true;
    const int before = ctrl.resets;
    ctrl.update({QStringLiteral("fake_table")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl.resets == before + 1; }, kWaitMs));
    EXPECT_FALSE(ctrl.reloadRequested);
    EXPECT_TRUE(ctrl.rowsChanged); // left for a later rebuild
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 11 && gridIds(box).constFirst() == last; }, kWaitMs));
    EXPECT_TRUE(box.grid()->rows().constFirst().checked());
}

TEST(ListTableBoxPaging, TheCounterOfALongListReachesItsTotalAtTheEnd)
{
    FakeListController ctrl;
    ctrl.service = numbered(10009);
    ctrl.pageRows = 10009;
    FakeBox box(&ctrl, false);
    box.resize(700, 500);
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 10009; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.counterText().endsWith(QStringLiteral(" / 10009")); }, 30000));
    const int seenAtTop = box.counterText().section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_TRUE(seenAtTop > 0 && seenAtTop < 20) << qPrintable(box.counterText()); // the first screen only

    scrollToEnd(box);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.counterText() == QStringLiteral("10009 / 10009"); }, 30000))
        << qPrintable(box.counterText());
    morlan::test::saveShotByHand(&box, QStringLiteral("list_counter_at_end.png"));
}

TEST(ListTableBoxPaging, TapsSkipPassiveColumns)
{
    FakeListController ctrl;
    ctrl.service = numbered(5);
    FakeBox box(&ctrl, false);
    box.resize(700, 500);
    box.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(box).size() == 5; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.counterText() == QStringLiteral("5 / 5"); }, kWaitMs)) << qPrintable(box.counterText());

    GenericTableActiveCellEvent tap;
    tap.rowIndex = 2;
    tap.columnIndex = 0; // the check column
    tap.row = box.grid()->rows().at(2);
    box.table()->params().onActiveCellChanged(tap);
    EXPECT_TRUE(box.tapped.isEmpty());
    tap.columnIndex = 1;
    box.table()->params().onActiveCellChanged(tap);
    tap.columnIndex = 7; // outside the grid
    box.table()->params().onActiveCellChanged(tap);
    EXPECT_EQ(box.tapped, QStringList{QStringLiteral("row-003")});
}

namespace {

class FakeScreen : public ListScreen
{
public:
    FakeScreen()
    {
        setUpPage(QStringLiteral("no_data"), nullptr, new QWidget, new QWidget);
    }
};

} // namespace

TEST(ListScreenMetrics, PaddingFollowsTheWindowAfterTheFrame)
{
    FakeScreen screen;
    screen.resize(1190, 700);
    EXPECT_EQ(screen.horizontalPadding(), 0);
    screen.show();
    EXPECT_EQ(screen.horizontalPadding(), 0); // the first frame is drawn with 0
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.horizontalPadding() == 24; }, kWaitMs));
    EXPECT_EQ(screen.tableBoxWidget()->contentsMargins(), QMargins(24, 0, 24, 10));
    QSignalSpy changes(&screen, &ListScreen::horizontalPaddingChanged);
    screen.resize(1189, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.horizontalPadding() == 12; }, kWaitMs));
    screen.resize(1100, 700); // same padding: nothing to apply
    QCoreApplication::processEvents(); // a change it asked for would be applied now: none follows
    EXPECT_EQ(changes.count(), 1);
}

namespace {

class TableScreen : public ListScreen
{
public:
    TableScreen(FakeListController* c, int extraColumns)
        : box(new FakeBox(c, false, extraColumns))
    {
        setUpPage(QStringLiteral("no_data"), nullptr, new QWidget, box);
    }
    FakeBox* box;
};

} // namespace

// A list screen placed by hand (its parent has no layout) with a table far
// wider than the screen: resizing it across the frame's wide/narrow break and
// filling the grid settles, instead of resizing back and forth without end.
TEST(ListScreenMetrics, WideTableInAParentWithoutLayoutSettles)
{
    FakeListController ctrl;
    ctrl.service = numbered(45);
    QWidget host;
    host.resize(1400, 900);
    auto* screen = new TableScreen(&ctrl, 9);
    screen->setParent(&host);
    host.show();
    screen->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(*screen->box).size() == 20; }, kWaitMs));
    const QSize sizes[] = {{640, 360}, {1400, 900}, {700, 480}, {300, 900}, {1280, 800}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        screen->resize(size);
        // What the resize started (paddings, the table's look at its
        // viewport) has run, and has not changed the size back and forth.
        ASSERT_TRUE(QTest::qWaitFor([&] { return morlan::test::pendingTimersDone(host); }, kWaitMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->size(), size);
        // The table keeps its columns; a narrow viewport scrolls sideways.
        EXPECT_EQ(screen->box->table()->view()->model()->columnCount(), 11);
    }
    scrollToEnd(*screen->box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridIds(*screen->box).size() == 40; }, kWaitMs));
}
