#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_busy_overlay.h"
#include "ui/kit/table/generic_table_header_view.h"
#include "ui/kit/table/generic_table_item_delegate.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/generic_table_view.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/table_viewport_paging.h"

#include "manual_page_source.h"
#include "support/coro.h"
#include "support/pending_timers.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoroTimer>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>


#include <gtest/gtest.h>

using morlan::test::kWaitMs;

namespace {

GenericTableRow makeRow(int id, bool checked = false)
{
    return GenericTableRow({{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("Item %1").arg(id)}},
                           checked);
}

QList<GenericTableRow> makeRows(int from, int count)
{
    QList<GenericTableRow> rows;
    for (int i = from; i < from + count; ++i) {
        rows << makeRow(i);
    }
    return rows;
}

QList<GenericTableColumn> makeColumns(bool withCheck = false)
{
    QList<GenericTableColumn> columns;
    if (withCheck) {
        GenericTableColumn check;
        check.field = QStringLiteral("check");
        check.width = 60;
        check.minWidth = 60;
        check.enableRowChecked = true;
        columns << check;
    }
    GenericTableColumn id;
    id.field = QStringLiteral("id");
    id.title = QStringLiteral("Id");
    id.width = 90;
    id.minWidth = 60;
    GenericTableColumn name;
    name.field = QStringLiteral("name");
    name.title = QStringLiteral("Name");
    name.width = 200;
    name.minWidth = 120;
    columns << id << name;
    return columns;
}

// Owner-paged parameters with rows 0 .. count - 1 that count the requests
// for the next page in `asked`.
GenericTableParams pagedParams(int count, bool hasMore, int& asked)
{
    GenericTableParams p;
    p.columns = makeColumns();
    p.rows = makeRows(0, count);
    p.hasMore = hasMore;
    p.onLoadMore = [&asked] { ++asked; };
    return p;
}

QList<int> ids(const QList<GenericTableRow>& rows)
{
    QList<int> out;
    for (const GenericTableRow& r : rows) {
        out << r.cell(QStringLiteral("id")).toInt();
    }
    return out;
}

void flushEvents(int rounds = 6)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

class GenericTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LocalStorage::close();
        morlan::test::runSync(
            LocalStorage::init({dir.filePath(QStringLiteral("prefs.json")), std::make_shared<InMemorySecretStore>()}));
    }
    void TearDown() override { LocalStorage::close(); }

    // A shown table of the given size.
    std::unique_ptr<GenericTable> shown(GenericTableParams params, QSize size = {700, 500})
    {
        auto table = std::make_unique<GenericTable>(std::move(params));
        table->resize(size);
        table->show();
        flushEvents();
        return table;
    }

    QTemporaryDir dir;
};

} // namespace

TEST(GenericTableModelTest, PassesTheModelTesterThroughEveryChange)
{
    GenericTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setColumns(makeColumns(true));
    model.setRows(makeRows(0, 20));
    model.setRows(makeRows(0, 45));          // appended
    model.setRows(makeRows(0, 10));          // shortened
    QList<GenericTableRow> changed = makeRows(0, 10);
    changed[3].setCell(QStringLiteral("name"), QStringLiteral("Renamed"));
    model.setRows(changed);                  // changed in place
    QList<GenericTableRow> reordered = makeRows(0, 10);
    std::swap(reordered[0], reordered[5]);
    model.setRows(reordered);                // order changed: reset
    model.insertRowsAt(2, makeRows(100, 3));
    model.appendRows(makeRows(200, 2));
    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole)); // not the check column
    model.setAllChecked(true);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::CheckStateRole).toInt(), Qt::Checked);
    model.updateColumns(makeColumns(true));
    model.removeAllRows();
    model.setColumns({});
    EXPECT_EQ(model.rowCount(), 0);
}

// The header's check box is drawn from the rows the model holds: every
// change that can change how many of them are checked tells the header, or
// it keeps showing "some checked" over rows of which none is, as after the
// ticked rows were deleted and the page read again.
TEST(GenericTableModelTest, TheHeaderCheckBoxIsToldOfEveryChangeOfTheRows)
{
    struct Case {
        const char* name;
        std::function<void(GenericTableModel&)> change;
        Qt::CheckState after;
    };
    const Case cases[] = {
        {"all rows removed", [](GenericTableModel& m) { m.removeAllRows(); }, Qt::Unchecked},
        {"the page read again after the removal",
         [](GenericTableModel& m) {
             m.removeAllRows();
             m.appendRows(makeRows(1, 2) + makeRows(5, 4));
         },
         Qt::Unchecked},
        {"the ticked rows cut off the end", [](GenericTableModel& m) { m.setRows(makeRows(1, 2)); }, Qt::Unchecked},
        {"a ticked row inserted", [](GenericTableModel& m) { m.insertRowsAt(0, {makeRow(50, true)}); },
         Qt::PartiallyChecked},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GenericTableModel model;
        model.setColumns(makeColumns(true));
        QList<GenericTableRow> rows = makeRows(1, 2);
        rows << makeRow(3, true) << makeRow(4, true);
        model.setRows(rows);
        const int column = model.checkColumn();
        ASSERT_GE(column, 0);
        QSignalSpy told(&model, &QAbstractItemModel::headerDataChanged);
        k.change(model);
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::CheckStateRole).toInt(), k.after);
        EXPECT_FALSE(told.isEmpty()) << "the header was not told";
    }
}

TEST(GenericTableModelTest, ShowsValuesAndRendererData)
{
    GenericTableModel model;
    QList<GenericTableColumn> columns = makeColumns();
    columns[1].renderer = [](const GenericTableRendererContext& c, int role) -> QVariant {
        if (role == Qt::DisplayRole) {
            return c.value.toString().toUpper();
        }
        return {};
    };
    model.setColumns(columns);
    GenericTableRow row = makeRow(7);
    row.setCell(QStringLiteral("note"), QVariant());
    model.setRows({row, GenericTableRow({{QStringLiteral("name"), QStringLiteral("x")}})});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "7");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "ITEM 7");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), ""); // absent value: empty text
    model.setRowColor([](const GenericTableRow&, int index) -> std::optional<QColor> {
        return index == 1 ? std::optional<QColor>(Qt::yellow) : std::nullopt;
    });
    model.setCellColor([](const GenericTableColumn& c, int index) -> std::optional<QColor> {
        return c.field == QLatin1String("id") && index == 1 ? std::optional<QColor>(Qt::red) : std::nullopt;
    });
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
}

TEST_F(GenericTableTest, LoadingAndEmptyStates)
{
    GenericTableParams p;
    p.columns = makeColumns();
    p.loading = true;
    p.emptyText = QStringLiteral("no_data");
    auto table = shown(p);
    EXPECT_EQ(table->state(), GenericTable::State::loading);
    EXPECT_FALSE(table->refreshButton()->isEnabled());

    table->setLoading(false);
    EXPECT_EQ(table->state(), GenericTable::State::empty);
    EXPECT_EQ(table->emptyText()->shownText(), "No Data");
    EXPECT_TRUE(table->refreshButton()->isEnabled());

    // Loading with rows already there keeps the grid.
    table->setRows(makeRows(0, 3));
    table->setLoading(true);
    EXPECT_EQ(table->state(), GenericTable::State::grid);

    table->setBusy(true);
    EXPECT_FALSE(table->refreshButton()->isEnabled());
    GenericTableParams hidden = table->params();
    hidden.showRefresh = false;
    hidden.onRefresh = []() -> QCoro::Task<void> { co_return; };
    table->setParams(hidden);
    EXPECT_FALSE(table->refreshButton()->isVisibleTo(table.get()));
}

TEST_F(GenericTableTest, AsksForTheNextPageOnceNearTheEnd)
{
    int asked = 0;
    GenericTableParams p = pagedParams(40, true, asked); // 40 x 48 px: well beyond a 500 px table
    auto table = shown(p);
    ASSERT_TRUE(table->isGridReady());
    EXPECT_EQ(asked, 0);

    QScrollBar* bar = table->view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(bar->maximum() - 241);
    flushEvents();
    EXPECT_EQ(asked, 0);
    bar->setValue(bar->maximum() - 240);
    flushEvents();
    EXPECT_EQ(asked, 1);
    // Further scrolling before the page arrives: not asked again.
    bar->setValue(bar->maximum() - 100);
    bar->setValue(bar->maximum());
    flushEvents();
    EXPECT_EQ(asked, 1);

    // The owner marks the load, then the page arrives.
    table->setLoadingMore(true);
    EXPECT_TRUE(table->loadingMoreOverlay()->isVisibleTo(table.get()));
    GenericTableParams next = table->params();
    next.rows = makeRows(0, 60);
    next.loadingMore = false;
    table->setParams(next);
    flushEvents();
    EXPECT_FALSE(table->loadingMoreOverlay()->isVisibleTo(table.get()));
    bar->setValue(bar->maximum());
    flushEvents();
    EXPECT_EQ(asked, 2);

    // No more pages: never asked.
    GenericTableParams last = table->params();
    last.rows = makeRows(0, 70);
    last.hasMore = false;
    table->setParams(last);
    bar->setValue(bar->maximum());
    flushEvents();
    EXPECT_EQ(asked, 2);
}

TEST_F(GenericTableTest, FillsAShortViewportWithoutLoopingOnAFailedPage)
{
    int asked = 0;
    GenericTableParams p = pagedParams(3, true, asked);
    auto table = shown(p);
    EXPECT_EQ(asked, 1);

    // The load fails: loading-more goes on and off without new rows.
    table->setLoadingMore(true);
    table->setLoadingMore(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return morlan::test::pendingTimersDone(*table); }, kWaitMs));
    flushEvents(20); // what the timers started has run: no page is asked for
    EXPECT_EQ(asked, 1);

    // A page that arrives fills on.
    table->setRows(makeRows(0, 6));
    flushEvents();
    EXPECT_EQ(asked, 2);
}

TEST_F(GenericTableTest, MetricsChangesAreDebounced)
{
    int asked = 0;
    // Inside a window, so that a resize reaches the table at once rather
    // than through the window system's queue.
    QWidget window;
    window.resize(800, 600);
    auto* table = new GenericTable(pagedParams(3, false, asked), &window);
    table->resize(700, 500);
    window.show();
    flushEvents();
    // The first layout's wait runs out, and the look at the viewport it
    // puts off to the next turn of the loop is taken.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QTimer*> timers = table->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
            return std::none_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); });
        },
        kWaitMs));
    flushEvents();
    // More pages appear without a change of the rows: nothing is due yet.
    GenericTableParams more = table->params();
    more.hasMore = true;
    table->setParams(more);
    flushEvents();
    EXPECT_EQ(asked, 0);

    // Two changes in a burst end in one look at the viewport, after the wait
    // (no event is handled between them, however busy the machine).
    table->resize(720, 500);
    table->resize(740, 500);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return morlan::test::pendingTimersDone(*table); }, kWaitMs));
    flushEvents(); // nothing of the burst is left to run: it asked only once
    EXPECT_EQ(asked, 1);
}

TEST_F(GenericTableTest, CheckedRowsStayOnTopAcrossReloads)
{
    QList<GenericTableRowCheckedEvent> events;
    GenericTableParams p;
    p.columns = makeColumns(true);
    p.rows = makeRows(1, 5);
    p.checkedRowsOnTop = true;
    p.onRowChecked = [&](const GenericTableRowCheckedEvent& e) { events << e; };
    auto table = shown(p);
    GenericTableModel* model = table->model();

    // The user ticks row 3: it moves to the top.
    ASSERT_TRUE(model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    flushEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_FALSE(events[0].allRows);
    EXPECT_TRUE(events[0].checked);
    EXPECT_EQ(events[0].row->cell(QStringLiteral("id")).toInt(), 3);
    EXPECT_EQ(ids(model->rows()), QList<int>({3, 1, 2, 4, 5}));

    // A new search brings other rows: the checked row stays, on top.
    table->setRows(makeRows(10, 3));
    flushEvents();
    EXPECT_EQ(ids(model->rows()), QList<int>({3, 10, 11, 12}));
    EXPECT_TRUE(model->rowAt(0).checked());

    // A reload that brings it checked (new cells) shows it once, updated.
    QList<GenericTableRow> reloaded = makeRows(1, 5);
    reloaded[2].setChecked(true);
    reloaded[2].setCell(QStringLiteral("name"), QStringLiteral("Fresh"));
    table->setRows(reloaded);
    flushEvents();
    EXPECT_EQ(ids(model->rows()), QList<int>({3, 1, 2, 4, 5}));
    EXPECT_EQ(model->rowAt(0).cell(QStringLiteral("name")).toString(), "Fresh");

    // It comes in unchecked: it leaves the top.
    table->setRows(makeRows(1, 5));
    flushEvents();
    EXPECT_EQ(ids(model->rows()), QList<int>({1, 2, 3, 4, 5}));

    // The header check box: all checked, then all unchecked (hidden ones too).
    table->view()->header()->allCheckToggled(true);
    flushEvents();
    EXPECT_EQ(table->checkedRows().size(), 5);
    table->setRows(makeRows(20, 2));
    table->view()->header()->allCheckToggled(false);
    flushEvents();
    EXPECT_TRUE(table->checkedRows().isEmpty());
    EXPECT_TRUE(events.last().allRows);

    // A new selection key clears the cache.
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(table->checkedRows().size(), 1);
    GenericTableParams reset = table->params();
    reset.selectionResetKey = 4;
    table->setParams(reset);
    EXPECT_TRUE(table->checkedRows().isEmpty());
}

// The owner's next page, given alone: only the page is inserted, and the
// rows end the same as when the grown list is passed whole.
TEST_F(GenericTableTest, AppendedPageIsInsertedAloneAndKeepsCheckedRowsOnTop)
{
    int asked = 0;
    GenericTableParams p = pagedParams(5, true, asked);
    p.columns = makeColumns(true);
    p.rows = makeRows(1, 5);
    p.rows[2].setChecked(true);
    p.checkedRowsOnTop = true;
    auto table = shown(p);
    GenericTableModel* model = table->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(ids(model->rows()), QList<int>({3, 1, 2, 4, 5}));

    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    table->appendRows(makeRows(6, 3));
    EXPECT_EQ(reset.size(), 0);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 5);
    EXPECT_EQ(inserted[0][2].toInt(), 7);
    EXPECT_EQ(ids(model->rows()), QList<int>({3, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ids(table->params().rows), QList<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(table->state(), GenericTable::State::grid);

    // A page that brings a checked row puts it on top, as a whole list would.
    QList<GenericTableRow> page = makeRows(9, 2);
    page[1].setChecked(true);
    table->appendRows(page);
    EXPECT_EQ(ids(model->rows()), QList<int>({3, 10, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(table->checkedRows().size(), 2);

    // Rows that do not fill the body still ask for the next page.
    flushEvents();
    EXPECT_GE(asked, 1);
}

TEST_F(GenericTableTest, OwnersGrowingListIsNotHeldByTheTable)
{
    // An owner that passes its whole list after each page: the table keeps
    // its own rows, so the owner's next append does not copy every row.
    int asked = 0;
    QList<GenericTableRow> loaded = makeRows(0, 20);
    auto table = shown(pagedParams(20, true, asked));
    table->setRows(loaded);
    for (int page = 1; page <= 3; ++page) {
        loaded << makeRows(page * 20, 20);
        table->setRows(loaded);
        EXPECT_TRUE(loaded.isDetached()) << page;
        EXPECT_EQ(ids(table->params().rows), ids(loaded));
        EXPECT_EQ(ids(table->model()->rows()), ids(loaded));
    }
    // A list that is no longer the old one grown is taken as it is.
    QList<GenericTableRow> other = makeRows(100, 5);
    table->setRows(other);
    EXPECT_EQ(ids(table->model()->rows()), ids(other));
}

TEST(GenericTableItemDelegateTest, DividerIsOnePixelAlongTheCellsBottom)
{
    QTableView view;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QString());
    view.setModel(&model);
    GenericTableItemDelegate delegate;
    GenericTableItemDelegate::Look look;
    look.divider = QColor(0, 0, 255, 128);
    delegate.setLook(look);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(5, 2, 30, 10);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    const QRgb blended = image.pixel(5, 11);
    EXPECT_NEAR(qRed(blended), 127, 1);
    EXPECT_EQ(qBlue(blended), 255);
    for (int x = 0; x < image.width(); ++x) {
        const bool inside = x >= 5 && x < 35;
        EXPECT_EQ(image.pixel(x, 11), inside ? blended : qRgb(255, 255, 255)) << x;
        EXPECT_EQ(image.pixel(x, 10), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(image.pixel(x, 12), qRgb(255, 255, 255)) << x;
    }
}

TEST(GenericTableHeaderViewTest, TitlesTooLongForOneLineWrapOntoTheHeadersSecondLine)
{
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    const QFontMetrics fm(font);
    const QString ellipsis(QChar(0x2026));
    const QString first = QStringLiteral("Дополнительные");
    const int wordWidth = fm.horizontalAdvance(first) + 2;
    const QString two = first + QStringLiteral(" единицы");
    struct Case
    {
        const char* what;
        QString title;
        int width;
        int maxLines;
        QStringList lines; // empty: one elided line, checked below
    };
    const QList<Case> cases{
        {"fits", QStringLiteral("Name"), 200, 2, {QStringLiteral("Name")}},
        {"two words over two lines", two, wordWidth, 2, {first, QStringLiteral("единицы")}},
        {"a header of one line", two, wordWidth, 1, {}},
        {"one long word", first + first, wordWidth, 2, {}},
    };
    for (const Case& c : cases) {
        const QStringList lines = GenericTableHeaderView::titleLines(c.title, fm, c.width, c.maxLines);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines) << c.what;
        } else {
            ASSERT_EQ(lines.size(), 1) << c.what;
            EXPECT_TRUE(lines.first().endsWith(ellipsis)) << c.what;
        }
        for (const QString& line : lines) {
            EXPECT_LE(fm.horizontalAdvance(line), c.width) << c.what;
        }
    }
    // More words than two lines hold: the first line keeps whole words, the
    // second ends in an ellipsis.
    const QStringList three =
        GenericTableHeaderView::titleLines(two + QStringLiteral(" измерения товара"), fm, wordWidth, 2);
    ASSERT_EQ(three.size(), 2);
    EXPECT_EQ(three.first(), first);
    EXPECT_TRUE(three.last().startsWith(QStringLiteral("единицы"))) << three.last().toStdString();
    EXPECT_TRUE(three.last().endsWith(ellipsis));
}

TEST_F(GenericTableTest, ClickReportsTheCellAndClearsIt)
{
    QList<GenericTableActiveCellEvent> events;
    GenericTableStateManager* seenManager = nullptr;
    std::optional<GenericTableStateManager::Cell> cellDuringCall;
    GenericTableParams p;
    p.columns = makeColumns();
    p.rows = makeRows(0, 5);
    p.onLoaded = [&](const GenericTableLoadedEvent& e) { seenManager = e.stateManager; };
    p.onActiveCellChanged = [&](const GenericTableActiveCellEvent& e) {
        events << e;
        cellDuringCall = seenManager ? seenManager->currentCell() : std::nullopt;
    };
    auto table = shown(p);
    ASSERT_EQ(seenManager, table->stateManager());
    GenericTableView* view = table->view();
    EXPECT_TRUE(view->isClickableCell(table->model()->index(1, 1)));

    for (int i = 0; i < 2; ++i) {
        const QRect cell = view->visualRect(table->model()->index(2, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        flushEvents();
    }
    ASSERT_EQ(events.size(), 2); // the same cell is reported again
    EXPECT_EQ(events[0].rowIndex, 2);
    EXPECT_EQ(events[0].field, "name");
    EXPECT_EQ(events[0].row.cell(QStringLiteral("id")).toInt(), 2);
    ASSERT_TRUE(cellDuringCall.has_value());
    EXPECT_EQ(cellDuringCall->row, 2);
    EXPECT_FALSE(view->currentIndex().isValid());
    EXPECT_FALSE(table->stateManager()->currentCell().has_value());
}

TEST_F(GenericTableTest, PassiveColumnsAndTablesWithoutClickHaveNoHandCursor)
{
    GenericTableParams p;
    p.columns = makeColumns();
    GenericTableColumn action;
    action.field = QStringLiteral("action");
    p.columns << action;
    p.rows = makeRows(0, 2);
    auto plain = shown(p);
    EXPECT_FALSE(plain->view()->isClickableCell(plain->model()->index(0, 1)));
    p.onActiveCellChanged = [](const GenericTableActiveCellEvent&) {};
    auto clickable = shown(p);
    EXPECT_TRUE(clickable->view()->isClickableCell(clickable->model()->index(0, 1)));
    EXPECT_FALSE(clickable->view()->isClickableCell(clickable->model()->index(0, 2)));
}

TEST_F(GenericTableTest, ColumnWidthsAreKeptSavedAndRestored)
{
    GenericTableParams p;
    p.tableId = QStringLiteral("test_table_v1");
    p.columns = makeColumns();
    p.rows = makeRows(0, 3);
    {
        auto table = shown(p);
        QHeaderView* header = table->view()->horizontalHeader();
        EXPECT_EQ(header->sectionSize(1), 200);
        header->resizeSection(1, 260); // a drag
        // Below the minimum a drag stops at the minimum.
        header->resizeSection(0, 10);
        EXPECT_EQ(header->sectionSize(0), 60);
        // A rebuild with the same fields keeps the dragged widths.
        GenericTableParams again = table->params();
        again.columns = makeColumns();
        again.columns[1].title = QStringLiteral("Renamed");
        table->setParams(again);
        EXPECT_EQ(header->sectionSize(1), 260);
        EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Renamed");
        // The save follows the drag shortly.
        QMap<QString, double> saved;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                saved = LocalStorage::getColumnWidths(QStringLiteral("test_table_v1"));
                return saved.value(QStringLiteral("name")) == 260;
            },
            kWaitMs));
        EXPECT_EQ(saved.value(QStringLiteral("name")), 260);
        EXPECT_EQ(saved.value(QStringLiteral("id")), 60);
    }
    {
        auto table = shown(p);
        EXPECT_EQ(table->view()->horizontalHeader()->sectionSize(1), 260);
    }
    // A saved width under the minimum is ignored; one equal to it applies.
    morlan::test::runSync(LocalStorage::setColumnWidths(
        QStringLiteral("test_table_v1"), {{QStringLiteral("name"), 119}, {QStringLiteral("id"), 60}}));
    p.columns[0].width = 90;
    auto table = shown(p);
    EXPECT_EQ(table->view()->horizontalHeader()->sectionSize(1), 200);
    EXPECT_EQ(table->view()->horizontalHeader()->sectionSize(0), 60);

    // Columns in another order form a new set and take the saved widths.
    morlan::test::runSync(LocalStorage::setColumnWidths(
        QStringLiteral("test_table_v1"), {{QStringLiteral("name"), 300}, {QStringLiteral("id"), 70}}));
    GenericTableParams swapped = table->params();
    std::swap(swapped.columns[0], swapped.columns[1]);
    table->setParams(swapped);
    EXPECT_EQ(table->view()->horizontalHeader()->sectionSize(0), 300);
    EXPECT_EQ(table->view()->horizontalHeader()->sectionSize(1), 70);
}

TEST_F(GenericTableTest, FirstColumnGetsTheWiderEdgeInset)
{
    GenericTableParams p;
    p.columns = makeColumns();
    p.columns[0].cellPadding = QMargins(2, 0, 2, 0);
    p.columns[1].cellPadding = QMargins(16, 0, 4, 0);
    GenericTableColumn third;
    third.field = QStringLiteral("extra");
    third.cellPadding = QMargins(2, 0, 2, 0);
    p.columns << third;
    p.rows = makeRows(0, 1);
    auto table = shown(p);
    auto inset = [&](int column) {
        return table->model()->data(table->model()->index(0, column), GenericTableModel::CellPaddingRole).value<QMargins>();
    };
    EXPECT_EQ(inset(0).left(), 12);
    EXPECT_EQ(inset(1).left(), 16);
    EXPECT_EQ(inset(2).left(), 4);
}

TEST_F(GenericTableTest, GridPagedTableDropsAStalePage)
{
    ManualPageSource source;
    GenericTableStateManager* manager = nullptr;
    GenericTableParams p;
    p.columns = makeColumns();
    p.emptyText = QStringLiteral("no_data");
    p.infiniteScroll = source.source();
    p.onLoaded = [&](const GenericTableLoadedEvent& e) { manager = e.stateManager; };
    p.reloadKey = 0;
    auto table = shown(p, {700, 400});
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(source.requests.size(), 1);
    source.answer(0, {makeRows(0, 20), false});
    flushEvents();
    EXPECT_EQ(table->model()->rowCount(), 20);

    // Page 2 is requested at the very end of the body ...
    QScrollBar* bar = table->view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    flushEvents();
    ASSERT_EQ(source.requests.size(), 2);
    EXPECT_EQ(source.requests[1]->last->cell(QStringLiteral("id")).toInt(), 19);

    // ... then a new search restarts from page 1 before page 2 answers.
    requestInfinityScrollFill(manager);
    ASSERT_EQ(source.requests.size(), 3);
    EXPECT_FALSE(source.requests[2]->last.has_value());
    source.answer(2, {makeRows(500, 2), true});
    flushEvents();
    source.answer(1, {makeRows(20, 20), false});
    flushEvents();
    EXPECT_EQ(ids(table->model()->rows()), QList<int>({500, 501}));

    // The owner's reload counter restarts paging as well.
    GenericTableParams reload = table->params();
    reload.reloadKey = 1;
    table->setParams(reload);
    flushEvents();
    ASSERT_EQ(source.requests.size(), 4);
    source.answer(3, {{}, true});
    flushEvents();
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_TRUE(table->findChildren<MyText*>().size() > 0);
}

TEST_F(GenericTableTest, AFailedPageOrRefreshReachesTheOwnerAndThePageCanBeAskedAgain)
{
    ManualPageSource source;
    QList<QString> errors;
    GenericTableParams p;
    p.columns = makeColumns();
    p.infiniteScroll = source.source();
    p.onError = [&errors](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors << QString::fromUtf8(e.what());
        }
    };
    p.onRefresh = []() -> QCoro::Task<void> {
        throw std::runtime_error("refresh failed");
        co_return;
    };
    auto table = shown(p, {700, 400});
    ASSERT_EQ(source.requests.size(), 1);
    source.answer(0, {makeRows(0, 20), false});
    flushEvents();

    QScrollBar* bar = table->view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    flushEvents();
    ASSERT_EQ(source.requests.size(), 2);
    source.fail(1);
    flushEvents();
    EXPECT_EQ(errors, QList<QString>{QStringLiteral("page failed")});
    EXPECT_TRUE(table->retryBar()->isVisible());
    EXPECT_EQ(table->model()->rowCount(), 20);

    table->findChild<QAbstractButton*>(QStringLiteral("tableRetryButton"))->click();
    flushEvents();
    ASSERT_EQ(source.requests.size(), 3);
    EXPECT_EQ(source.requests[2]->last->cell(QStringLiteral("id")).toInt(), 19);
    EXPECT_FALSE(table->retryBar()->isVisible());
    source.answer(2, {makeRows(20, 5), true});
    flushEvents();
    EXPECT_EQ(table->model()->rowCount(), 25);

    table->refreshButton()->click();
    flushEvents();
    EXPECT_EQ(errors.last(), QStringLiteral("refresh failed"));
    EXPECT_TRUE(table->refreshButton()->isEnabled());
}

namespace {

// A clickable glyph of a cell as the lists make them: a plain widget that
// shows the pointing hand and acts on the release of a click.
class CellGlyph : public QWidget
{
public:
    CellGlyph(const QString& name, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , _onTap(std::move(onTap))
    {
        setToolTip(name);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(24, 24);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint())) {
            _onTap();
        }
    }

private:
    std::function<void()> _onTap;
};

} // namespace

// Tab leaves the grid for the window's next control, passing the buttons of
// its cells; Enter or Space on a cell with buttons runs its button, or
// offers its buttons in a menu when it holds several; Enter elsewhere does
// nothing.
TEST_F(GenericTableTest, KeyboardLeavesWithTabAndRunsTheButtonsOfACell)
{
    QStringList pressed;
    GenericTableParams p;
    p.columns = makeColumns();
    GenericTableColumn open;
    open.field = QStringLiteral("open");
    open.width = 80;
    open.cellWidget = [&pressed](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        const int row = ctx.rowIndex;
        return new CellGlyph(QStringLiteral("Open"), [&pressed, row] { pressed << QStringLiteral("Open %1").arg(row); },
                             parent);
    };
    GenericTableColumn actions;
    actions.field = QStringLiteral("action");
    actions.width = 120;
    actions.cellWidget = [&pressed](const GenericTableRendererContext& ctx, QWidget* parent) -> QWidget* {
        const int row = ctx.rowIndex;
        auto* cell = new QWidget(parent);
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        auto* edit = new QToolButton(cell);
        edit->setToolTip(QStringLiteral("Edit"));
        QObject::connect(edit, &QToolButton::clicked, [&pressed, row] { pressed << QStringLiteral("Edit %1").arg(row); });
        line->addWidget(edit);
        line->addWidget(
            new CellGlyph(QStringLiteral("Delete"), [&pressed, row] { pressed << QStringLiteral("Delete %1").arg(row); },
                          cell));
        return cell;
    };
    p.columns << open << actions;
    p.rows = makeRows(0, 5);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"));
    auto* table = new GenericTable(std::move(p));
    auto* after = new QPushButton(QStringLiteral("After"));
    column->addWidget(before);
    column->addWidget(table);
    column->addWidget(after);
    window.resize(800, 500);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    GenericTableView* view = table->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->cellWidgetCount() == 10; }, kWaitMs));
    GenericTableModel* model = table->model();

    // Tab goes on to the window's next control, and round the window back to
    // the grid; none of its stops lies inside the grid, whose cells hold ten
    // buttons (made after the window's other controls, so last in its chain).
    // The focus coming back with the window (a dialog closed) marks no
    // cell; coming in with Tab marks the first.
    before->setFocus(Qt::TabFocusReason);
    view->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(view->currentIndex().isValid());
    before->setFocus(Qt::TabFocusReason);
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->currentIndex(), model->index(0, 0));
    QList<QWidget*> stops;
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget();
    } while (stops.constLast() != view && stops.size() < 20);
    EXPECT_EQ(stops.constFirst(), after);
    EXPECT_EQ(stops.constLast(), view);
    EXPECT_TRUE(stops.contains(before));
    for (QWidget* stop : std::as_const(stops)) {
        EXPECT_TRUE(stop == view || !view->isAncestorOf(stop)) << stop->metaObject()->className();
    }
    // Shift+Tab comes back to the grid itself, not to a button of its last row.
    after->setFocus(Qt::TabFocusReason);
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view);
    // From the window's first control it goes round to the last: not a
    // button of a cell either.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(QApplication::focusWidget() == view || !view->isAncestorOf(QApplication::focusWidget()));

    // The current cell (the selected one) has one light tint, whether the
    // delegate paints it or the grid does: the full highlight hid the
    // buttons of a cell.
    const auto tintOf = [&](const QModelIndex& index) {
        view->setCurrentIndex(index);
        return view->viewport()->grab().toImage().pixelColor(view->visualRect(index).topLeft() + QPoint(3, 3));
    };
    const QColor plain = tintOf(model->index(2, model->columnOfField(QStringLiteral("name"))));
    EXPECT_LT(plain.alpha(), 128); // over the grid's transparent ground
    EXPECT_EQ(tintOf(model->index(2, model->columnOfField(QStringLiteral("open")))), plain);
    const QModelIndex other = model->index(0, model->columnOfField(QStringLiteral("name")));
    EXPECT_NE(view->viewport()->grab().toImage().pixelColor(view->visualRect(other).topLeft() + QPoint(3, 3)), plain);

    // A cell with one button: Enter or Space runs it.
    view->setCurrentIndex(model->index(2, model->columnOfField(QStringLiteral("open"))));
    QTest::keyClick(view, Qt::Key_Return);
    view->setCurrentIndex(model->index(3, model->columnOfField(QStringLiteral("open"))));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(pressed, (QStringList{"Open 2", "Open 3"}));

    // A cell with several: a menu at the cell names them; the keys choose.
    pressed.clear();
    view->setCurrentIndex(model->index(1, model->columnOfField(QStringLiteral("action"))));
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                                kWaitMs));
    QStringList names;
    for (QAction* a : menu->actions()) {
        names << a->text();
    }
    EXPECT_EQ(names, (QStringList{"Edit", "Delete"}));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(pressed, QStringList{"Delete 1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, kWaitMs));
    view->setCurrentIndex(model->index(4, model->columnOfField(QStringLiteral("action"))));
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                                kWaitMs));
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(pressed, (QStringList{"Delete 1", "Edit 4"}));

    // A cell without buttons: Enter does nothing and goes on to the parent.
    pressed.clear();
    view->setCurrentIndex(model->index(0, model->columnOfField(QStringLiteral("name"))));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_TRUE(pressed.isEmpty());
    EXPECT_FALSE(QApplication::activePopupWidget());
}
