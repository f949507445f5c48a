#pragma once

#include "app/list/list_table_controller.h"
#include "app/my_controller.h"
#include "domain/account/acl_role.h"
#include "domain/billing/balance_transaction.h"
#include "domain/billing/billing_plan.h"
#include "domain/billing/billing_subscription.h"
#include "domain/billing/yoo_kassa_check_result.h"
#include "domain/billing/yoo_kassa_payment_session.h"
#include "domain/workspaces/workspace_audit_event.h"
#include "domain/workspaces/workspace_detail.h"
#include "domain/workspaces/workspace_invite.h"
#include "domain/workspaces/workspace_member.h"
#include "domain/workspaces/paginated_workspace_details.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class BillingUseCases;
class InfoUseCases;
class OrgsUseCases;
class UserUseCases;
class WsOrgsUseCases;
class WorkspaceUseCases;

// The one controller behind the user's workspace hub and the administrative
// list of every workspace (`isAdminMode`). It holds the loaded and the shown
// rows, the paging counters, the search text, the selection and the busy
// marks, and refreshes its views by id. Every operation the interface calls
// shows its own success and failure and never fails outward, except the
// scroll paging, whose failure the table shows.
class WorkspaceListController : public MyController, public ListTableController {
    Q_OBJECT

public:
    struct UseCases {
        std::shared_ptr<WorkspaceUseCases> workspaces;
        std::shared_ptr<UserUseCases> users;
        std::shared_ptr<InfoUseCases> info;
        std::shared_ptr<BillingUseCases> billing;
        std::shared_ptr<OrgsUseCases> orgs;
        std::shared_ptr<WsOrgsUseCases> wsOrgs;
    };

    // Use cases left empty are taken from the service registry in onInit.
    explicit WorkspaceListController(bool isAdminMode = false, UseCases useCases = {}, QObject* parent = nullptr);

    static inline const QString tableViewId = QStringLiteral("workspace_list_table");
    static inline const QString toolbarViewId = QStringLiteral("workspace_list_toolbar");
    static inline const QString dialogsViewId = QStringLiteral("workspace_list_dialogs");
    static inline const QString createBusyId = QStringLiteral("__create_workspace__");
    static inline const QString joinBusyId = QStringLiteral("__join_workspace__");
    static constexpr int pageSize = 20;

    void onInit() override;

    // --- State
    bool isAdminMode() const { return _isAdminMode; }
    QString currentUserId() const { return _currentUserId; }
    const QList<WorkspaceDetail>& workspaces() const { return _workspaces; }
    const QList<WorkspaceDetail>& filteredWorkspaces() const { return _filteredWorkspaces; }
    bool isLoading() const { return _isLoading; }
    const QSet<QString>& busyIds() const { return _busyIds; }
    const QSet<QString>& selectedIds() const { return _selectedIds; }
    QString search() const { return _search; }
    bool isSelectingAll() const { return _isSelectingAll; }
    // The paging position (`page`, `total`, `totalPages`) and the hand-off
    // flags (`rowsChanged`, `reloadRequested`) are ListTableController's.

    // --- Ownership, visibility, rights
    bool isOwner(const Workspace& workspace) const;
    QList<WorkspaceDetail> visibleWorkspaces(const QList<WorkspaceDetail>& rows) const;
    // False while the user is unknown; true for the owner by id; else
    // whether the row's role mask holds the workspace role "owner".
    bool canEdit(const WorkspaceDetail& detail) const;
    std::optional<WorkspaceDetail> findDetail(const QString& workspaceId) const;

    // --- Busy marks
    bool isWorkspaceBusy(const QString& id) const { return _busyIds.contains(id); }
    void beginWorkspaceBusy(const QString& id);
    void endWorkspaceBusy(const QString& id);
    bool hasBusyWorkspaces() const { return !_busyIds.isEmpty(); }
    bool isCreateWorkspaceSubmitting() const { return _busyIds.contains(createBusyId); }
    bool isJoinWorkspaceSubmitting() const { return _busyIds.contains(joinBusyId); }

    // --- Selection
    bool isSelected(const QString& id) const { return _selectedIds.contains(id); }
    bool hasSelectedWorkspaces() const { return !_selectedIds.isEmpty(); }
    int selectedWorkspacesCount() const { return int(_selectedIds.size()); }
    void setWorkspaceSelected(const QString& id, bool selected);
    // Admin mode: the rows loaded; user mode: every id of the user's
    // workspaces on the service (the loaded rows when that fails).
    QCoro::Task<void> selectAllFilteredAsync();
    void selectAllFiltered() override { selectAllFilteredAsync(); }
    void deselectAllFiltered() override;

    // --- ListTableController
    MyController* listViewController() override { return this; }
    void setRowSelected(const QString& id, bool selected) override { setWorkspaceSelected(id, selected); }
    bool isRowSelected(const QString& id) const override { return isSelected(id); }
    bool isListBusy() const override { return hasBusyWorkspaces(); }

    // --- Loading and paging
    // Page 1 again, with the search text. A newer load or reset supersedes
    // one still running: its answer is dropped.
    QCoro::Task<void> loadWorkspaces();
    struct ScrollPage {
        QList<WorkspaceDetail> rows; // the page's shown rows
        bool isLast = true;
        bool superseded = false; // a newer load or reset took over; ignore
    };
    // The next page (the first after a reset); fails outward.
    QCoro::Task<ScrollPage> fetchPageForScroll(bool reset);
    // Stores the (trimmed) search text and forgets everything loaded.
    void resetSearchState(const QString& text) override;

    // --- Connect, join, create
    QCoro::Task<void> connectWorkspace(Workspace workspace);
    // The invitation token in a pasted text: the trimmed text, or for an
    // http(s) link the last non-empty segment of its path.
    static QString extractInviteToken(const QString& text);
    QCoro::Task<bool> joinWorkspaceByInvite(QString text);
    QCoro::Task<bool> createWorkspace(QString description, QString name);

    // --- Row operations (busy-guarded)
    QCoro::Task<bool> hardDeleteWorkspace(Workspace workspace);
    QCoro::Task<bool> blockWorkspace(Workspace workspace);
    QCoro::Task<bool> unblockWorkspace(Workspace workspace, QString reason);

    // --- Members, invitations, journal, roles
    QCoro::Task<QList<WorkspaceMember>> fetchWorkspaceMembers(QString workspaceId, std::optional<QString> search);
    QCoro::Task<bool> addMemberToWorkspace(qint64 acl, QString email, QString workspaceId);
    QCoro::Task<bool> updateMemberAclForWorkspace(QString memberId, qint64 acl, QString workspaceId);
    QCoro::Task<bool> removeMemberFromWorkspace(QString memberId, QString workspaceId);
    QCoro::Task<QList<WorkspaceInvite>> fetchWorkspaceInvites(QString workspaceId, std::optional<QString> search);
    QCoro::Task<bool> createWorkspaceInvite(qint64 acl, std::optional<QString> expiresAt, std::optional<int> maxUses,
                                            QString workspaceId);
    QCoro::Task<bool> deactivateWorkspaceInvite(QString inviteId, QString workspaceId);
    QCoro::Task<QList<WorkspaceAuditEvent>> fetchWorkspaceEvents(QString workspaceId);
    QCoro::Task<QList<AclRole>> fetchWsAclRoles();

    // --- Editor, billing and payments
    // Billing activation and block with a reason (busy-guarded).
    QCoro::Task<bool> activateBillingWorkspace(Workspace workspace, QString reason);
    QCoro::Task<bool> deactivateBillingWorkspace(Workspace workspace, QString reason);
    // Adds or deducts an amount, then reads the balance again. Answers the
    // balance to show: the service's, or, when the re-read fails, the former
    // balance plus (minus) the amount, and the list reloads; none on failure.
    QCoro::Task<std::optional<QString>> setWorkspaceBalance(Workspace workspace, QString amount);
    QCoro::Task<std::optional<QString>> deductWorkspaceBalance(Workspace workspace, QString amount);
    QCoro::Task<bool> setWorkspacePlan(Workspace workspace, QString planId);
    QCoro::Task<bool> editWorkspace(QString description, QString name, Workspace workspace);
    QCoro::Task<bool> transferOwnershipForWorkspace(QString email, QString workspaceId);
    QCoro::Task<bool> setAutoRenew(bool on, QString workspaceId);

    // A list cut at a fixed count, and whether the service holds more.
    template <typename T>
    struct CutList {
        QList<T> items;
        bool hasMore = false;
    };
    static constexpr int plansLimit = 200;
    static constexpr int transactionsLimit = 50;
    // Up to 200 plans (offered for the workspace when an id is given); an
    // empty list on failure, silently.
    QCoro::Task<CutList<BillingPlan>> fetchAllPlans(std::optional<QString> workspaceId);
    QCoro::Task<CutList<BalanceTransaction>> fetchWorkspaceTransactions(QString workspaceId);
    QCoro::Task<QList<BillingSubscription>> fetchWorkspaceSubscriptions(QString workspaceId);

    // Starts an online payment (busy-guarded); none after a failure.
    QCoro::Task<std::optional<YooKassaPaymentSession>> createYooKassaPayment(Workspace workspace, QString amount,
                                                                             std::optional<QString> payerName,
                                                                             std::optional<QString> payerInn,
                                                                             QString payerType);
    // Asks whether the payment was credited; a credited balance replaces
    // the row's. Silent; none after a failure.
    QCoro::Task<std::optional<YooKassaCheckResult>> checkYooKassaPayment(Workspace workspace, QString paymentId);
    // The organisation's short name (else full name) of a tax number: the
    // global directory first, then the workspace's own; none when unknown.
    QCoro::Task<std::optional<QString>> lookupOrgShortNameByInn(QString inn);
    // The balance amount of the shown row of the workspace; none without one.
    std::optional<QString> currentBalanceAmount(const QString& workspaceId) const;

    // Why the members card may not make a change, as a key; none when it may.
    // The owner is never removed; the signed-in user never removes himself
    // nor drops his own rights to manage members (unless he owns it).
    std::optional<QString> memberRemovalRefusal(const QString& memberId, const QString& workspaceId) const;
    std::optional<QString> memberAclRefusal(const QString& memberId, qint64 acl, const QString& workspaceId) const;

    // The id of the signed-in user, read once (public for the screen's tests).
    QCoro::Task<void> loadCurrentUserId();

private:
    void takeMissingUseCases();
    void updateTable();
    void updateTableAndToolbar();
    void setRows(QList<WorkspaceDetail> rows);
    void replaceWorkspace(const QString& id, const std::function<void(Workspace&)>& change);
    QCoro::Task<bool> rowOperation(Workspace workspace, std::function<QCoro::Task<void>()> call,
                                   std::function<void()> onSuccess, QString messageKey, QString fallbackKey);
    QCoro::Task<PaginatedWorkspaceDetails> requestPage(int number);
    void showInfo(const QString& key);
    void replaceDetail(const QString& id, const std::function<void(WorkspaceDetail&)>& change);
    QCoro::Task<std::optional<QString>> moveBalance(Workspace workspace, QString amount, bool deduct);

    bool _isAdminMode;
    UseCases _useCases;
    QString _currentUserId;
    QList<WorkspaceDetail> _workspaces;
    QList<WorkspaceDetail> _filteredWorkspaces;
    bool _isLoading = false;
    QSet<QString> _busyIds;
    QSet<QString> _selectedIds;
    QString _search;
    bool _isSelectingAll = false;
};
