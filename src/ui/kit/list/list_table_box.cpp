#include "ui/kit/list/list_table_box.h"

#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/theme_customizer.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_infinite_scroll.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/generic_table_view.h"
#include "ui/kit/table/table_scroll_controller.h"
#include "ui/kit/table/table_viewport_paging.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

// The page source's answer when the list's own load of the first page failed
// and the list has said why: the grid stands failed with its retry, and
// reports nothing more.
class ListFirstPageFailure : public std::exception
{
public:
    const char* what() const noexcept override { return "the list's own load of the first page failed"; }
};

bool isListFirstPageFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const ListFirstPageFailure&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

ListTableBox::ListTableBox(ListTableController* controller, ListTableBoxOptions options, QWidget* parent)
    : QWidget(parent)
    , _controller(controller)
    , _controllerObject(controller ? controller->listViewController() : nullptr)
    , _options(std::move(options))
    , _metricsTimer(new QTimer(this))
{
    _metricsTimer->setSingleShot(true);
    _metricsTimer->setInterval(kMetricsDelayMs);
    connect(_metricsTimer, &QTimer::timeout, this, [this] { afterFrame([this] { remeasure(); }); });
    if (_controllerObject) {
        // The controller can end before the box (with its page's registry
        // entry): from then on the box reads nothing of it, also in a step
        // it had put off to the next turn of the loop.
        connect(_controllerObject, &QObject::destroyed, this, [this] { _controller = nullptr; });
    }
}

ListTableBox::~ListTableBox()
{
    _metricsTimer->stop();
    if (_controllerObject) {
        _controller->typedSearch.cancel();
        static_cast<MyController*>(_controllerObject.data())->removeView(this);
    }
}

bool ListTableBox::offers(ListRights::Action action) const
{
    return _controller && _controller->rights().allows(action);
}

void ListTableBox::setUpTable()
{
    if (_table) {
        return;
    }
    _counter = MyText::data(_counterText, MyTextType::bodySmall);
    _counter->setObjectName(QStringLiteral("listCounter"));
    _counter->setMuted(true);
    _counter->setFontWeight(600);

    GenericTableParams p;
    p.tableId = _options.tableId;
    p.columns = buildColumns();
    p.height = _options.height;
    p.loading = false;
    p.busy = _controller && _controller->isListBusy();
    p.searchHint = TR_KEY("filter");
    p.emptyText = TR_KEY("no_data");
    p.showToolbar = true;
    p.showRefresh = false;
    p.rowHeight = kRowHeight;
    p.toolbarTrailing = _counter;
    QPointer<ListTableBox> self(this);
    p.onSearchChanged = [self](const QString& text) {
        if (self) {
            self->searchChanged(text);
        }
    };
    p.onLoaded = [self](const GenericTableLoadedEvent& e) {
        if (self) {
            self->onLoaded(e);
        }
    };
    p.onRowChecked = [self](const GenericTableRowCheckedEvent& e) {
        if (self) {
            self->onRowChecked(e);
        }
    };
    p.onActiveCellChanged = [self](const GenericTableActiveCellEvent& e) {
        if (self) {
            self->onActiveCellChanged(e);
        }
    };
    p.infiniteScroll = [self](std::optional<GenericTableRow> lastRow) {
        return [](QPointer<ListTableBox> self,
                  std::optional<GenericTableRow> lastRow) -> QCoro::Task<GenericTablePage> {
            if (!self) {
                co_return GenericTablePage{{}, true};
            }
            co_return co_await self->fetchPage(std::move(lastRow));
        }(self, std::move(lastRow));
    };
    // Checked rows come first among the rows the list shows, by the
    // controller's selection (putCheckedFirst). The table's own store of
    // checked rows is not asked to: when a search finds nothing it would
    // show the rows it once saw checked, also one deleted since or one the
    // list's actions no longer take.
    // A page that failed is said within the scope the list was shown in:
    // once its workspace was left or its sign-in ended, to nobody.
    const std::optional<AppMessageScope> seen =
        _controller ? std::optional(_controller->messageScope(AppMessageScope::Kind::view)) : std::nullopt;
    p.onError = [key = _options.pageErrorKey, seen](std::exception_ptr error) {
        if (!error || isListFirstPageFailure(error)) {
            return;
        }
        std::optional<AppMessageScopeGuard> within;
        if (seen) {
            within.emplace(*seen);
        }
        if (key.isEmpty()) {
            AppTooltipNotifier::instance().showErrorFromException(error);
        } else {
            AppTooltipNotifier::instance().showErrorFromException(error, key);
        }
    };

    _table = new GenericTable(std::move(p));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_table);
    _ticksUnchecked = KitLoadFailed::line(TR_KEY("table_ticks_unchecked"), [self] {
        if (self && self->_controller) {
            self->_controller->checkSelectionAgain();
        }
    }, 12);
    _ticksUnchecked->setObjectName(QStringLiteral("listTicksUnchecked"));
    _ticksUnchecked->setVisible(_controller && _controller->isSelectionCheckFailed());
    column->addWidget(_ticksUnchecked);

    connect(_table->view()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateCounter(); });
    connect(_table->view()->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateCounter(); });
    if (_controllerObject) {
        static_cast<MyController*>(_controllerObject.data())
            ->addView(this, [this] { onControllerUpdate(); }, _options.tableViewId);
    }
    new ThemeRebuildMixin(this, [this] { onThemeOrLanguage(); });
    _drawnTheme = ThemeCustomizer::instance().theme;
    _drawnLanguage = ThemeCustomizer::instance().language.code();
}

GenericTableStateManager* ListTableBox::grid() const
{
    return _grid.data();
}

QString ListTableBox::counterTextFor(int rows, int total, const TableScrollController* scroll, int rowHeight)
{
    const QString tail = QStringLiteral(" / ") + QString::number(total);
    if (rows <= 0) {
        return QStringLiteral("0") + tail;
    }
    if (!scroll || !scroll->hasPosition()) {
        return QString::number(rows) + tail;
    }
    // Rows are `rowHeight` high with nothing between them: at the end of the
    // list the bottom of the viewport is the bottom of the last row.
    const double seen = std::ceil((scroll->pixels() + scroll->viewportDimension()) / double(std::max(rowHeight, 1)));
    int n = std::isfinite(seen) ? int(std::min<double>(seen, rows)) : rows;
    n = std::max(n, 1);
    return QString::number(n) + tail;
}

GenericTableColumn ListTableBox::column(const QString& field, const QString& titleKey, double width, double minWidth)
{
    GenericTableColumn c;
    c.field = field;
    c.title = titleKey.isEmpty() ? QString() : kitTranslate(titleKey);
    c.width = width;
    c.minWidth = minWidth;
    return c;
}

GenericTableColumn ListTableBox::checkColumn()
{
    GenericTableColumn check = column(QStringLiteral("check"), QString(), 80, 80);
    check.enableRowChecked = true;
    return check;
}

void ListTableBox::setCounterText(const QString& text)
{
    if (text == _counterText) {
        return;
    }
    _counterText = text;
    if (_counter) {
        _counter->setText(text);
    }
    Q_EMIT counterTextChanged(text);
}

void ListTableBox::updateCounter()
{
    const int total = _controller ? _controller->total : 0;
    if (!_grid) {
        setCounterText(counterTextFor(0, total, nullptr, kRowHeight));
        return;
    }
    const TableScrollController* seen = _options.counterCountsLoadedRows ? nullptr : _grid->verticalScroll();
    setCounterText(counterTextFor(int(_grid->rows().size()), total, seen, kRowHeight));
}

void ListTableBox::afterFrame(std::function<void()> step)
{
    QPointer<ListTableBox> self(this);
    QTimer::singleShot(0, this, [self, step = std::move(step)] {
        if (self) {
            step();
        }
    });
}

void ListTableBox::onLoaded(const GenericTableLoadedEvent& event)
{
    _grid = event.stateManager;
    updateCounter();
    gridLoaded();
}

void ListTableBox::restartPaging()
{
    if (_grid) {
        requestInfinityScrollFill(_grid);
    }
}

void ListTableBox::forgetHandedRows(ListTableController& list)
{
    list.rowsChanged = false;
    list.rowsAppendedFrom.reset();
    if (_grid) {
        _grid->removeAllRows();
    }
}

void ListTableBox::markChecked(QList<GenericTableRow>& rows) const
{
    if (!_controller || !_options.rowsCheckedFromSelection) {
        return;
    }
    for (GenericTableRow& row : rows) {
        const QString id = checkedRowId(row);
        row.setChecked(!id.isEmpty() && _controller->isRowSelected(id));
    }
}

void ListTableBox::syncRowsToGrid()
{
    if (!_grid) {
        return;
    }
    QList<GenericTableRow> rows = shownRows();
    markChecked(rows);
    if (_options.checkedRowsFirst) {
        std::stable_partition(rows.begin(), rows.end(), [](const GenericTableRow& r) { return r.checked(); });
    }
    _grid->removeAllRows();
    if (!rows.isEmpty()) {
        _grid->appendRows(rows);
    }
    _grid->notifyListeners();
}

void ListTableBox::putCheckedFirst()
{
    if (!_options.checkedRowsFirst || !_grid) {
        return;
    }
    // No row the list shows is ticked: the order stands, and a page of a
    // long list costs no walk over every row.
    if (_controller && _controller->bulkCount() == 0) {
        return;
    }
    // The controller's selection decides (it outlives pages and searches).
    QList<GenericTableRow> rows = _grid->rows();
    markChecked(rows);
    const auto isChecked = [](const GenericTableRow& r) { return r.checked(); };
    if (std::is_partitioned(rows.begin(), rows.end(), isChecked)) {
        return;
    }
    std::stable_partition(rows.begin(), rows.end(), isChecked);
    _grid->removeAllRows();
    _grid->appendRows(rows);
    _grid->notifyListeners();
}

void ListTableBox::onControllerUpdate()
{
    if (!_table || !_controller) {
        return;
    }
    _table->setBusy(_controller->isListBusy());
    _ticksUnchecked->setVisible(_controller->isSelectionCheckFailed());
    if (!_grid) {
        return; // the flags stay set until the grid exists
    }
    if (_controller->reloadRequested) {
        _controller->reloadRequested = false;
        _controller->rowsAppendedFrom.reset();
        requestInfinityScrollFill(_grid);
        return;
    }
    const std::optional<qsizetype> appended = std::exchange(_controller->rowsAppendedFrom, std::nullopt);
    if (_controller->rowsChanged) {
        _controller->rowsChanged = false;
        rowsWillSync();
        syncRowsToGrid();
    } else if (appended) {
        appendRowsToGrid(*appended);
    } else {
        return;
    }
    updateCounter();
    if (_controller->firstPageFailed) {
        // The rows are gone and the first page did not come: the table says
        // the list could not be loaded and offers to load it again.
        _table->showFirstPageFailed();
        return;
    }
    // The rows now are the controller's pages: paging goes on after them
    // (also after a refresh of the first page).
    if (GenericTableInfiniteScroll* paging = _table->infiniteScroll()) {
        paging->continueAfterRefill(!_controller->hasMorePages());
    }
}

void ListTableBox::appendRowsToGrid(qsizetype first)
{
    std::optional<QList<GenericTableRow>> rows = appendedRows(first);
    if (!rows) {
        rowsWillSync();
        syncRowsToGrid();
        return;
    }
    if (rows->isEmpty()) {
        return;
    }
    markChecked(*rows);
    _grid->appendRows(*rows);
    _grid->notifyListeners();
    afterFrame([this] { putCheckedFirst(); });
}

void ListTableBox::searchChanged(const QString& text)
{
    if (!_controller) {
        return;
    }
    QPointer<ListTableBox> self(this);
    _controller->typedSearch.type(text, [self](const QString& trimmed) {
        if (self) {
            self->applySearch(trimmed);
        }
    });
}

void ListTableBox::applySearch(const QString& text)
{
    if (!_controller) {
        return;
    }
    _controller->typedSearch.cancel();
    _controller->resetSearchState(text.trimmed());
    if (_grid) {
        requestInfinityScrollFill(_grid);
    }
}

QCoro::Task<GenericTablePage> ListTableBox::fetchPage(std::optional<GenericTableRow> lastRow)
{
    const bool reset = !lastRow.has_value();
    QPointer<ListTableBox> self(this);
    GenericTablePage page;
    try {
        page = co_await fetchRows(reset);
    } catch (...) {
        // The grid keeps the rows it shows, reports the failure (onError)
        // and offers to load the page again: a failed refresh is no empty
        // list.
        throw;
    }
    if (!self) {
        co_return GenericTablePage{{}, true};
    }
    if (reset && _controller && _controller->firstPageFailed) {
        // A list that loads its own first page (its search applied here)
        // could not, and has shown why: the grid offers to load it again
        // rather than reading as an empty list.
        throw ListFirstPageFailure();
    }
    markChecked(page.rows);
    afterFrame([this] {
        putCheckedFirst();
        updateCounter();
    });
    co_return page;
}

QString ListTableBox::checkedRowId(const GenericTableRow& row) const
{
    return row.key().toString();
}

void ListTableBox::onRowChecked(const GenericTableRowCheckedEvent& event)
{
    if (!_controller) {
        return;
    }
    if (event.allRows) {
        if (event.checked) {
            _controller->selectAllFiltered();
        } else {
            _controller->deselectAllFiltered();
        }
        return;
    }
    if (!event.row) {
        return;
    }
    const QString id = checkedRowId(*event.row);
    if (!id.isEmpty()) {
        _controller->setRowSelected(id, event.checked);
    }
    afterFrame([this] { putCheckedFirst(); });
}

void ListTableBox::onActiveCellChanged(const GenericTableActiveCellEvent& event)
{
    if (!_grid) {
        return;
    }
    const int columns = int(_grid->columns().size());
    const int rows = int(_grid->rows().size());
    if (event.columnIndex < 0 || event.columnIndex >= columns || event.rowIndex < 0 || event.rowIndex >= rows) {
        return;
    }
    const QString field = _grid->columns().at(event.columnIndex).field;
    if (genericTableColumnIsPassive(field)) {
        return;
    }
    rowTapped(event.row);
}

void ListTableBox::onThemeOrLanguage()
{
    if (!_table) {
        return;
    }
    _table->setColumns(buildColumns());
    const ThemeMode mode = ThemeCustomizer::instance().theme;
    const QString language = ThemeCustomizer::instance().language.code();
    if ((_drawnTheme && *_drawnTheme != mode) || language != _drawnLanguage) {
        afterFrame([this] { syncRowsToGrid(); });
    }
    _drawnTheme = mode;
    _drawnLanguage = language;
}

void ListTableBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _metricsTimer->start();
}

void ListTableBox::remeasure()
{
    updateCounter();
    if (_grid && _controller) {
        fillInfinityViewportIfNeeded(_controller->hasMorePages(), _grid->verticalScroll(), _grid);
    }
}

#include "moc_list_table_box.cpp"
