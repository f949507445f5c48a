#pragma once

#include "domain/stocks/stock_journal_full.h"
#include "ui/kit/list/list_table_box.h"

#include <functional>

class WsJournalListController;

// The workspace journal's grid: one row per entry, paged from the service
// as it scrolls, with the search box, row ticks, the status label, the
// documents count and the view, reversal and delete buttons. A click on an
// ordinary cell opens the entry's view.
class WsJournalTableBox : public ListTableBox
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const StockJournalFull&)> onView;
        std::function<void(const StockJournalFull&)> onStorno;
        std::function<void(const StockJournalFull&)> onDelete;
        std::function<void(const StockJournalFull&)> onDocuments;
    };

    WsJournalTableBox(WsJournalListController* controller, Actions actions, int height = 600,
                      QWidget* parent = nullptr);

    static GenericTableRow rowForEntry(const StockJournalFull& entry, bool selected);
    // The reversal button is offered for entries neither cancelled nor reversals.
    static bool canStorno(const StockJournalFull& entry);

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    void rowTapped(const GenericTableRow& row) override;

private:
    // The entry a cell's row stands for (its id is the cell's value).
    std::optional<StockJournalFull> entryOf(const GenericTableRendererContext& context) const;
    QWidget* actionCell(const GenericTableRendererContext& context, QWidget* parent);
    QWidget* documentsCell(const GenericTableRendererContext& context, QWidget* parent);

    WsJournalListController* _journal;
    Actions _actions;
};
