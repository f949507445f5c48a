/*
 * Pulls table rows page by page from an asynchronous source and hands them to the state manager.
 * Starting, restarting, retrying, scrolling and moving past the last row lead to the load()
 * coroutine, which awaits a page, stores it and may ask for the following one. A generation number
 * taken at the request tells whether the answer is still wanted, and the running flag keeps
 * next-page requests from overlapping. Failure details stay recorded so that retry() can repeat
 * the same kind of request.
 */
#include "ui/kit/table/generic_table_infinite_scroll.h"

#include "core/utils/detach_task.h"
#include "ui/kit/table/generic_table_state_manager.h"
#include "ui/kit/table/table_scroll_controller.h"
#include "ui/kit/table/table_viewport_paging.h"

#include <QLoggingCategory>

#include <exception>
#include <utility>

Q_LOGGING_CATEGORY(lcInfiniteScroll, "morlan.widgets.table.paging")

GenericTableInfiniteScroll::GenericTableInfiniteScroll(GenericTableStateManager* stateManager,
                                                       GenericTablePageSource source, QObject* parent)
    : QObject(parent)
    , _stateManager(stateManager)
    , _source(std::move(source))
{
    if (stateManager) {
        connect(stateManager, &GenericTableStateManager::columnFilterSet, this, &GenericTableInfiniteScroll::restart);
    }
}

void GenericTableInfiniteScroll::start()
{
    if (_started) {
        return;
    }
    _started = true;
    ++_generation;
    _lastPageCame = false;
    detachTask(load(_generation, std::nullopt, false));
}

void GenericTableInfiniteScroll::restart()
{
    // Unlike start() this does not stop at an earlier start or a running request: raising the
    // generation makes that request's answer stale, and the replace flag clears the old rows only
    // once the new page is here.
    _started = true;
    ++_generation;
    _lastPageCame = false;
    detachTask(load(_generation, std::nullopt, true));
}

void GenericTableInfiniteScroll::retry()
{
    if (!_failed || _running) {
        return;
    }
    _failed = false;
    _lastError = nullptr;
    // A failed replacement, or a failure with no rows, needs the first page again; otherwise the
    // page after the current last row is wanted. Nothing is running here, so the generation can
    // stay as it is.
    if (_failedReplace || !_stateManager || _stateManager->rows().isEmpty()) {
        _started = true;
        detachTask(load(_generation, std::nullopt, _failedReplace));
        return;
    }
    requestNext();
}

void GenericTableInfiniteScroll::continueAfterRefill(bool isLast)
{
    if (_running || !_started) {
        return;
    }
    _lastPageCame = isLast;
    const bool failed = std::exchange(_failed, false);
    _lastError = nullptr;
    if (failed) {
        Q_EMIT failureCleared();
    }
    if (!_lastPageCame && _stateManager && tableViewportNeedsMoreRows(_stateManager->verticalScroll())) {
        requestNext();
    }
}

void GenericTableInfiniteScroll::ownerFirstPageFailed()
{
    // Said once: the owner's later updates of the same failure add nothing.
    if (_running || (_failed && _failedFirstPage && _failedReplace)) {
        return;
    }
    _started = true;
    _failed = true;
    _failedReplace = true;
    _failedFirstPage = true;
    _lastError = nullptr;
    Q_EMIT pageFailed(QStringLiteral("the owner's load of the first page failed"));
}

void GenericTableInfiniteScroll::onScrolled()
{
    if (!_stateManager) {
        return;
    }
    const TableScrollController* scroll = _stateManager->verticalScroll();
    if (!scroll || !scroll->hasPosition()) {
        return;
    }
    // An extent of 0 means that the body cannot scroll, which the check at the end of load()
    // handles instead. With an extent of 400, position 399 asks for nothing and 400 does.
    if (scroll->maxScrollExtent() > 0 && scroll->pixels() >= scroll->maxScrollExtent()) {
        requestNext();
    }
}

void GenericTableInfiniteScroll::onMovedPastLastRow()
{
    requestNext();
}

void GenericTableInfiniteScroll::requestNext()
{
    if (!_started || _running || _lastPageCame || !_stateManager) {
        return;
    }
    const QList<GenericTableRow>& rows = _stateManager->rows();
    std::optional<GenericTableRow> last;
    if (!rows.isEmpty()) {
        last = rows.constLast();
    }
    detachTask(load(_generation, std::move(last), false));
}

void GenericTableInfiniteScroll::setRunning(bool running)
{
    if (_running == running) {
        return;
    }
    _running = running;
    if (_stateManager) {
        _stateManager->setShowLoading(running);
    }
    Q_EMIT runningChanged(running);
}

QCoro::Task<void> GenericTableInfiniteScroll::load(quint64 generation, std::optional<GenericTableRow> lastRow,
                                                   bool replace)
{
    if (!_source) {
        co_return;
    }
    // The object may be destroyed while the page is awaited, so self must be tested before any
    // member is read after co_await.
    QPointer<GenericTableInfiniteScroll> self(this);
    // Read now, because lastRow is moved into the source call below.
    const bool firstPage = !lastRow.has_value();
    setRunning(true);
    GenericTablePage page;
    try {
        // The local copy keeps the callable and its captures alive while its coroutine is
        // suspended, even if this object goes away.
        const auto source = _source;
        page = co_await source(std::move(lastRow));
    } catch (const std::exception& e) {
        if (self && generation == _generation) {
            _failed = true;
            _failedReplace = replace;
            _failedFirstPage = firstPage;
            _lastError = std::current_exception();
            setRunning(false);
            Q_EMIT pageFailed(QString::fromUtf8(e.what()));
        }
        co_return;
    } catch (...) {
        if (self && generation == _generation) {
            _failed = true;
            _failedReplace = replace;
            _failedFirstPage = firstPage;
            _lastError = std::current_exception();
            setRunning(false);
            Q_EMIT pageFailed(QStringLiteral("unknown error"));
        }
        co_return;
    }
    if (!self || generation != _generation || !_stateManager) {
        // Closed meanwhile, or a newer request superseded this one.
        co_return;
    }
    if (replace) {
        if (TableScrollController* scroll = _stateManager->verticalScroll()) {
            scroll->jumpTo(0);
        }
        _stateManager->removeAllRows();
    }
    _stateManager->appendRows(page.rows);
    _lastPageCame = page.isLast;
    _failed = false;
    _lastError = nullptr;
    // Running must be cleared before requestNext() below, which does nothing while it is set.
    // Pages are chained this way until the body can scroll or the last page has come.
    setRunning(false);
    _stateManager->notifyListeners();
    if (!_lastPageCame && tableViewportNeedsMoreRows(_stateManager->verticalScroll())) {
        requestNext();
    }
}

#include "moc_generic_table_infinite_scroll.cpp"
