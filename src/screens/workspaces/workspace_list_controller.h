#pragma once

#include "app/list/list_state.h"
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
#include "screens/workspaces/workspace_plans.h"

#include <QCoroTask>
#include <QList>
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
// list of every workspace (`isAdminMode`): a list state over workspace rows
// (pages of 20 with a search, the selection, busy marks) that lists the
// user's workspaces or, for the administrative list, every workspace. The
// hub hides deleted workspaces the user does not own. Every operation the
// interface calls shows its own success and failure and never fails
// outward, except the scroll paging, whose failure the table shows.
class WorkspaceListController : public MyController, public ListState<WorkspaceDetail, QString> {
    Q_OBJECT

public:
    using State = ListState<WorkspaceDetail, QString>;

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
    const QList<WorkspaceDetail>& workspaces() const { return rows(); }
    // The rows shown: the loaded rows the visibility rule lets through.
    QList<WorkspaceDetail> filteredWorkspaces() const { return shownRows(); }
    // The paging position (`page`, `total`, `totalPages`), the hand-off
    // flags, the search, loading, selection and busy marks are the list
    // state's.

    // --- Ownership, visibility, rights
    bool isOwner(const Workspace& workspace) const;
    // The administrative list shows every row; the hub hides a deleted
    // workspace unless the user owns it.
    bool isVisible(const WorkspaceDetail& detail) const;
    // False while the user is unknown; true for the owner by id; else
    // whether the row's role mask holds the workspace role "owner".
    bool canEdit(const WorkspaceDetail& detail) const;
    // What the user may do to one row: in the administrative list every
    // action; in the hub edit when canEdit holds, and block, unblock and
    // delete (the remove action) only for the owner by id. Creating and
    // joining are open to every signed-in user (rights() allows them). The
    // row actions are offered by this rule and the row operations refuse
    // by it.
    ListRights rowRights(const WorkspaceDetail& detail) const;
    std::optional<WorkspaceDetail> findDetail(const QString& workspaceId) const { return findRow(workspaceId); }

    // --- Busy marks
    bool isWorkspaceBusy(const QString& id) const { return isBusy(id); }
    void beginWorkspaceBusy(const QString& id) { beginBusy(id); }
    void endWorkspaceBusy(const QString& id) { endBusy(id); }
    bool hasBusyWorkspaces() const { return hasBusyRows(); }
    bool isCreateWorkspaceSubmitting() const { return isBusy(createBusyId); }
    bool isJoinWorkspaceSubmitting() const { return isBusy(joinBusyId); }

    // --- Selection
    bool hasSelectedWorkspaces() const { return hasSelection(); }
    int selectedWorkspacesCount() const { return selectedCount(); }
    void setWorkspaceSelected(const QString& id, bool selected) { setSelected(id, selected); }
    // Administrative list: the rows shown; hub: every id of the user's
    // workspaces on the service, whatever the search (the rows shown when
    // that fails).
    QCoro::Task<void> selectAllFilteredAsync() { return selectAll(); }

    // --- Loading and paging
    // Page 1 again in place of the rows, with the search text.
    QCoro::Task<void> loadWorkspaces() { return reload(); }
    struct ScrollPage {
        QList<WorkspaceDetail> rows; // the page's shown rows
        bool isLast = true;
        bool superseded = false; // a newer load or reset took over; ignore
    };
    // The next page (the first after a reset); fails outward.
    QCoro::Task<ScrollPage> fetchPageForScroll(bool reset);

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
    // The failures of the two lists are shown and thrown on: the dialogs
    // show a list that could not be read as such, with a retry.
    QCoro::Task<QList<WorkspaceMember>> fetchWorkspaceMembers(QString workspaceId, std::optional<QString> search);
    QCoro::Task<bool> addMemberToWorkspace(qint64 acl, QString email, QString workspaceId);
    QCoro::Task<bool> updateMemberAclForWorkspace(QString memberId, qint64 acl, QString workspaceId);
    QCoro::Task<bool> removeMemberFromWorkspace(QString memberId, QString workspaceId);
    QCoro::Task<QList<WorkspaceInvite>> fetchWorkspaceInvites(QString workspaceId, std::optional<QString> search);
    QCoro::Task<bool> createWorkspaceInvite(qint64 acl, std::optional<QString> expiresAt, std::optional<int> maxUses,
                                            QString workspaceId);
    QCoro::Task<bool> deactivateWorkspaceInvite(QString inviteId, QString workspaceId);
    // None after a failure (its message shown): the dialog that shows them
    // is not opened to read as empty.
    QCoro::Task<std::optional<QList<WorkspaceAuditEvent>>> fetchWorkspaceEvents(QString workspaceId);
    // None after a failure (its message shown).
    QCoro::Task<std::optional<QList<AclRole>>> fetchWsAclRoles();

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
    // Up to 200 plans (offered for the workspace when an id is given); none
    // after a failure (its message shown).
    QCoro::Task<std::optional<WorkspacePlans>> fetchAllPlans(std::optional<QString> workspaceId);
    // None after a failure (its message shown), as the events.
    QCoro::Task<std::optional<CutList<BalanceTransaction>>> fetchWorkspaceTransactions(QString workspaceId);
    QCoro::Task<std::optional<QList<BillingSubscription>>> fetchWorkspaceSubscriptions(QString workspaceId);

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
    // rowRights() of the loaded row of `workspace` (else of the workspace
    // alone), refusing with a message.
    bool checkRowRights(const Workspace& workspace, ListRights::Action action) const;
    void takeMissingUseCases();
    QCoro::Task<bool> rowOperation(Workspace workspace, std::function<QCoro::Task<void>()> call,
                                   std::function<void()> onSuccess, QString messageKey, QString fallbackKey);
    QCoro::Task<PaginatedWorkspaceDetails> requestPage(int number, QString search);
    static void showInfo(const QString& key);
    void changeDetail(const QString& id, const std::function<void(WorkspaceDetail&)>& change);
    QCoro::Task<std::optional<QString>> moveBalance(Workspace workspace, QString amount, bool deduct);

    bool _isAdminMode;
    UseCases _useCases;
    QString _currentUserId;
};
