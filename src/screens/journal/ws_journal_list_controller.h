#pragma once

#include "app/list/list_page.h"
#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "domain/stocks/stock_journal_full.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class UserUseCases;
class WsStocksUseCases;

// The use cases the journal works through; unset ones come from the
// service registry on first use.
struct WsJournalListServices {
    std::shared_ptr<WsStocksUseCases> stocks;
    std::shared_ptr<UserUseCases> users;
    // Whether the member may reverse and delete entries (manager rights or
    // above); by default asked of the workspace session.
    std::function<bool()> mayManage;
};

// State of the workspace's stock journal: pages of 20 entries (newest
// first), the search, the selection (kept across searches and reloads),
// the entries with a deletion or reversal in progress, and the batch
// deletion. Views listen under "ws_journal_list_table",
// "ws_journal_list_toolbar" and "ws_journal_list_dialogs".
class WsJournalListController : public MyController, public ListTableController
{
    Q_OBJECT

public:
    static inline const QString kTableView = QStringLiteral("ws_journal_list_table");
    static inline const QString kToolbarView = QStringLiteral("ws_journal_list_toolbar");
    static inline const QString kDialogsView = QStringLiteral("ws_journal_list_dialogs");

    explicit WsJournalListController(WsJournalListServices services = {}, QObject* parent = nullptr);

    void onInit() override;

    const QList<StockJournalFull>& entries() const { return _entries; }
    // The rows the table shows: the loaded entries (the service filters).
    const QList<StockJournalFull>& filteredEntries() const { return _entries; }
    std::optional<StockJournalFull> findEntry(const QString& id) const;
    bool isLoading() const { return _loading; }
    const QString& searchText() const { return _search; }
    bool isEntryBusy(const QString& id) const { return _busyIds.contains(id); }
    bool hasBusyEntries() const { return !_busyIds.isEmpty(); }
    bool isBatchDeleting() const { return _batchDeleting; }
    bool isSelectingAll() const { return _selectingAll; }
    bool isSelected(const QString& id) const { return _selected.contains(id); }
    int selectedCount() const { return int(_selectedOrder.size()); }
    QStringList selectedIds() const { return _selectedOrder; }
    bool mayManage() const;

    // Loading and paging.
    QCoro::Task<void> loadEntries();
    using ScrollPage = ListPage<StockJournalFull>;
    // Failures go to the caller (the table shows them).
    QCoro::Task<ScrollPage> fetchPageForScroll(bool reset);

    // Selection.
    void setEntrySelected(const QString& id, bool selected);
    // Selects every entry the current search finds (the whole journal
    // without a search); one run at a time.
    QCoro::Task<void> selectAllFilteredAsync();

    // The table box's side.
    MyController* listViewController() override { return this; }
    void resetSearchState(const QString& query) override;
    void selectAllFiltered() override { selectAllFilteredAsync(); }
    void deselectAllFiltered() override;
    void setRowSelected(const QString& id, bool selected) override { setEntrySelected(id, selected); }
    bool isRowSelected(const QString& id) const override { return isSelected(id); }
    bool isListBusy() const override { return !_busyIds.isEmpty() || _batchDeleting; }

    // Operations; they report their failures themselves and answer whether
    // they succeeded.
    QCoro::Task<bool> deleteEntry(QString id);
    QCoro::Task<bool> deleteSelectedEntries();
    QCoro::Task<bool> stornoEntry(QString id, std::optional<QStringList> documentIds, std::optional<QString> note);

private:
    void resetPaging();
    void updateTable();
    void updateTableAndToolbar();
    void addSelected(const QString& id);
    bool checkManageRights();
    WsStocksUseCases& stocksApi();
    UserUseCases& usersApi();

    WsJournalListServices _services;
    QList<StockJournalFull> _entries;
    bool _loading = false;
    QSet<QString> _selected;
    QStringList _selectedOrder;
    QSet<QString> _busyIds;
    bool _batchDeleting = false;
    bool _selectingAll = false;
    QString _search;
};
