#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "domain/stocks/stock_journal_full.h"

#include <QCoroTask>
#include <QList>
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
// first) with a search, the selection (kept across searches and reloads),
// the entries with a deletion or reversal in progress, and the batch
// deletion, in its list state. Reversing (an edit) and deleting need
// manager rights (its rights). Views listen under "ws_journal_list_table",
// "ws_journal_list_toolbar" and "ws_journal_list_dialogs".
class WsJournalListController : public MyController, public ListState<StockJournalFull, QString>
{
    Q_OBJECT

public:
    static inline const QString kTableView = QStringLiteral("ws_journal_list_table");
    static inline const QString kToolbarView = QStringLiteral("ws_journal_list_toolbar");
    static inline const QString kDialogsView = QStringLiteral("ws_journal_list_dialogs");
    static constexpr int kPageSize = 20;

    explicit WsJournalListController(WsJournalListServices services = {}, QObject* parent = nullptr);

    void onInit() override;

    const QList<StockJournalFull>& entries() const { return rows(); }
    // The rows the table shows: the loaded entries (the service filters).
    const QList<StockJournalFull>& filteredEntries() const { return rows(); }
    std::optional<StockJournalFull> findEntry(const QString& id) const { return findRow(id); }
    const QString& searchText() const { return search(); }
    bool isEntryBusy(const QString& id) const { return isBusy(id); }
    bool hasBusyEntries() const { return hasBusyRows(); }
    bool isBatchDeleting() const { return isBulkRunning(); }

    // Loading and paging.
    QCoro::Task<void> loadEntries() { return reload(); }
    using ScrollPage = ListPage<StockJournalFull>;
    // Failures go to the caller (the table shows them).
    QCoro::Task<ScrollPage> fetchPageForScroll(bool reset) { return fetchPage(reset); }

    // Selection.
    void setEntrySelected(const QString& id, bool selected) { setSelected(id, selected); }
    // Selects every entry the current search finds (the whole journal
    // without a search); one run at a time.
    QCoro::Task<void> selectAllFilteredAsync() { return selectAll(); }

    // Operations; they report their failures themselves, to the user who
    // asked whatever becomes of the page, and answer whether they
    // succeeded. A reversal is sent when the page was left meanwhile, but
    // not past the workspace and the session it was asked in.
    QCoro::Task<bool> deleteEntry(QString id);
    QCoro::Task<bool> deleteSelectedEntries();
    QCoro::Task<bool> stornoEntry(QString id, std::optional<QStringList> documentIds, std::optional<QString> note);

private:
    QCoro::Task<ListFetch<StockJournalFull>> fetchJournalPage(int page, QString search);
    QCoro::Task<ListBulkResult> deleteBatch(QStringList ids);
    WsStocksUseCases& stocksApi();
    std::shared_ptr<WsStocksUseCases> stocksUseCases();
    UserUseCases& usersApi();

    WsJournalListServices _services;
};
