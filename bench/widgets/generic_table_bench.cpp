// Filling a data table page by page and repainting the rows in view:
// the kit's table (the shipped GenericTable widget, rows passed by the owner
// page by page or as its growing list) next to a plain QTableView over a
// QStandardItemModel fed the same pages. Both are drawn with the program's
// look (its style sheet, palette and Inter, as the client applies them at
// start), and the kit's table has the columns of the real lists: the tick
// boxes first and a cell of row buttons (edit, refresh, delete); the plain
// view has checkable items there and the same three buttons painted in their
// column by a delegate. A page shown is timed as one unit: the rows
// appended, the layout done, the view scrolled to the new last row and
// repainted. "per_page_us" is the wall time a page takes, in microseconds.
// Run headless:
//   QT_QPA_PLATFORM=offscreen widgets_bench

#include "core/i18n/text_keys.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_checked_rows.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_view.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_style.h"
#include "interleaved_benchmarks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int kRows = 10000;
constexpr int kPage = 20;
const QStringList kFields = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("article"),
                             QStringLiteral("manufacturer"), QStringLiteral("unit"), QStringLiteral("balance")};

// The row buttons of a real list's action cell: 32 px square, 6 px apart.
constexpr int kButtonSide = 32;
constexpr int kButtonGap = 6;
const struct RowButton {
    char32_t glyph;
    QString tooltip;
    QColor color;
} kRowButtons[] = {{KitGlyphs::pencil, TR_KEY("edit"), QColor(0x1E88E5)},
                   {KitGlyphs::refresh, TR_KEY("refresh"), QColor(0x43A047)},
                   {KitGlyphs::trash, TR_KEY("delete"), QColor(0xDC3545)}};

QWidget* rowActions(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kButtonGap);
    for (const RowButton& b : kRowButtons) {
        QToolButton* button = kitGlyphToolButton(b.glyph, b.tooltip, b.color, 0);
        button->setParent(box);
        button->setFixedSize(kButtonSide, kButtonSide);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return box;
}

// The tick boxes, the data fields and the row buttons.
QList<GenericTableColumn> columns()
{
    QList<GenericTableColumn> out;
    GenericTableColumn check;
    check.field = QStringLiteral("check");
    check.width = 80;
    check.enableRowChecked = true;
    out << check;
    for (const QString& f : kFields) {
        GenericTableColumn c;
        c.field = f;
        c.title = f;
        c.width = 150;
        out << c;
    }
    GenericTableColumn action;
    action.field = QStringLiteral("action");
    action.title = action.field;
    action.width = 130;
    action.cellWidget = [](const GenericTableRendererContext&, QWidget* parent) { return rowActions(parent); };
    out << action;
    return out;
}

GenericTableRow row(int i)
{
    GenericTableRow::Cells cells;
    cells.insert(QStringLiteral("id"), i);
    cells.insert(QStringLiteral("name"), QStringLiteral("Product %1").arg(i));
    cells.insert(QStringLiteral("article"), QStringLiteral("ART-%1").arg(i, 6, 10, QLatin1Char('0')));
    cells.insert(QStringLiteral("manufacturer"), QStringLiteral("Maker %1").arg(i % 37));
    cells.insert(QStringLiteral("unit"), QStringLiteral("pcs"));
    cells.insert(QStringLiteral("balance"), QString::number(i * 1.5, 'f', 2));
    return GenericTableRow(cells);
}

// A tick box, the data fields and the buttons' column: the kit table's
// columns.
constexpr int kStandardColumns = 8;

// The plain view's row buttons: the kit's three glyph buttons, painted in the
// cell as the platform style draws a flat tool button of an icon.
class RowButtonsDelegate : public QStyledItemDelegate {
public:
    explicit RowButtonsDelegate(QObject* parent)
        : QStyledItemDelegate(parent)
    {
        for (std::size_t i = 0; i < _icons.size(); ++i) {
            _icons[i] = kitGlyphIcon(kRowButtons[i].glyph, kRowButtons[i].color);
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index); // the cell's background and selection
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        QStyleOptionToolButton button;
        button.initFrom(option.widget);
        button.state = QStyle::State_Enabled | QStyle::State_AutoRaise;
        button.subControls = QStyle::SC_ToolButton;
        button.toolButtonStyle = Qt::ToolButtonIconOnly;
        button.iconSize = QSize(18, 18);
        int x = option.rect.left();
        for (const QIcon& icon : _icons) {
            button.rect = QRect(x, option.rect.center().y() - kButtonSide / 2, kButtonSide, kButtonSide);
            button.icon = icon;
            style->drawComplexControl(QStyle::CC_ToolButton, &button, painter);
            x += kButtonSide + kButtonGap;
        }
    }

private:
    std::array<QIcon, std::size(kRowButtons)> _icons;
};

QList<QStandardItem*> standardRow(int i)
{
    const GenericTableRow r = row(i);
    auto* check = new QStandardItem;
    check->setCheckable(true);
    QList<QStandardItem*> items{check};
    for (const QString& f : kFields) {
        items << new QStandardItem(r.cell(f).toString());
    }
    items << new QStandardItem; // the row buttons, painted by RowButtonsDelegate
    return items;
}

// The wall time of a benchmark's pages, started and stopped around the
// part it times; reports the time a page takes, in microseconds
// ("per_page_us"). The benchmark's own figure is processor time.
class PageClock {
public:
    void start() { _from = std::chrono::steady_clock::now(); }
    void stop() { _spent += std::chrono::steady_clock::now() - _from; }
    // `pages` shown in each iteration.
    void report(benchmark::State& state, int pages) const
    {
        const double us = std::chrono::duration<double, std::micro>(_spent).count();
        const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["per_page_us"] = us / (double(pages) * iterations);
    }

private:
    std::chrono::steady_clock::time_point _from;
    std::chrono::steady_clock::duration _spent{};
};

// Rows p * kPage .. (p + 1) * kPage - 1: page p.
QList<GenericTableRow> page(int p)
{
    QList<GenericTableRow> rows;
    for (int i = 0; i < kPage; ++i) {
        rows << row(p * kPage + i);
    }
    return rows;
}

// Owner-paged: the owner passes all rows loaded so far after each page;
// the table works out the display rows and the model appends the new ones.
void BM_GenericTable_FillPageByPage(benchmark::State& state)
{
    const int pages = kRows / kPage;
    PageClock clock;
    for (auto _ : state) {
        clock.start();
        GenericTableModel model;
        model.setColumns(columns());
        GenericTableCheckedRows checked;
        checked.setEnabled(true);
        QList<GenericTableRow> loaded;
        for (int p = 0; p < pages; ++p) {
            loaded << page(p);
            checked.syncFromIncomingRows(loaded);
            model.setRows(checked.rowsForDisplay(loaded, true));
        }
        benchmark::DoNotOptimize(model.rowCount());
        clock.stop();
    }
    clock.report(state, pages);
}

// Fill per page with state.range(0) rows already loaded: the owner-paged
// path as above, timing kMeasuredPages pages appended on top of the loaded
// rows. A linear append costs the same per page at 1,000 and 10,000 rows.
constexpr int kMeasuredPages = 25;

void BM_GenericTable_PageAtLoaded(benchmark::State& state)
{
    const int loadedPages = int(state.range(0)) / kPage;
    PageClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<GenericTableModel>();
        model->setColumns(columns());
        GenericTableCheckedRows checked;
        checked.setEnabled(true);
        QList<GenericTableRow> loaded;
        for (int p = 0; p < loadedPages; ++p) {
            loaded << page(p);
        }
        model->setRows(checked.rowsForDisplay(loaded, true));
        QList<QList<GenericTableRow>> pages;
        for (int p = 0; p < kMeasuredPages; ++p) {
            pages << page(loadedPages + p);
        }
        state.ResumeTiming();
        clock.start();
        for (const QList<GenericTableRow>& next : pages) {
            loaded << next;
            model->setRows(checked.rowsForDisplay(loaded, true));
        }
        clock.stop();
        state.PauseTiming();
        benchmark::DoNotOptimize(model->rowCount());
        // Everything built for the iteration is freed here, untimed: the
        // rows' last references are in `loaded`, and freeing them at the
        // closing brace would put a cost in proportion to the rows loaded
        // into every page.
        model.reset();
        loaded = {};
        pages = {};
        state.ResumeTiming();
    }
    clock.report(state, kMeasuredPages);
}

// One page shown: the layout the append asked for done, the view scrolled
// to its last row (where infinite scroll asks for the next page) and the
// rows in view painted.
void showPage(QAbstractItemView& view)
{
    QApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(bar->maximum());
    view.viewport()->repaint();
}

void showAt(QWidget& widget, QAbstractItemView& view)
{
    widget.resize(1000, 700);
    widget.show();
    QApplication::processEvents();
    showPage(view);
}

// The plain view with the kit's row height, scrolling, column widths and
// row buttons.
void setUpStandardView(QTableView& view, QStandardItemModel* model)
{
    view.setModel(model);
    view.setItemDelegateForColumn(kStandardColumns - 1, new RowButtonsDelegate(&view));
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(48);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    const QList<GenericTableColumn> kit = columns();
    for (int c = 0; c < kStandardColumns; ++c) {
        view.horizontalHeader()->resizeSection(c, int(kit.at(c).width));
    }
}

// Argument: rows loaded. A QTableView over the model, shown.
void BM_StandardModel_AppendAndRepaint(benchmark::State& state)
{
    const int loadedRows = int(state.range(0));
    PageClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<QStandardItemModel>(0, kStandardColumns);
        for (int i = 0; i < loadedRows; ++i) {
            model->appendRow(standardRow(i));
        }
        auto view = std::make_unique<QTableView>();
        setUpStandardView(*view, model.get());
        showAt(*view, *view);
        QList<QList<QList<QStandardItem*>>> pages;
        for (int p = 0; p < kMeasuredPages; ++p) {
            QList<QList<QStandardItem*>> items;
            for (int i = 0; i < kPage; ++i) {
                items << standardRow(loadedRows + p * kPage + i);
            }
            pages << items;
        }
        state.ResumeTiming();
        clock.start();
        for (const QList<QList<QStandardItem*>>& next : pages) {
            for (const QList<QStandardItem*>& r : next) {
                model->appendRow(r);
            }
            showPage(*view);
        }
        clock.stop();
        state.PauseTiming();
        benchmark::DoNotOptimize(model->rowCount());
        view.reset();
        model.reset();
        pages = {};
        state.ResumeTiming();
    }
    clock.report(state, kMeasuredPages);
}

// The same on the shipped widget: the kit's table, fed by its owner one
// page at a time (appendRows) or by the whole grown list (setRows).
// Arguments: rows loaded, then 0 = appendRows, 1 = setRows.
void BM_GenericTableWidget_AppendAndRepaint(benchmark::State& state)
{
    const int loadedPages = int(state.range(0)) / kPage;
    const bool wholeList = state.range(1) != 0;
    PageClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        GenericTableParams params;
        params.columns = columns();
        params.checkedRowsOnTop = true;
        QList<GenericTableRow> loaded;
        for (int p = 0; p < loadedPages; ++p) {
            loaded << page(p);
        }
        // Appending, the owner keeps its own items, not the table's rows.
        params.rows = wholeList ? loaded : std::exchange(loaded, {});
        auto table = std::make_unique<GenericTable>(std::move(params));
        showAt(*table, *table->view());
        QList<QList<GenericTableRow>> pages;
        for (int p = 0; p < kMeasuredPages; ++p) {
            pages << page(loadedPages + p);
        }
        state.ResumeTiming();
        clock.start();
        for (const QList<GenericTableRow>& next : pages) {
            if (wholeList) {
                loaded << next;
                table->setRows(loaded);
            } else {
                table->appendRows(next);
            }
            showPage(*table->view());
        }
        clock.stop();
        state.PauseTiming();
        benchmark::DoNotOptimize(table->model()->rowCount());
        table.reset();
        loaded = {};
        pages = {};
        state.ResumeTiming();
    }
    clock.report(state, kMeasuredPages);
}

// Grid-paged: the table appends each page the source answers.
void BM_GenericTable_AppendPageByPage(benchmark::State& state)
{
    const int pages = kRows / kPage;
    PageClock clock;
    for (auto _ : state) {
        clock.start();
        GenericTableModel model;
        model.setColumns(columns());
        for (int p = 0; p < pages; ++p) {
            model.appendRows(page(p));
        }
        benchmark::DoNotOptimize(model.rowCount());
        clock.stop();
    }
    clock.report(state, pages);
}

void BM_StandardModel_FillPageByPage(benchmark::State& state)
{
    const int pages = kRows / kPage;
    PageClock clock;
    for (auto _ : state) {
        clock.start();
        QStandardItemModel model(0, kStandardColumns);
        for (int p = 0; p < pages; ++p) {
            for (int i = 0; i < kPage; ++i) {
                model.appendRow(standardRow(p * kPage + i));
            }
        }
        benchmark::DoNotOptimize(model.rowCount());
        clock.stop();
    }
    clock.report(state, pages);
}

// Repaints every row in view at a few scroll positions of a 10,000-row table.
void repaint(benchmark::State& state, QWidget& widget, QAbstractItemView& view)
{
    widget.resize(1000, 700);
    widget.show();
    QApplication::processEvents();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step++ * 7919 * 48) % std::max(1, bar->maximum()));
        image.fill(Qt::transparent);
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

// The shipped widget with its look (delegate, dividers, header, card).
void BM_GenericTableWidget_RepaintVisibleRows(benchmark::State& state)
{
    GenericTableParams params;
    params.columns = columns();
    for (int i = 0; i < kRows; ++i) {
        params.rows << row(i);
    }
    GenericTable table(std::move(params));
    repaint(state, table, *table.view());
}

void BM_StandardModel_RepaintVisibleRows(benchmark::State& state)
{
    QStandardItemModel model(0, kStandardColumns);
    for (int i = 0; i < kRows; ++i) {
        model.appendRow(standardRow(i));
    }
    QTableView view;
    setUpStandardView(view, &model);
    repaint(state, view, view);
}

// 1,000 and 10,000 rows loaded, each with variant 0 and 1.
void loadedTimesVariant(benchmark::internal::Benchmark* b)
{
    for (const int variant : {0, 1}) {
        for (const int rows : {1000, 10000}) {
            b->Args({rows, variant});
        }
    }
}

} // namespace

BENCHMARK(BM_GenericTable_FillPageByPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericTable_AppendPageByPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardModel_FillPageByPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericTable_PageAtLoaded)->Arg(1000)->Arg(10000)->Iterations(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandardModel_AppendAndRepaint)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenericTableWidget_AppendAndRepaint)
    ->Apply(loadedTimesVariant)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenericTableWidget_RepaintVisibleRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandardModel_RepaintVisibleRows)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The look the client applies at start: Inter, the palette, the style sheet.
    if (!AppFonts::load()) {
        std::fprintf(stderr, "the program's fonts could not be loaded: the figures are not the shipped look\n");
    }
    AppStyle::init();
    morlan::bench::initializeInterleaved(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
