#pragma once

#include "app/list/list_rights.h"
#include "app/list/list_search.h"
#include "app/session/session_scope.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class MyController;

// What a list screen's table box needs of a list: the face of ListState
// that does not depend on the row type (a list controller derives from
// MyController and from ListState). The paging position and the two
// hand-off flags are plain members the list keeps current.
//
// Hand-off: the controller sets `rowsChanged` when its rows changed outside
// paging (a refresh, a local delete or update: the table refills its rows
// from the controller's shown rows), `rowsAppendedFrom` when it only added
// rows after the loaded ones (its next page: the table appends the shown
// rows among them and leaves the rows it shows as they are) and
// `reloadRequested` when the data changed on the service (the table
// restarts paging from the first page), then refreshes the table's view id.
// The table clears the flags at that rebuild, `reloadRequested` first, and
// a refill also takes the appended rows.
class ListTableController
{
public:
    virtual ~ListTableController() = default;

    // The controller whose views the table box joins.
    virtual MyController* listViewController() = 0;

    // Rows the table shows come from the controller's shown list; the box
    // reaches them through its own subclass (it knows the entity type).
    // Search text: trimmed; the paging position and rows are forgotten;
    // the selection stays.
    virtual void resetSearchState(const QString& text) = 0;
    // The header check box: select what the search shows, or clear.
    virtual void selectAllFiltered() = 0;
    virtual void deselectAllFiltered() = 0;
    virtual void setRowSelected(const QString& id, bool selected) = 0;
    virtual bool isRowSelected(const QString& id) const = 0;
    // Some row has an operation running (refresh and bulk actions wait).
    virtual bool isListBusy() const = 0;
    // The rows a bulk action takes: the selected rows the list shows (a
    // selected row that the search or a filter hides is not taken). The
    // toolbar counts them and a confirmation names their number.
    virtual int bulkCount() const = 0;
    // The list is checking with the service whether selected rows it does
    // not hold still exist: until it knows, it counts none (bulkCount is 0)
    // and the toolbar shows that the count is coming.
    virtual bool isSelectionBeingChecked() const { return false; }
    // That check failed: the selected rows it was to confirm stay selected,
    // but are neither counted nor sent until a check confirms them
    // (checkSelectionAgain) or a page brings them.
    virtual bool isSelectionCheckFailed() const { return false; }
    virtual void checkSelectionAgain() {}

    // Paging position: the last page loaded (1-based, 0 before any), rows
    // matching the search on the service, pages on the service.
    int page = 0;
    int total = 0;
    int totalPages = 0;
    bool rowsChanged = false;
    // The index of the first row added since the table last took the rows.
    std::optional<qsizetype> rowsAppendedFrom;
    bool reloadRequested = false;
    // The controller's own load of the first page in place of the rows (a
    // refresh that empties the list) failed, and the failure was shown: the
    // table shows a list that could not be loaded, with its retry, rather
    // than an empty one. Cleared when a first page comes.
    bool firstPageFailed = false;

    bool hasMorePages() const { return page < totalPages; }

    // The list shows the rows of the workspace connected: what it says
    // concerns that workspace, and names it when the user stands in another
    // one by then (a load's failure is then said to nobody).
    void setWorkspaceList() { _workspaceList = true; }
    // Whom what the list says from now on concerns.
    AppMessageScope messageScope(AppMessageScope::Kind kind) const
    {
        return _workspaceList ? SessionScope::workspaceMessages(kind) : SessionScope::signInMessages(kind);
    }

    // What the member may do on this list: every action unless the
    // controller gives its rule. The screen and the table box offer only
    // what it allows; the controller checks it before each call.
    const ListRights& rights() const { return _rights; }
    void setRights(ListRights rights) { _rights = std::move(rights); }

    // The search field's text as it is typed; the table box applies it
    // through resetSearchState once the typing pauses.
    ListSearch typedSearch;

    // The generation of the loaded rows: every reset of the paging (a new
    // search, a refresh, a first page) starts a new one, and an answer that
    // comes back under an older generation is dropped, so the pages of two
    // searches never mix.
    quint64 listGeneration() const { return _listGeneration; }
    quint64 startListGeneration() { return ++_listGeneration; }
    bool isCurrentListGeneration(quint64 generation) const { return generation == _listGeneration; }

private:
    quint64 _listGeneration = 0;
    ListRights _rights;
    bool _workspaceList = false;
};
