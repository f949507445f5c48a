#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "app/observable.h"
#include "domain/issues/issue_attachment.h"
#include "domain/issues/paginated_issues.h"
#include "domain/issues/user_issue.h"
#include "screens/support/issue_card_services.h"

#include <QSet>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The state of one issue list: the user's own issues or, in administrative
// mode, every user's issues with selection and bulk actions. Pages come from
// the service 20 at a time; the status filter is kept in the preferences;
// the search filters the loaded rows locally. Rows, paging, the local filter,
// selection and the busy state are its list state's.
class IssueListController : public MyController, public ListState<UserIssue, QString> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("issue_list_table");
    static inline const QString kToolbar = QStringLiteral("issue_list_toolbar");
    static inline const QString kAdminTag = QStringLiteral("admin_issue_list");
    static inline const QString kMineTag = QStringLiteral("my_issue_list");
    static constexpr int kPageSize = 20;

    static const QStringList &allStatuses();
    static QString filterName(bool adminMode);

    explicit IssueListController(bool adminMode, IssueCardServices services = IssueCardServices::current()(),
                                 QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;
    void onThemeChanged() override;
    static void disposeCachedInstances();

    const bool adminMode;
    Observable<int> activeCount{0};
    // Grows with every clearing of the whole selection.
    int selectionEpoch = 0;
    QSet<QString> statuses;

    const QList<UserIssue> &items() const { return rows(); }
    // A non-silent first-page load runs (the list keeps its own flag: this
    // hides the list state's).
    bool isLoading() const { return _loading; }
    // A bulk action runs.
    bool busy() const { return ListState::isListBusy(); }
    bool idle() const { return !_loading && !isLoadingMore() && !busy(); }

    QCoro::Task<void> loadFirst(bool silent = false);
    QCoro::Task<void> loadMore();
    QCoro::Task<void> toggleStatus(QString status);
    void setSearchQuery(const QString &text);
    // The items the status filter and the search let through.
    QList<UserIssue> filteredItems() const { return shownRows(); }
    std::optional<UserIssue> findById(const QString &id) const { return findRow(id); }
    bool hasAttention(const QString &id) const;

    void setSelected(const QString &id, bool selected);
    void selectAllFiltered() override;
    void deselectAllFiltered() override;
    bool isListBusy() const override { return !idle(); }
    QList<UserIssue> selectedActive() const;
    QList<UserIssue> selectedResolved() const;
    // The selected rows the filter and the search show.
    QList<UserIssue> filteredSelected() const;

    bool isRoot() const;
    bool canBulkResolve() const;
    bool canBulkReopen() const;
    bool canBulkPurgeInbox() const;
    bool canBulkDelete() const;

    QCoro::Task<bool> resolveSelected(QList<IssueAttachment> attachments, std::optional<QString> note);
    QCoro::Task<bool> commentSelected(QString body, QList<IssueAttachment> attachments);
    QCoro::Task<bool> unresolveSelected();
    QCoro::Task<bool> purgeInboxSelected(QStringList userIds);
    QCoro::Task<bool> deleteSelected();

    bool loadRunning() const { return _loadRunning; }
    bool reloadPending() const { return _reloadPending; }

private:
    enum class Bulk { resolve, comment, unresolve, purge, remove };
    QCoro::Task<bool> runBulkAction(Bulk kind, QStringList ids, std::function<QCoro::Task<QStringList>()> request,
                                    QString event);
    QCoro::Task<PaginatedIssues> fetch(int pageNumber);
    // One page without the rows removed here meanwhile.
    QCoro::Task<ListFetch<UserIssue>> fetchRows(int pageNumber);
    bool passesFilter(const UserIssue &issue, const QString &search) const;
    QCoro::Task<QSet<QString>> fetchAttention();
    QCoro::Task<void> refreshActiveCount();
    // The number of the user's issues in `status`; none when it cannot be had.
    QCoro::Task<std::optional<qint64>> totalFor(QString status);
    void onIssuesChanged();
    void applyLocalRemovals();
    void clearWholeSelection();
    bool privileged() const;
    // The table and the toolbar, or the table alone, after a whole change of
    // the rows (or a change that is not known to leave them alone).
    void updateAll();
    void updateTable();
    // The table's flags (loading, more pages, busy) changed, not its rows.
    void updateTableFlags();

    IssueCardServices _services;
    QSet<QString> _attention;
    bool _loading = false;
    bool _loadRunning = false;
    bool _reloadPending = false;
    bool _bulkRunning = false;
    // The ids of the last first page as the service sent it.
    QStringList _firstPageIds;
    QMetaObject::Connection _syncConnection;
    QMetaObject::Connection _inboxConnection;
    bool _watching = false;
};
