#pragma once

#include "domain/stocks/stock_product_entry.h"
#include "ui/kit/list/list_screen.h"
#include "ui/kit/table/generic_table_events.h"
#include "ui/kit/table/generic_table_row.h"

#include <QCoroTask>
#include <QPointer>

class GenericTable;
class KitLoadFailed;
class KitProgressRing;
class MyText;
class StockSplitBody;
class StockToolbarButton;
class StockTreeRowList;
class WsStockListController;

// "/app/ws/warehouses": the connected workspace's stock tree with its
// toolbar in the upper card; below a draggable divider, the balances of the
// selected stock (or of all checked stocks) with the product toolbar.
class WsStockListScreen : public ListScreen {
    Q_OBJECT

public:
    explicit WsStockListScreen(WsStockListController* controller = nullptr, QWidget* parent = nullptr);
    ~WsStockListScreen() override;

    WsStockListController* controller() const { return _controller; }
    StockSplitBody* body() const { return _body; }
    StockTreeRowList* treeList() const { return _treeList; }
    KitLoadFailed* treeFailed() const { return _treeFailed; }
    GenericTable* table() const { return _table; }
    QList<StockToolbarButton*> stockButtons() const { return _stockButtons; }
    QList<StockToolbarButton*> productButtons() const { return _productButtons; }
    QString searchText() const { return _searchText; }
    void setSearchText(const QString& text);

    // The table's rows: the ticked products first (in panel order, matching
    // or not), then the matching others.
    static QList<GenericTableRow> productRows(const QList<StockProductEntry>& products, const QStringList& ticked,
                                              const QString& search);
    static bool productMatches(const StockProductEntry& p, const QString& lowerSearch);

    // The flows of the toolbars.
    QCoro::Task<void> createStock();
    QCoro::Task<void> moveSelectedStock();
    QCoro::Task<void> renameSelectedStock();
    QCoro::Task<void> toggleBlockSelected();
    QCoro::Task<void> deleteSelectedStock();
    QCoro::Task<void> addProduct();
    QCoro::Task<void> transferTicked();
    QCoro::Task<void> inventoryTicked();
    QCoro::Task<void> saveTickedToFile();
    QCoro::Task<void> importCsv(bool inventory);
    // The product journal of the row's product on the selected stock, with
    // that stock's own balance of it (not the sum the panel may show).
    QCoro::Task<void> openJournalFor(GenericTableActiveCellEvent event);

protected:
    // The tree's root and badges and the table's headers in the new language.
    void themeChanged() override;

private:
    void rebuildToolbar();
    void rebuildTree();
    void rebuildProducts();

    WsStockListController* _controller;
    StockSplitBody* _body = nullptr;
    QWidget* _treeCard = nullptr;
    QWidget* _treeToolbar = nullptr;
    KitProgressRing* _treeSpinner = nullptr;
    KitLoadFailed* _treeFailed = nullptr;
    StockTreeRowList* _treeList = nullptr;
    GenericTable* _table = nullptr;
    QWidget* _productToolbar = nullptr;
    MyText* _counter = nullptr;
    StockToolbarButton* _refresh = nullptr;
    QList<StockToolbarButton*> _stockButtons;
    QList<StockToolbarButton*> _productButtons;
    QString _searchText;
};
