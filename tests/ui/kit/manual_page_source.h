/*
 * Lets a test decide when and how each page request of an infinite table ends: source() gives the
 * table a coroutine that queues a request and waits, and answer() or fail() wakes it.
 */
#pragma once

#include "ui/kit/table/generic_table_infinite_scroll.h"

#include <QCoroTimer>
#include <QList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// A page source the test answers by hand: each request waits, with the row
// it follows, until the test answers it.
struct ManualPageSource
{
    struct Pending
    {
        std::optional<GenericTableRow> last;
        std::function<void(GenericTablePage)> answer;
        std::function<void()> fail;
    };
    QList<std::shared_ptr<Pending>> requests;

    GenericTablePageSource source()
    {
        return [this](std::optional<GenericTableRow> last) -> QCoro::Task<GenericTablePage> {
            auto pending = std::make_shared<Pending>();
            pending->last = last;
            QTimer done;
            done.setSingleShot(true);
            done.start(3600 * 1000); // held until the test answers
            GenericTablePage result;
            bool failed = false;
            // Both callbacks refer to locals of the waiting coroutine, so they may be called only
            // until it finishes.
            pending->answer = [&](GenericTablePage page) {
                result = std::move(page);
                // The coroutine resumes from the event loop, not inside answer().
                done.start(0);
            };
            pending->fail = [&] {
                failed = true;
                done.start(0);
            };
            requests.append(pending);
            co_await done;
            if (failed) {
                throw std::runtime_error("page failed");
            }
            co_return result;
        };
    }

    // Requests stay in the list once answered, so an index keeps its meaning.
    void answer(int i, GenericTablePage page) { requests[i]->answer(std::move(page)); }
    void fail(int i) { requests[i]->fail(); }
};
