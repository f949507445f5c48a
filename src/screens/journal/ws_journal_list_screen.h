#pragma once

#include "domain/stocks/stock_journal_full.h"
#include "ui/kit/list/list_screen.h"

#include <QCoroTask>

class MyText;
class QAbstractButton;
class QToolButton;
class WsJournalListController;
class WsJournalTableBox;

// "/app/ws/journal": every stock operation of the connected workspace, with
// the refresh button, the selection bar (count, delete selected) and the
// journal table with its view, reversal, delete and documents actions.
class WsJournalListScreen : public ListScreen
{
    Q_OBJECT

public:
    explicit WsJournalListScreen(WsJournalListController* controller = nullptr, QWidget* parent = nullptr);
    ~WsJournalListScreen() override;

    WsJournalListController* controller() const { return _controller; }
    WsJournalTableBox* tableBox() const { return _table; }
    QToolButton* refreshButton() const { return _refresh; }
    QAbstractButton* deleteSelectedButton() const { return _deleteSelected; }
    MyText* selectedText() const { return _selectedText; }

    void showView(const StockJournalFull& entry);
    QCoro::Task<void> showStorno(StockJournalFull entry);
    QCoro::Task<void> showDeleteEntryDialog(StockJournalFull entry);
    QCoro::Task<void> showDeleteSelectedEntriesDialog();
    QCoro::Task<void> showDocuments(StockJournalFull entry);

protected:
    double widthStep() const override { return 40; }

private:
    void rebuildToolbar();

    WsJournalListController* _controller;
    WsJournalTableBox* _table = nullptr;
    QToolButton* _refresh = nullptr;
    QAbstractButton* _deleteSelected = nullptr;
    MyText* _selectedText = nullptr;
};
