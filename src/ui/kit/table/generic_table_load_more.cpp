/*
 * Keeps a small state machine that decides when the owner should be asked for another page; it
 * reports this through return values and never calls the owner itself. update() compares the new
 * flags with the previous ones to end a wait, while onScroll() and fillIfNeeded() start one
 * through markAsked(). The row count remembered after a load without new rows holds back automatic
 * asking until the count changes, a user scroll asks again or reset() is called.
 */
#include "ui/kit/table/generic_table_load_more.h"

#include "ui/kit/table/table_scroll_controller.h"
#include "ui/kit/table/table_viewport_paging.h"

#include <algorithm>
#include <cmath>

bool GenericTableLoadMore::update(const State& state)
{
    const State previous = _state;
    _state = state;

    const bool rowsChanged = state.rowCount != previous.rowCount;
    const bool loadMoreEnded = previous.loadingMore && !state.loadingMore;
    const bool firstLoadEnded = previous.loading && !state.loading;

    if (rowsChanged) {
        _pending = false;
        _failedAtRowCount.reset();
    } else if (loadMoreEnded && _pending) {
        // The page came back without rows: do not ask again on our own.
        _pending = false;
        _failedAtRowCount = state.rowCount;
    } else if (loadMoreEnded || firstLoadEnded) {
        _pending = false;
    }
    return state.hasHandler && (loadMoreEnded || rowsChanged);
}

bool GenericTableLoadMore::mayAsk() const
{
    return _state.hasHandler && _state.hasMore && !_state.loading && !_state.loadingMore && !_pending;
}

void GenericTableLoadMore::markAsked()
{
    _pending = true;
    _failedAtRowCount.reset();
}

bool GenericTableLoadMore::onScroll(const TableScrollController& scroll, bool userScrolled)
{
    if (!mayAsk() || !scroll.hasPosition()) {
        return false;
    }
    // An empty optional never equals a row count, so this holds only after a load that brought no
    // rows.
    if (_failedAtRowCount == _state.rowCount && !userScrolled) {
        return false;
    }
    const double remaining = scroll.maxScrollExtent() - scroll.pixels();
    // Overscroll counts as 0 left, and an undefined distance asks too. With an extent of 1000,
    // position 760 leaves 240 and asks, while 759 does not.
    if (std::isnan(remaining) || std::max(0.0, remaining) <= kThreshold) {
        markAsked();
        return true;
    }
    return false;
}

bool GenericTableLoadMore::fillIfNeeded(const TableScrollController* scroll)
{
    if (!mayAsk() || _failedAtRowCount == _state.rowCount) {
        return false;
    }
    if (tableViewportNeedsMoreRows(scroll)) {
        markAsked();
        return true;
    }
    return false;
}

void GenericTableLoadMore::reset()
{
    _pending = false;
    _failedAtRowCount.reset();
}
