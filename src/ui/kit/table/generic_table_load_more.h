#pragma once

#include <optional>

class TableScrollController;

// When an owner-paged table asks its owner for the next page.
//
// The table asks while the owner has a load-more action, more pages exist
// and neither the first page nor a next page is loading: when the body is
// scrolled to within 240 px of its end, or when the rows do not fill it.
// It asks once per page: after asking, it waits until the rows change or
// the owner's load ends. A load that ends without new rows (a failure) is
// not asked for again by the automatic fill, only by the user scrolling,
// so a failing service is not called in a loop.
class GenericTableLoadMore
{
public:
    static constexpr double kThreshold = 240;

    struct State
    {
        bool hasHandler = false;
        bool hasMore = false;
        bool loading = false;
        bool loadingMore = false;
        int rowCount = 0;
    };

    // Takes the owner's new flags. True when a viewport fill should be
    // scheduled (a next page ended, or the number of rows changed).
    bool update(const State& state);

    bool mayAsk() const;

    // A scroll of the body. `userScrolled` is true when the position moved
    // (not just the range). True when the owner should be asked now.
    bool onScroll(const TableScrollController& scroll, bool userScrolled);

    // The rows may not fill the body. True when the owner should be asked.
    bool fillIfNeeded(const TableScrollController* scroll);

    // Forgets the pending request (a new search, a reset of the rows).
    void reset();

    bool pending() const { return _pending; }

private:
    void markAsked();

    State _state;
    bool _pending = false;
    std::optional<int> _failedAtRowCount;
};
