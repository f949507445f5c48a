#pragma once

#include "ui/kit/table/generic_table_events.h"
#include "ui/kit/table/generic_table_row.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <exception>
#include <optional>

class GenericTableStateManager;

// Asks the owner for a page: the last row shown (none for the first page);
// answers the page's rows and whether it was the last page.
using GenericTablePageSource = std::function<QCoro::Task<GenericTablePage>(std::optional<GenericTableRow> lastRow)>;

// Grid-paged tables load their own pages. The first page is requested when
// the grid is shown; the next one when the body is scrolled to its very end
// or the user moves past the last row, and after each page while the body
// cannot scroll; none while a request runs or after the last page. The
// column-filter event starts again from the first page. Each request has a
// generation: an answer that comes after a newer request was made is
// dropped, so a stale page never replaces a newer one.
class GenericTableInfiniteScroll : public QObject
{
    Q_OBJECT

public:
    GenericTableInfiniteScroll(GenericTableStateManager* stateManager, GenericTablePageSource source,
                               QObject* parent = nullptr);

    void start();
    // The body scrolled; requests the next page at its very end.
    void onScrolled();
    // The user moved the current cell down past the last row.
    void onMovedPastLastRow();
    // Starts again from the first page (the column-filter event).
    void restart();

    bool running() const { return _running; }
    bool lastPageCame() const { return _lastPageCame; }
    quint64 generation() const { return _generation; }

    // The last page failed and has not been asked for again.
    bool failed() const { return _failed; }
    // The failed load was of a first page (a restart, or the start with no rows).
    bool failedFirstPage() const { return _failed && _failedFirstPage; }
    std::exception_ptr lastError() const { return _lastError; }
    // Asks again for the page that failed.
    void retry();

    // The owner replaced the rows with its own (a refresh of the first
    // page): paging goes on after them unless `isLast`. While a request
    // runs, its answer decides instead.
    void continueAfterRefill(bool isLast);
    // The owner's own load of the first page failed, and the owner has said
    // why: paging stands as after a failed first page (pageFailed, without
    // an error to report), and retry() asks the page source for the first
    // page in place of the rows. Nothing while a request runs (its answer
    // decides).
    void ownerFirstPageFailed();

Q_SIGNALS:
    void runningChanged(bool running);
    // The page source failed; the message is for the log.
    void pageFailed(const QString& message);
    // A failure stood and the owner's rows took its place (continueAfterRefill).
    void failureCleared();

private:
    void requestNext();
    void setRunning(bool running);
    QCoro::Task<void> load(quint64 generation, std::optional<GenericTableRow> lastRow, bool replace);

    QPointer<GenericTableStateManager> _stateManager;
    GenericTablePageSource _source;
    quint64 _generation = 0;
    bool _running = false;
    bool _lastPageCame = false;
    bool _started = false;
    bool _failed = false;
    bool _failedReplace = false;
    bool _failedFirstPage = false;
    std::exception_ptr _lastError;
};
