// The issue list's table over the test service: a next page reaches the
// grid as the new rows alone (the rows shown stay as they are, checked
// rows stay checked), every other change passes the whole list, the rows
// shown always equal the controller's list in order, and the counter reads
// the rows listed over the service's total.

#include "support_fixture.h"

#include "screens/support/issue_list_controller.h"
#include "screens/support/issues_table_box.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_infinite_scroll.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/generic_table_view.h"
#include "support/pending_timers.h"
#include "support/wait.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

constexpr int kIssues = 70; // pages of 20, 20, 20 and 10
constexpr const char *kListIssues = "/morlan.IssuesService/ListIssues";

class IssuesTableBoxTest : public SupportListFixture {
protected:
    void SetUp() override
    {
        SupportListFixture::SetUp();
        seedBobIssues(kIssues);
    }
    void TearDown() override
    {
        box.reset();
        list.reset();
        SupportListFixture::TearDown();
    }

    // The table pages itself once it is shown.
    void open(int height = 600)
    {
        list = std::make_unique<IssueListController>(true, servicesAs(userId, true, true));
        list->onInit();
        box = std::make_unique<IssuesTableBox>(list.get(), height);
        (new QVBoxLayout(&host))->addWidget(box.get());
        host.resize(900, 600);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The grid has asked for its first page.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->grid() && paging()->generation() > 0; }, kWaitMs));
        caughtUp();
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (const auto &row : box->table()->model()->rows())
            ids.append(row.key().toString());
        return ids;
    }

    QString footer() const { return box->findChild<MyText *>(QStringLiteral("issuesFooter"))->text(); }
    GenericTableInfiniteScroll *paging() const { return box->table()->infiniteScroll(); }

    // Waits until the controller and the grid are idle and the table shows
    // its list, then lets any update still queued arrive.
    void caughtUp()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !list->loadRunning() && !list->isLoadingMore() && !list->busy() && !paging()->running()
                       && shownIds() == idsOf(list->filteredItems());
            },
            kWaitMs));
        QCoreApplication::processEvents(); // an update still queued arrives and changes nothing
        ASSERT_EQ(shownIds(), idsOf(list->filteredItems()));
    }

    // Waits until the grid has measured the shown window: the wait after
    // the last change of its size has run out, and what followed is done.
    void measured()
    {
        QTimer *metrics = nullptr;
        for (QTimer *t : box->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
            if (t->interval() == ListTableBox::kMetricsDelayMs)
                metrics = t;
        ASSERT_NE(metrics, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !metrics->isActive(); }, kWaitMs));
        caughtUp();
    }

    void loadNextPage()
    {
        runSync(list->loadMore());
        caughtUp();
    }

    int checkedInModel() const
    {
        int n = 0;
        for (const auto &row : box->table()->model()->rows())
            n += row.checked() ? 1 : 0;
        return n;
    }

    QWidget host;
    std::unique_ptr<IssueListController> list;
    std::unique_ptr<IssuesTableBox> box;
};

} // namespace

TEST_F(IssuesTableBoxTest, ANextPageInsertsOnlyItsRowsAndACheckedRowStaysChecked)
{
    open();
    GenericTableModel *model = box->table()->model();
    ASSERT_EQ(list->items().size(), 20);
    ASSERT_EQ(model->rowCount(), 16);

    // The user ticks the third row.
    const QString checkedId = model->rowAt(2).key().toString();
    ASSERT_TRUE(model->setData(model->index(2, model->checkColumn()), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(list->isSelected(checkedId));
    caughtUp();

    for (int page = 2; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const QList<GenericTableRow> before = model->rows();
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        loadNextPage();
        ASSERT_EQ(list->page, page);

        // One insertion covering the page, after the rows already shown.
        ASSERT_EQ(inserted.size(), 1);
        EXPECT_EQ(inserted.at(0).at(1).toInt(), before.size());
        EXPECT_EQ(inserted.at(0).at(2).toInt(), model->rowCount() - 1);
        EXPECT_EQ(reset.size(), 0);
        EXPECT_EQ(removed.size(), 0);
        // The rows shown before were handed over once: a whole list built
        // again would carry new cells for every one of them.
        const QList<GenericTableRow> &after = model->rows();
        ASSERT_GT(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            ASSERT_TRUE(after.at(i).cells().isSharedWith(before.at(i).cells())) << i;

        // The ticked row is still the one ticked row, in the table, its
        // cache of checked rows and the controller.
        EXPECT_TRUE(model->rowAt(2).checked());
        EXPECT_EQ(model->data(model->index(2, model->checkColumn()), Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(checkedInModel(), 1);
        EXPECT_TRUE(box->table()->checkedRows().contains(model->rowAt(2).rowKey()));
        EXPECT_EQ(list->selectedIds(), QStringList{checkedId});
        EXPECT_EQ(footer(), QStringLiteral("%1 / %2").arg(model->rowCount()).arg(kIssues));
    }
    EXPECT_EQ(model->rowCount(), kIssues - kIssues / 5);
    EXPECT_TRUE(paging()->lastPageCame());
    EXPECT_FALSE(paging()->running());

    // Unticking it after the appends reaches the controller and the table.
    ASSERT_TRUE(model->setData(model->index(2, model->checkColumn()), Qt::Unchecked, Qt::CheckStateRole));
    caughtUp();
    EXPECT_TRUE(list->selectedIds().isEmpty());
    EXPECT_EQ(checkedInModel(), 0);
}

// After pages were appended, a search, a reload and a filter each pass the
// whole list; pages appended after them follow the new list.
TEST_F(IssuesTableBoxTest, WholeChangesAfterAppendsShowTheControllersList)
{
    open();
    loadNextPage();
    loadNextPage();
    ASSERT_EQ(list->items().size(), 60);

    struct Step {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Step> steps{
        {"search", [&] { list->setSearchQuery(QStringLiteral("bolts")); }},
        {"page under the search", [&] { runSync(list->loadMore()); }},
        {"reload", [&] { runSync(list->loadFirst(true)); }},
        {"page after the reload", [&] { runSync(list->loadMore()); }},
        {"search cleared", [&] { list->setSearchQuery(QString()); }},
        {"status filter", [&] { runSync(list->toggleStatus(QStringLiteral("resolved"))); }},
        {"page under the filter", [&] { runSync(list->loadMore()); }},
        {"select all shown", [&] { list->selectAllFiltered(); }},
        {"page after select all", [&] { runSync(list->loadMore()); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        caughtUp();
        EXPECT_EQ(footer(), QStringLiteral("%1 / %2").arg(list->filteredItems().size()).arg(list->total));
        for (const auto &row : box->table()->model()->rows())
            EXPECT_EQ(row.checked(), list->isSelected(row.key().toString())) << row.key().toString().toStdString();
    }
    // Three pages since the filter reloaded the first one, every status shown.
    EXPECT_EQ(list->items().size(), 60);
    EXPECT_EQ(box->table()->model()->rowCount(), 60);
    // Select all took the 40 rows of two pages; the page after it is not
    // selected.
    EXPECT_EQ(list->selectedIds().size(), 40);
}

// The table asks for the next page itself when the body is scrolled to its
// end; every page arrives as an insertion at the end, never a reset.
TEST_F(IssuesTableBoxTest, ScrollingToTheEndLoadsEveryPageInOrder)
{
    open(560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->table()->isGridReady(); }, kWaitMs));
    QSignalSpy reset(box->table()->model(), &QAbstractItemModel::modelReset);
    QScrollBar *bar = box->table()->view()->verticalScrollBar();
    for (int round = 0; round < 10 && list->page < list->totalPages; ++round) {
        const int pageBefore = list->page;
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }, kWaitMs));
        bar->setValue(bar->maximum());
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->page > pageBefore; }, kWaitMs)) << round;
        caughtUp();
    }
    EXPECT_EQ(list->page, 4);
    EXPECT_EQ(list->items().size(), kIssues);
    EXPECT_EQ(shownIds(), idsOf(list->filteredItems()));
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(footer(), QStringLiteral("%1 / %2").arg(kIssues - kIssues / 5).arg(kIssues));
}

// A search that leaves a few rows while a reload runs leaves the grid
// wanting more, but the next page is not the list's to load until the
// reload is done: the grid does not ask again and again at once, and pages
// on under the search once the reload has come.
TEST_F(IssuesTableBoxTest, APageTheListCannotLoadYetIsAskedForAgainAfterTheReload)
{
    open();
    measured();
    const std::size_t calls = service.recorder().count(kListIssues);
    // The reload's answer is held until the search has been looked at.
    const auto gate = service.faults().holdNext(kListIssues);
    QCoro::Task<void> reload = list->loadFirst(true);
    ASSERT_TRUE(service.recorder().waitForCount(calls + 1, kListIssues));
    list->setSearchQuery(QStringLiteral("bolts 6")); // 62, 64, 66 and 68 of the first page; 6 of the last
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->table()->model()->rowCount() == 4; }, kWaitMs));
    // What the search started in the grid has run: it has not asked for the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return morlan::test::pendingTimersDone(*box); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->loadRunning());
    EXPECT_EQ(service.recorder().count(kListIssues), calls + 1);

    gate->open();
    runSync(std::move(reload));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->page == list->totalPages && !paging()->running(); }, kWaitMs))
        << list->page;
    caughtUp();
    EXPECT_EQ(list->items().size(), kIssues);
    EXPECT_EQ(shownIds().size(), 5);
    EXPECT_TRUE(paging()->lastPageCame());
    EXPECT_EQ(footer(), QStringLiteral("5 / %1").arg(kIssues));
}
