/*
 * Shows rows in a grid on a card, with a search toolbar, an optional header and pages for loading
 * and emptiness, all kept in step with one GenericTableParams value. The setters end in setParams,
 * which compares the new value with the old one; appendRows takes a shorter way when it can. Rows
 * come from the owner, who is asked for more through onLoadMore, or from
 * GenericTableInfiniteScroll when gridPaged() holds. Load-more requests and paging wait for
 * finishMount, which runs once the table is visible in the grid state. Check marks are tracked in
 * _checked, beside the rows.
 */
#include "ui/kit/table/generic_table.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"

#include "ui/kit/kit_tool_tip_key.h"
#include "ui/theme/theme_rebuild_mixin.h"
#include "ui/kit/table/generic_table_busy_overlay.h"
#include "ui/kit/table/generic_table_header_view.h"
#include "ui/kit/table/generic_table_infinite_scroll.h"
#include "ui/kit/table/generic_table_item_delegate.h"
#include "ui/kit/table/generic_table_model.h"
#include "ui/kit/table/generic_table_search_field.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/generic_table_view.h"
#include "ui/kit/table/generic_table_width_store.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_invoke.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_card.h"
#include "ui/kit/my_text.h"
#include "ui/kit/my_text_style.h"
#include "ui/kit/table/table_viewport_paging.h"
#include "core/messages/app_tooltip_notifier.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMetricsDebounceMs = 200;
constexpr int kWidthSaveDelayMs = 250;

// Stretches on all four sides keep the child in the middle. The page comes back without a parent;
// the stacked widget it is added to takes it over.
QWidget* centred(QWidget* child)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(child);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

// Compares only the field names and their order. A new title or width still counts as the same
// columns, which is how syncColumns knows to leave the user's widths alone.
bool sameFields(const QList<GenericTableColumn>& a, const QList<GenericTableColumn>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).field != b.at(i).field) {
            return false;
        }
    }
    return true;
}

// Compares storage, not contents: copies of a QList share their data until one of them is changed.
// The test costs the same for any length, but equal rows held in separate storage count as another
// list.
bool sameList(const QList<GenericTableRow>& a, const QList<GenericTableRow>& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Whether `grown` holds copies of every row of `kept`, in order, and
// maybe more after them.
bool extendsList(const QList<GenericTableRow>& grown, const QList<GenericTableRow>& kept)
{
    if (grown.size() < kept.size()) {
        return false;
    }
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (!grown.at(i).isCopyOf(kept.at(i))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Builds the widgets once and connects them; setParams at the end fills them in. The overlays and
// the retry bar have to exist by then, because the model's signals already reach
// updateGridOverlays during that first call.
GenericTable::GenericTable(GenericTableParams params, QWidget* parent)
    : QWidget(parent)
    , _card(new MyCard(MyShadow(MyShadowPosition::bottom, 0.5)))
    , _headerHolder(new QWidget)
    , _headerLayout(new QVBoxLayout(_headerHolder))
    , _toolbar(new QWidget)
    , _search(new GenericTableSearchField)
    , _refresh(new KitIconButton(KitGlyph::refresh, 18, 9))
    , _stack(new QStackedWidget)
    , _loadingPage(nullptr)
    , _emptyPage(nullptr)
    , _emptyLabel(new MyText(QString(), MyTextType::bodyMedium))
    , _gridPage(new QWidget)
    , _noRowsLabel(new MyText(QString(), MyTextType::bodyMedium))
    , _model(new GenericTableModel(this))
    , _view(new GenericTableView)
    , _stateManager(new GenericTableStateManager(_model, this))
    , _metricsTimer(new QTimer(this))
    , _widthSaveTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("genericTable"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_card);

    _card->setBorderRadiusAll(8);
    auto* column = new QWidget;
    _cardLayout = new QVBoxLayout(column);
    _cardLayout->setContentsMargins(0, 0, 0, 0);
    _cardLayout->setSpacing(0);
    _card->setChild(column);

    _headerLayout->setContentsMargins(0, 0, 0, 8);
    _headerLayout->setSpacing(0);
    _headerHolder->hide();
    _cardLayout->addWidget(_headerHolder);

    auto* toolbarLayout = new QHBoxLayout(_toolbar);
    toolbarLayout->setContentsMargins(0, 0, 0, 12);
    toolbarLayout->setSpacing(8);
    toolbarLayout->addWidget(_search, 1);
    _refresh->setObjectName(QStringLiteral("genericTableRefresh"));
    toolbarLayout->addWidget(_refresh, 0, Qt::AlignVCenter);
    _cardLayout->addWidget(_toolbar);

    // Loading and empty states.
    auto* ring = new KitProgressRing(22, 2.2);
    _loadingPage = centred(ring);
    _emptyLabel->setFontWeight(600);
    _emptyLabel->setTextAlign(Qt::AlignCenter);
    _emptyPage = centred(_emptyLabel);
    _stack->addWidget(_loadingPage);
    _stack->addWidget(_emptyPage);

    // The grid.
    auto* gridLayout = new QVBoxLayout(_gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(_view);
    _view->setTableModel(_model);
    // The label lies over the viewport outside any layout, so updateGridOverlays and eventFilter
    // set its geometry by hand.
    _noRowsLabel->setParent(_view->viewport());
    _noRowsLabel->setFontWeight(600);
    _noRowsLabel->setTextAlign(Qt::AlignCenter);
    _noRowsLabel->hide();
    _loadingMoreOverlay = new GenericTableBusyOverlay(_gridPage);
    _loadingMoreOverlay->hide();
    _gridLoadingOverlay = new GenericTableBusyOverlay(_gridPage);
    _gridLoadingOverlay->hide();
    _gridPage->installEventFilter(this);
    _stack->addWidget(_gridPage);
    _cardLayout->addWidget(_stack, 1);

    // Offered after a page of the grid failed to load.
    _retryBar = new QWidget;
    _retryBar->setObjectName(QStringLiteral("tableRetryBar"));
    auto* retryRow = new QHBoxLayout(_retryBar);
    retryRow->setContentsMargins(12, 6, 12, 6);
    _retryText = new MyText(TR_KEY("table_page_failed"), MyTextType::bodySmall);
    _retryText->setMuted(true);
    retryRow->addWidget(_retryText, 1);
    auto* retryButton = new QPushButton(kitTranslate(TR_KEY("table_retry")));
    retryButton->setObjectName(QStringLiteral("tableRetryButton"));
    retryButton->setFlat(true);
    retryButton->setCursor(Qt::PointingHandCursor);
    retryButton->setStyleSheet(QStringLiteral("QPushButton { color: #1E88E5; font-weight: 600; border: none; padding: 4px 10px; }"));
    connect(retryButton, &QPushButton::clicked, this, &GenericTable::retryFailedPage);
    retryRow->addWidget(retryButton);
    _retryBar->hide();
    _cardLayout->addWidget(_retryBar);

    _stateManager->setVerticalScroll(_view->scrollController());

    connect(_model, &GenericTableModel::rowCheckToggled, this, &GenericTable::onRowCheckToggled);
    connect(_model, &QAbstractItemModel::rowsInserted, this, &GenericTable::updateGridOverlays);
    connect(_model, &QAbstractItemModel::rowsRemoved, this, &GenericTable::updateGridOverlays);
    connect(_model, &QAbstractItemModel::modelReset, this, &GenericTable::updateGridOverlays);
    connect(_view->header(), &GenericTableHeaderView::allCheckToggled, this, &GenericTable::onAllCheckToggled);
    connect(_view, &GenericTableView::cellClicked, this, &GenericTable::onCellClicked);
    connect(_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &GenericTable::onScrollValue);
    // New rows change the range without moving the bar. Passing on the unchanged value lets
    // onScrollValue check for more rows without taking this for a scroll.
    connect(_view->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { onScrollValue(_view->verticalScrollBar()->value()); });
    connect(_stateManager, &GenericTableStateManager::currentCellCleared, _view, &GenericTableView::clearCurrentCell);
    connect(_stateManager, &GenericTableStateManager::changed, this, [this] {
        // Changes before the mount is finished are passed over here; finishMount saves the widths
        // and reorders the rows itself.
        if (!_gridReady) {
            return;
        }
        saveColumnWidths();
        if (hasCheckSupport()) {
            reorderCheckedRows();
        }
    });
    connect(_stateManager, &GenericTableStateManager::showLoadingChanged, this, &GenericTable::updateGridOverlays);
    connect(_view->header(), &QHeaderView::sectionResized, this, [this] {
        // sectionResized also comes from resizeSection calls in this class, which _applyingWidths
        // marks. Each step of a drag restarts the timer, so the widths are written once, 250 ms
        // after the last step.
        if (!_applyingWidths && _gridReady) {
            _widthSaveTimer->start();
        }
    });
    // textEdited comes only from the user's typing, not from a setText in code.
    connect(_search->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { kitInvoke(_params.onSearchChanged, text); });
    connect(_refresh, &QAbstractButton::clicked, this, &GenericTable::runRefresh);

    _metricsTimer->setSingleShot(true);
    _metricsTimer->setInterval(kMetricsDebounceMs);
    // A taller table may have room for more rows, so the fill check runs 200 ms after the last
    // resize.
    connect(_metricsTimer, &QTimer::timeout, this, &GenericTable::scheduleFillViewport);
    _widthSaveTimer->setSingleShot(true);
    _widthSaveTimer->setInterval(kWidthSaveDelayMs);
    connect(_widthSaveTimer, &QTimer::timeout, this, &GenericTable::saveColumnWidths);

    new ThemeRebuildMixin(this, [this] {
        applyLook();
        _search->lineEdit()->setPlaceholderText(kitTranslate(_params.searchHint));
        _view->viewport()->update();
    });
    applyLook();
    KitToolTipKey::set(_refresh, TR_KEY("refresh"));
    setParams(std::move(params));
}

GenericTable::~GenericTable()
{
    // The children go after this destructor; what they signal on their way
    // (the scroll bar's range, the model's rows) must not reach a table that
    // is no longer one.
    _view->verticalScrollBar()->disconnect(this);
    _view->disconnect(this);
    _model->disconnect(this);
    _stateManager->disconnect(this);
    // A resize still waiting for its delay would be lost with the timer, so it is written now,
    // while the header and the model still exist.
    if (_widthSaveTimer->isActive()) {
        _widthSaveTimer->stop();
        saveColumnWidths();
    }
}

QLineEdit* GenericTable::searchEdit() const
{
    return _search->lineEdit();
}

// A handler for checks is enough by itself, even when no column shows a check box; so is one such
// column without a handler.
bool GenericTable::hasCheckSupport() const
{
    if (_params.onRowChecked) {
        return true;
    }
    for (const GenericTableColumn& c : _params.columns) {
        if (c.enableRowChecked) {
            return true;
        }
    }
    return false;
}

// Sends a change of one field down the same path as a full set of params. Copying the params is
// cheap because the lists share their storage, and for the same reason sameList finds the rows
// unchanged when, say, only loading is switched.
template <typename T>
void GenericTable::setParam(T GenericTableParams::*member, T value)
{
    GenericTableParams p = _params;
    p.*member = std::move(value);
    setParams(std::move(p));
}

void GenericTable::setRows(const QList<GenericTableRow>& rows)
{
    setParam(&GenericTableParams::rows, rows);
}

void GenericTable::setColumns(const QList<GenericTableColumn>& columns)
{
    setParam(&GenericTableParams::columns, columns);
}

void GenericTable::setLoading(bool loading)
{
    setParam(&GenericTableParams::loading, loading);
}

void GenericTable::setLoadingMore(bool loadingMore)
{
    setParam(&GenericTableParams::loadingMore, loadingMore);
}

void GenericTable::setHasMore(bool hasMore)
{
    setParam(&GenericTableParams::hasMore, hasMore);
}

void GenericTable::setBusy(bool busy)
{
    setParam(&GenericTableParams::busy, busy);
}

// The new params are in place before anything else happens, so the helpers called from here read
// the new values; old serves only for comparing.
void GenericTable::setParams(GenericTableParams params)
{
    GenericTableParams old = std::exchange(_params, std::move(params));
    // Must be read before syncColumns, which gives the model its columns and would turn this
    // false. It makes the rows and the trailing widget count as changed even when they equal the
    // defaults.
    const bool first = !_mounted && !_gridReady && _model->columnCount() == 0 && old.columns.isEmpty();

    // Columns.
    syncColumns();

    // Checked rows.
    _checked.setEnabled(hasCheckSupport());
    bool selectionReset = false;
    // Going from a key to none keeps the checks; going from none to a key, or from one key to
    // another, clears them.
    if (_params.selectionResetKey && _params.selectionResetKey != old.selectionResetKey) {
        _checked.clear();
        selectionReset = true;
    }

    // Rows (owner-paged): only when the owner passed another list. The
    // checked states of the incoming rows are taken over once either way
    // (rowsForDisplay does it on its way).
    const bool rowsChanged = first || !sameList(_params.rows, old.rows);
    if (rowsChanged && !old.rows.isEmpty() && extendsList(_params.rows, old.rows)) {
        // The owner passed its list grown by a page: the table keeps its
        // own list and appends the new rows, rather than holding the
        // owner's, whose next append would then copy every row it holds.
        QList<GenericTableRow> grown = std::exchange(_params.rows, std::move(old.rows));
        // With 50 rows kept and 80 passed, rows 50 to 79 are appended. old.rows has been moved
        // from by now and must not be read further down.
        _params.rows.append(grown.sliced(_params.rows.size()));
    }
    // Only an owner-paged table gets its model filled from the params; in a grid-paged one the
    // loaded rows stay as they are. A cleared selection or a switch of checkedRowsOnTop changes
    // the display order, so it needs a push even with the same rows.
    if (!gridPaged() && (rowsChanged || selectionReset || _params.checkedRowsOnTop != old.checkedRowsOnTop)) {
        pushRows(_checked.rowsForDisplay(_params.rows, _params.checkedRowsOnTop));
    } else if (rowsChanged || selectionReset) {
        // The same list was taken over when it came; a change of flags alone
        // (loading, more pages) needs no pass over the rows.
        _checked.syncFromIncomingRows(_params.rows);
    }

    _model->setRowColor(_params.rowColor);
    _model->setCellColor(_params.cellColor);
    _view->setRowHeight(_params.rowHeight);
    _view->setClickable(bool(_params.onActiveCellChanged));

    // Toolbar.
    _toolbar->setVisible(_params.showToolbar);
    _search->lineEdit()->setPlaceholderText(kitTranslate(_params.searchHint));
    _search->setBusy(_params.loading || _params.busy);
    if (_params.toolbarTrailing != old.toolbarTrailing || first) {
        _search->setTrailing(_params.toolbarTrailing.data());
    }
    _refresh->setVisible(_params.showRefresh);
    _refresh->setEnabled(!_params.loading && !_params.busy && !_refreshRunning);

    // Header view.
    if (_params.headerView != old.headerView) {
        if (old.headerView) {
            _headerLayout->removeWidget(old.headerView);
            // The table disposes of a header view it is given once another replaces it.
            // deleteLater lets a header whose own signal led here finish its handler first.
            old.headerView->deleteLater();
        }
        if (_params.headerView) {
            _headerLayout->addWidget(_params.headerView);
        }
    }
    _headerHolder->setVisible(bool(_params.headerView));

    // A list that could not be loaded is no empty list: the empty text
    // goes, the retry bar says so.
    _emptyLabel->setText(_params.loadFailed ? QString() : _params.emptyText);
    _noRowsLabel->setText(_params.loadFailed ? QString() : _params.emptyText);
    // In a grid-paged table the signals of _infinite show and hide the bar, so a plain change of
    // params must not touch it.
    if (!gridPaged()) {
        const bool failed = _params.loadFailed && !_params.loading;
        if (failed) {
            _retryText->setText(TR_KEY("table_rows_failed"));
        }
        _retryBar->setVisible(failed);
    }

    // Grid paging.
    if (gridPaged() && !_infinite) {
        _infinite = new GenericTableInfiniteScroll(_stateManager, _params.infiniteScroll, this);
        connect(_view, &GenericTableView::movedPastLastRow, _infinite,
                &GenericTableInfiniteScroll::onMovedPastLastRow);
        connect(_infinite, &GenericTableInfiniteScroll::runningChanged, this, &GenericTable::updateGridOverlays);
        connect(_infinite, &GenericTableInfiniteScroll::runningChanged, this, [this](bool running) {
            if (running) {
                _retryBar->hide();
            }
        });
        connect(_infinite, &GenericTableInfiniteScroll::pageFailed, this, [this](const QString& message) {
            qWarning() << "table page failed:" << message;
            // A first page failed (a refresh or the first load): the rows
            // shown, if any, are the ones from before.
            _retryText->setText(_infinite->failedFirstPage() ? TR_KEY("table_rows_failed") : TR_KEY("table_page_failed"));
            _retryBar->show();
            updateGridOverlays();
            reportError(_infinite->lastError());
        });
        connect(_infinite, &GenericTableInfiniteScroll::failureCleared, this, [this] {
            _retryBar->hide();
            updateGridOverlays();
        });
    }
    if (_params.reloadKey != _lastReloadKey) {
        // The first key is only recorded, because mounting starts the first load anyway. The same
        // goes for a key that changes before the grid is ready; after that, a different key asks
        // for the rows again.
        const bool restart = _gridReady && _lastReloadKey.has_value();
        _lastReloadKey = _params.reloadKey;
        if (restart && _infinite) {
            requestInfinityScrollFill(_stateManager);
        }
    }

    afterRowsChanged();
}

// Adds a page without passing over the rows already there. It falls back to setRows for a
// grid-paged table, and when a checked row in the page has to move to the top, since the model
// then cannot simply grow at its end.
void GenericTable::appendRows(const QList<GenericTableRow>& page)
{
    if (page.isEmpty()) {
        return;
    }
    const bool onTop = _params.checkedRowsOnTop && hasCheckSupport()
                       && std::any_of(page.cbegin(), page.cend(), [this](const GenericTableRow& row) {
                              // A row can arrive unchecked although the user checked it earlier,
                              // so its key is looked up as well.
                              return row.checked() || _checked.contains(row.rowKey());
                          });
    if (gridPaged() || onTop) {
        setRows(_params.rows + page);
        return;
    }
    // The params, the check marks and the model have to grow together: a later setParams compares
    // against _params.rows to find out what is new.
    _params.rows.append(page);
    _checked.syncFromIncomingRows(page);
    _model->appendRows(page);
    afterRowsChanged();
}

// updateState goes first because it may detach the grid and clear _gridReady, which the fill below
// depends on. A fill skipped for that reason is not lost, as finishMount schedules one.
void GenericTable::afterRowsChanged()
{
    updateState();

    // Load more (owner-paged).
    const bool fill = _loadMore.update({bool(_params.onLoadMore), _params.hasMore, _params.loading,
                                        _params.loadingMore, int(_params.rows.size())});
    if (fill && _gridReady) {
        scheduleFillViewport();
    }
    updateGridOverlays();
}

// Gives the first column a left inset of 12 and the others 4. A padding with a smaller left side
// is replaced whole: 8 in the first column becomes 12, 0, 4, 0, whatever its other sides were,
// while 16 stays untouched.
QList<GenericTableColumn> GenericTable::withEdgeInsets(const QList<GenericTableColumn>& columns) const
{
    QList<GenericTableColumn> out = columns;
    for (qsizetype i = 0; i < out.size(); ++i) {
        GenericTableColumn& c = out[i];
        const QMargins wanted = i == 0 ? QMargins(12, 0, 4, 0) : QMargins(4, 0, 4, 0);
        if (!c.cellPadding || c.cellPadding->left() < wanted.left()) {
            c.cellPadding = wanted;
        }
        if (!c.titlePadding || c.titlePadding->left() < wanted.left()) {
            c.titlePadding = wanted;
        }
    }
    return out;
}

void GenericTable::syncColumns()
{
    const QList<GenericTableColumn>& columns = _params.columns;
    if (columns.isEmpty()) {
        if (_model->columnCount() > 0) {
            _model->setColumns({});
        }
        return;
    }
    QList<int> minimums;
    for (const GenericTableColumn& c : columns) {
        minimums << int(std::ceil(c.minWidth));
    }
    _view->header()->setMinimumWidths(minimums);
    if (_model->columns().isEmpty() || !sameFields(_model->columns(), columns)) {
        // New columns can move the scroll bar. The position is put back only after ensureLayout,
        // since a scroll bar cuts a value down to the range it has at that moment.
        const int scroll = _view->verticalScrollBar()->value();
        _model->setColumns(withEdgeInsets(columns));
        _applyingWidths = true;
        for (int i = 0; i < columns.size(); ++i) {
            // A width of 50 with a minimum of 80 gives 80; a width of 120.4 gives 120.
            _view->header()->resizeSection(i, int(std::round(std::max(columns.at(i).width, columns.at(i).minWidth))));
        }
        _applyingWidths = false;
        // Comes after the defaults, so a column without a usable saved width keeps its default.
        applySavedWidths();
        _view->ensureLayout();
        _view->verticalScrollBar()->setValue(scroll);
    } else {
        // Same fields: titles and renderers follow; the user's widths stay.
        _model->updateColumns(withEdgeInsets(columns));
    }
}

void GenericTable::applySavedWidths()
{
    const QMap<QString, double> saved = GenericTableWidthStore::read(_params.tableId);
    if (saved.isEmpty()) {
        return;
    }
    _applyingWidths = true;
    const QList<GenericTableColumn>& columns = _model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const auto it = saved.constFind(columns.at(i).field);
        // A saved width below the column's present minimum is ignored: 60 saved against a minimum
        // of 80 leaves the width as it was. Saved fields that no longer have a column have no
        // effect.
        if (it != saved.constEnd() && *it >= columns.at(i).minWidth) {
            _view->header()->resizeSection(i, int(std::round(*it)));
        }
    }
    _applyingWidths = false;
}

void GenericTable::saveColumnWidths()
{
    // Whoever calls this, the current widths get written now, so a save still waiting is no longer
    // needed.
    _widthSaveTimer->stop();
    const QList<GenericTableColumn>& columns = _model->columns();
    if (columns.isEmpty() || _params.tableId.isEmpty()) {
        return;
    }
    QMap<QString, double> widths;
    for (int i = 0; i < columns.size(); ++i) {
        widths.insert(columns.at(i).field, _view->header()->sectionSize(i));
    }
    GenericTableWidthStore::write(_params.tableId, widths);
}

void GenericTable::pushRows(const QList<GenericTableRow>& rows)
{
    QScrollBar* bar = _view->verticalScrollBar();
    const int value = bar->value();
    _model->setRows(rows);
    // Replacing the rows may have moved the bar. The layout is brought up to date first so that
    // the range fits the new rows; with a shorter list the bar stops at its new end.
    if (bar->value() != value) {
        _view->ensureLayout();
        bar->setValue(value);
    }
}

void GenericTable::reorderCheckedRows()
{
    if (!_params.checkedRowsOnTop || _reordering || !hasCheckSupport()) {
        return;
    }
    // Starts from the model's rows, because they are in the order on show, which may differ from
    // the order in the params.
    const QList<GenericTableRow> current = _model->rows();
    if (current.isEmpty() && _checked.isEmpty()) {
        return;
    }
    // A grid-paged table keeps the order in which the grid loaded its rows.
    if (_params.rows.isEmpty() && !current.isEmpty()) {
        return;
    }
    const QList<GenericTableRow> wanted = _checked.rowsForDisplay(current, true);
    if (GenericTableCheckedRows::sameRowOrder(current, wanted)) {
        return;
    }
    // Pushing rows sends out model signals, and the flag stops a call that comes back here
    // meanwhile. It is cleared on an exception too, or reordering would stay off for good.
    _reordering = true;
    try {
        pushRows(wanted);
    } catch (...) {
        _reordering = false;
        throw;
    }
    _reordering = false;
    // Told only after the flag is cleared. Should this lead back here, the order already matches
    // and the call ends at sameRowOrder.
    _stateManager->notifyListeners();
}

// Chooses the page to show. A grid-paged table stays in the grid state even without rows, since
// the grid does its own loading. An owner-paged one leaves it only at zero rows: 20 rows with
// loading set still show the grid.
void GenericTable::updateState()
{
    State next = State::grid;
    if (!gridPaged() && _model->rowCount() == 0) {
        next = _params.loading ? State::loading : State::empty;
    }
    if (next != _state) {
        if (_state == State::grid) {
            // Coming back to the grid later mounts it anew, with another onLoaded.
            detach();
        }
        _state = next;
    }
    _stack->setCurrentWidget(_state == State::loading ? _loadingPage
                             : _state == State::empty ? _emptyPage
                                                      : _gridPage);
    maybeMount();
}

// Clearing _mounted also stops a mount on its way, as both of its delayed steps test it.
void GenericTable::detach()
{
    _mounted = false;
    _gridReady = false;
}

void GenericTable::maybeMount()
{
    // A table filled while hidden is not mounted yet; showEvent calls this again once it is
    // visible.
    if (_state != State::grid || _mounted || !isVisible()) {
        return;
    }
    _mounted = true;
    QPointer<GenericTable> self(this);
    QTimer::singleShot(0, this, [this, self] {
        if (!self || !_mounted) {
            return;
        }
        _gridReady = false;
        // The owner gets the state manager one turn of the event loop before finishMount. What it
        // changes there finds _gridReady false, so it triggers no saving or reordering of its own.
        kitInvoke(_params.onLoaded, GenericTableLoadedEvent{_stateManager});
        QTimer::singleShot(0, this, [this, self] {
            if (self && _mounted) {
                finishMount();
            }
        });
    });
}

void GenericTable::finishMount()
{
    _gridReady = true;
    saveColumnWidths();
    if (hasCheckSupport()) {
        reorderCheckedRows();
    }
    // Taken before paging starts, so that a signal repeating this position is not mistaken for a
    // scroll.
    _lastScrollValue = _view->verticalScrollBar()->value();
    if (_infinite) {
        _infinite->start();
    }
    scheduleFillViewport();
}

void GenericTable::scheduleFillViewport()
{
    QPointer<GenericTable> self(this);
    // Waits for the event loop, so that layout work already queued can settle before the scroll
    // extent is looked at.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->fillViewportIfNeeded();
        }
    });
}

void GenericTable::fillViewportIfNeeded()
{
    // Tested again because the state may have changed between scheduling and now.
    if (!_gridReady || gridPaged() || _state != State::grid) {
        return;
    }
    if (_loadMore.fillIfNeeded(_view->scrollController())) {
        // The page that answers this comes in through afterRowsChanged, which can schedule the
        // next check.
        kitInvoke(_params.onLoadMore);
    }
}

void GenericTable::onScrollValue(int value)
{
    // Going from 300 to 340 counts as a scroll; a range change that reports 300 again does not. A
    // position set in code, as pushRows does, counts too. The value is remembered even while the
    // grid is not ready, so the next comparison starts from the right place.
    const bool userScrolled = value != _lastScrollValue;
    _lastScrollValue = value;
    if (!_gridReady || _state != State::grid) {
        return;
    }
    if (_infinite) {
        _infinite->onScrolled();
        return;
    }
    if (_loadMore.onScroll(*_view->scrollController(), userScrolled)) {
        kitInvoke(_params.onLoadMore);
    }
}

void GenericTable::onRowCheckToggled(int row, bool checked)
{
    if (row < 0 || row >= _model->rowCount()) {
        return;
    }
    GenericTableRowCheckedEvent event;
    event.allRows = false;
    event.checked = checked;
    // Row and index are taken before the reordering, so they belong together, but the row may
    // stand elsewhere by the time the owner's handler runs.
    event.row = _model->rowAt(row);
    event.rowIndex = row;
    _checked.handleRowChecked(event, {});
    reorderCheckedRows();
    kitInvoke(_params.onRowChecked, event);
}

void GenericTable::onAllCheckToggled(bool checked)
{
    _model->setAllChecked(checked);
    GenericTableRowCheckedEvent event;
    event.allRows = true;
    event.checked = checked;
    if (hasCheckSupport() && checked) {
        // Checking all needs the rows, to note each of them: a grid-paged table has them only in
        // the model, an owner-paged one in its params. Unchecking passes an empty list.
        const QList<GenericTableRow> source =
            gridPaged() ? _model->rows() : _checked.rowsForDisplay(_params.rows, _params.checkedRowsOnTop);
        _checked.handleRowChecked(event, source);
    } else {
        _checked.handleRowChecked(event, {});
    }
    reorderCheckedRows();
    kitInvoke(_params.onRowChecked, event);
}

void GenericTable::onCellClicked(const QModelIndex& index)
{
    if (!_params.onActiveCellChanged || !index.isValid() || index.row() >= _model->rowCount()) {
        return;
    }
    // The cell is current only while the owner's handler runs; it is cleared right afterwards if
    // the table still exists.
    _stateManager->setCurrentCell(GenericTableStateManager::Cell{index.row(), index.column()});
    GenericTableActiveCellEvent event;
    event.rowIndex = index.row();
    event.columnIndex = index.column();
    // value gives a default column, with an empty field, when the index lies beyond the list.
    event.field = _model->columns().value(index.column()).field;
    event.row = _model->rowAt(index.row());
    QPointer<GenericTable> self(this);
    kitInvoke(_params.onActiveCellChanged, event);
    if (self) { // the owner may have closed the screen
        _stateManager->clearCurrentCell();
    }
}

// Brings the overlays and the empty text in line with the current state; model signals, paging and
// setParams all lead here. The two overlays exclude each other, one being for owner-paged tables
// and the other for grid-paged ones. It may call updateState, which therefore must not call back
// here.
void GenericTable::updateGridOverlays()
{
    const bool gridLoading = _infinite && (_infinite->running() || _stateManager->showLoading());
    _loadingMoreOverlay->setVisible(!gridPaged() && _params.loadingMore && _state == State::grid);
    _gridLoadingOverlay->setVisible(gridPaged() && gridLoading);
    // A list that could not be loaded is no empty list: the retry bar says
    // so, the empty text does not.
    const bool failed = _infinite && _infinite->failedFirstPage();
    // While a page is loading, zero rows do not yet mean an empty list, so the text waits.
    _noRowsLabel->setVisible(_state == State::grid && _model->rowCount() == 0 && !gridLoading && !failed);
    _loadingMoreOverlay->reposition();
    _gridLoadingOverlay->reposition();
    const QRect area = _view->viewport()->rect();
    _noRowsLabel->setGeometry(area);
    if (_state != State::grid) {
        // A state change (rows arriving or leaving) decides the page.
        updateState();
    } else if (!gridPaged() && _model->rowCount() == 0) {
        updateState();
    }
}

void GenericTable::runRefresh()
{
    if (!_params.onRefresh || _refreshRunning || _params.loading || _params.busy) {
        return;
    }
    // Blocks a second refresh until this one ends, also while setParams runs in between and sets
    // the button again.
    _refreshRunning = true;
    _refresh->setEnabled(false);
    QPointer<GenericTable> self(this);
    // The table and the callback are passed as parameters because a coroutine keeps those in its
    // own frame. Captures would go with the lambda object, which is gone before the refresh
    // finishes.
    detachTask([](QPointer<GenericTable> table, std::function<QCoro::Task<void>()> refresh) -> QCoro::Task<void> {
        std::exception_ptr error;
        try {
            co_await refresh();
        } catch (const std::exception& e) {
            qWarning() << "table refresh failed:" << e.what();
            error = std::current_exception();
        } catch (...) {
            qWarning() << "table refresh failed";
            error = std::current_exception();
        }
        // The table may have been destroyed during the wait.
        if (table) {
            table->_refreshRunning = false;
            // Reads the params of this moment: the owner may have set loading or busy meanwhile.
            table->_refresh->setEnabled(!table->_params.loading && !table->_params.busy);
            if (error) {
                table->reportError(error);
            }
        }
    }(self, _params.onRefresh));
}

// Takes the palette as it is now, so it has to run again when the theme changes; the
// ThemeRebuildMixin callback does that.
void GenericTable::applyLook()
{
    const KitPalette palette = KitPalette::current();
    GenericTableItemDelegate::Look look;
    look.text = palette.contentText;
    look.primary = palette.primary;
    look.activeCell = kitWithAlpha(palette.primary, palette.dark ? 30 : 20);
    look.divider = kitWithAlpha(palette.divider, 160);
    look.font = MyTextStyle::getStyle(palette.contentText, 14).font;
    _view->delegate()->setLook(look);
    _view->setActiveCellColor(look.activeCell);
    _view->header()->setLook(palette.primary, palette.primary, MyTextStyle::getStyle(palette.primary, 14, 600).font,
                             palette.divider);
    _view->viewport()->update();
}

QSize GenericTable::sizeHint() const
{
    // The height comes from the params rather than the content; the expanding size policy lets a
    // layout give more.
    return QSize(QWidget::sizeHint().width(), _params.height);
}

void GenericTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The wide padding begins at exactly 600: a width of 599 still gets 6.
    _card->setPaddingAll(width() >= 600 ? 20 : 6);
    _metricsTimer->start(); // every change restarts the wait
}

void GenericTable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    maybeMount();
}

bool GenericTable::eventFilter(QObject* watched, QEvent* event)
{
    // The overlays and the empty text follow the page by hand, as no layout holds them. The event
    // is not consumed, so the page still handles its own resize.
    if (watched == _gridPage && event->type() == QEvent::Resize) {
        _loadingMoreOverlay->reposition();
        _gridLoadingOverlay->reposition();
        _noRowsLabel->setGeometry(_view->viewport()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void GenericTable::reportError(std::exception_ptr error)
{
    if (!error) {
        return;
    }
    // The owner's handler replaces the notifier rather than adding to it. What the handler throws
    // ends here, because callers such as signal handlers and the detached refresh have nobody
    // above them to catch it.
    if (_params.onError) {
        try {
            _params.onError(error);
        } catch (...) {
            qWarning() << "table error handler failed";
        }
        return;
    }
    AppTooltipNotifier::instance().showErrorFromException(error);
}

// Lets the owner of a grid-paged table report a failed first page. It does nothing without
// _infinite; an owner-paged table uses loadFailed for this.
void GenericTable::showFirstPageFailed()
{
    if (_infinite) {
        _infinite->ownerFirstPageFailed();
    }
}

void GenericTable::retryFailedPage()
{
    // Hidden before the new attempt, whose outcome decides whether it returns: through pageFailed
    // in a grid-paged table, or through a setParams with loadFailed still set in an owner-paged
    // one.
    _retryBar->hide();
    if (_infinite) {
        _infinite->retry();
    } else if (_params.loadFailed) {
        runRefresh();
    }
}

#include "moc_generic_table.cpp"
