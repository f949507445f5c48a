/*
 * Runs the workspace hub: pages of workspaces, the checks on who may change a row, and the
 * requests of its dialogs about members, invitations, billing and payments. Simple row changes
 * share one path: a method builds the call, hands it to rowOperation, and changeDetail or
 * removeRow then updates the list without a reload. Longer requests work with a QPointer to the
 * controller, which may be destroyed while they wait, a message scope taken before the first wait,
 * and, for connecting, joining and creating, a CallScope that tells whether the same sign-in still
 * holds.
 */
#include "screens/workspaces/workspace_list_controller.h"

#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/acl/acl.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "core/utils/without_result.h"
#include "domain/account/user_use_cases.h"
#include "domain/billing/billing_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/ws_orgs/ws_orgs_use_cases.h"
#include "domain/system/info_use_cases.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "ui/kit/kit_translate.h"
#include "core/utils/detach_task.h"

#include "ui/kit/my_text.h"

#include <QDateTime>
#include <QPointer>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Wide enough for 20 integer digits in billionths.
__extension__ typedef __int128 Int128;

// A decimal text as a count of billionths; none for anything else.
std::optional<Int128> billionths(const QString& text)
{
    // An optional sign, up to 20 digits, then a point or comma with up to nine digits. "12,5",
    // ".5" and "7." match; "1e3" and "1 000" do not. Without Unicode properties \d means 0 to 9,
    // which the digit arithmetic below relies on.
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d{0,20})(?:[.,](\\d{0,9}))?$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    // The pattern also matches a text with no digit at all, such as an empty one, "-" or ".", so
    // those are turned away here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        return std::nullopt;
    }
    Int128 whole = 0;
    for (QChar c : m.captured(2)) {
        whole = whole * 10 + (c.unicode() - '0');
    }
    QString fraction = m.captured(3);
    // Padding on the right gives the digits their place value: "5" becomes 500000000 billionths,
    // "05" becomes 50000000.
    fraction = fraction.leftJustified(9, QLatin1Char('0'));
    Int128 part = 0;
    for (QChar c : fraction) {
        part = part * 10 + (c.unicode() - '0');
    }
    const Int128 value = whole * 1000000000 + part;
    // The sign comes from the text, not from whole, because in "-0.5" the whole part is 0 and
    // would lose it. "12.5" gives 12 * 1000000000 + 500000000 = 12500000000.
    return m.captured(1) == QLatin1String("-") ? -value : value;
}

// Billionths as a decimal text without trailing zeros.
QString decimalText(Int128 value)
{
    const bool negative = value < 0;
    if (negative) {
        value = -value;
    }
    QString whole;
    Int128 w = value / 1000000000;
    // do rather than while, so that a whole part of 0 still yields "0" and half a unit reads
    // "0.5", not ".5".
    do {
        whole.prepend(QChar(char('0' + int(w % 10))));
        w /= 10;
    } while (w > 0);
    // Padding on the left keeps zeros after the point: 1050000000 leaves the remainder 50000000,
    // padded to "050000000" and cut to "05", so the text is "1.05". With a remainder of 0 the loop
    // below empties the fraction and no point is written.
    QString fraction = QString::number(qint64(value % 1000000000)).rightJustified(9, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    QString out = (negative ? QStringLiteral("-") : QString()) + whole;
    if (!fraction.isEmpty()) {
        out += QLatin1Char('.') + fraction;
    }
    return out;
}

} // namespace

// Tells the shared list state how to page, select and hide rows. The use cases may still be null
// here; the lambdas read _useCases when they are called, so onInit must have filled the gaps
// before the first fetch.
WorkspaceListController::WorkspaceListController(bool isAdminMode, UseCases useCases, QObject* parent)
    : MyController(parent)
    , State(this, {tableViewId, toolbarViewId, dialogsViewId}, pageSize,
            [](const WorkspaceDetail& d) { return d.workspace.id; })
    , _isAdminMode(isAdminMode)
    , _useCases(std::move(useCases))
{
    setPageFetch([this](int number, int, QString search) {
        // The coroutine takes self, number and search as parameters, because parameters are copied
        // into its frame while the captures of a lambda stay in the lambda object, which here is a
        // temporary gone after the first suspension.
        return [](WorkspaceListController* self, int number,
                  QString search) -> QCoro::Task<ListFetch<WorkspaceDetail>> {
            co_return listFetchOf(co_await self->requestPage(number, search));
        }(this, number, std::move(search));
    }, ERR_KEY("root.workspace_list.failed"));
    // Admin mode gets no select-all source: listAllWorkspaceIDs gives the user's own workspaces,
    // not the rows an administrator pages through.
    if (!_isAdminMode) {
        setSelectAllSource([this] { return _useCases.workspaces->listAllWorkspaceIDs(); },
                           ERR_KEY("root.workspace_list.failed"));
    }
    setShownRule([this](const WorkspaceDetail& d) { return isVisible(d); });
}

// Fills in what the caller left null and keeps what it passed, so ready-made use cases given to
// the constructor win over the service locator.
void WorkspaceListController::takeMissingUseCases()
{
    if (!_useCases.workspaces) {
        _useCases.workspaces = getIt().getShared<WorkspaceUseCases>();
    }
    if (!_useCases.users) {
        _useCases.users = getIt().getShared<UserUseCases>();
    }
    if (!_useCases.info) {
        _useCases.info = getIt().getShared<InfoUseCases>();
    }
    if (!_useCases.billing) {
        _useCases.billing = getIt().getShared<BillingUseCases>();
    }
    if (!_useCases.orgs) {
        _useCases.orgs = getIt().getShared<OrgsUseCases>();
    }
    if (!_useCases.wsOrgs) {
        _useCases.wsOrgs = getIt().getShared<WsOrgsUseCases>();
    }
}

void WorkspaceListController::onInit()
{
    // Comes first: loadCurrentUserId below calls the users use cases at once, and a page fetch
    // needs the workspaces.
    takeMissingUseCases();
    MyController::onInit();
    // Runs on its own; until the id arrives isOwner and canEdit answer false, so outside admin
    // mode a blocked workspace stays hidden.
    detachTask(loadCurrentUserId());
}

QCoro::Task<void> WorkspaceListController::loadCurrentUserId()
{
    QPointer<WorkspaceListController> self(this);
    try {
        const User user = co_await _useCases.users->getCurrentUser();
        if (self) {
            _currentUserId = user.id;
        }
    } catch (...) {
        // Unknown user: nothing is owned or editable.
    }
}

void WorkspaceListController::showInfo(const QString& key)
{
    AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{AppMessageStatus::info, kitTranslate(key), key});
}

// --- ownership and rights

bool WorkspaceListController::isOwner(const Workspace& workspace) const
{
    // The empty check matters: before the user is known, a workspace with an empty ownerId would
    // otherwise count as the user's own.
    return !_currentUserId.isEmpty() && workspace.ownerId == _currentUserId;
}

// A blocked workspace, marked by isDelete, is shown to its owner and in admin mode; other members
// do not see it.
bool WorkspaceListController::isVisible(const WorkspaceDetail& detail) const
{
    return _isAdminMode || !detail.workspace.isDelete || isOwner(detail.workspace);
}

// Either the owner by id or a caller whose ACL holds the owner bit may edit. An unknown user is
// refused before the ACL is looked at.
bool WorkspaceListController::canEdit(const WorkspaceDetail& detail) const
{
    if (_currentUserId.isEmpty()) {
        return false;
    }
    if (detail.workspace.ownerId == _currentUserId) {
        return true;
    }
    return Acl::fromInt64(detail.callerAcl).has(WsAclRoleBits::owner());
}

// The two answers are worked out now and captured by value, so the result stays as it was even if
// the row or the user id changes later. Editing and removing differ: the owner bit in the ACL is
// enough for editing, while removing needs the owner's id.
ListRights WorkspaceListController::rowRights(const WorkspaceDetail& detail) const
{
    if (_isAdminMode) {
        return {};
    }
    const bool edit = canEdit(detail);
    const bool owner = isOwner(detail.workspace);
    return ListRights(
        [edit, owner](ListRights::Action action) {
            switch (action) {
            case ListRights::Action::edit:
                return edit;
            case ListRights::Action::remove:
                return owner;
            // Creating and bulk actions do not hang on a single row, so they are let through with
            // true.
            case ListRights::Action::create:
            case ListRights::Action::bulk:
                break;
            }
            return true;
        },
        TR_KEY("workspace_no_rights"));
}

bool WorkspaceListController::checkRowRights(const Workspace& workspace, ListRights::Action action) const
{
    WorkspaceDetail detail;
    detail.workspace = workspace;
    // The row the list holds is preferred, as it carries the caller's ACL. For a workspace not in
    // the list the detail built here has the given ownerId to go by, so the owner can still pass.
    return rowRights(findDetail(workspace.id).value_or(detail)).check(action);
}

// --- loading and paging

QCoro::Task<PaginatedWorkspaceDetails> WorkspaceListController::requestPage(int number, QString search)
{
    const std::optional<QString> text = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
    if (_isAdminMode) {
        co_return co_await _useCases.workspaces->listWorkspacesPaginatedRoot(number, text);
    }
    co_return co_await _useCases.workspaces->listWorkspacesPaginated(number, text);
}

QCoro::Task<WorkspaceListController::ScrollPage> WorkspaceListController::fetchPageForScroll(bool reset)
{
    const ListPage<WorkspaceDetail> page = co_await fetchPage(reset);
    co_return ScrollPage{page.items, page.isLast, page.superseded};
}

// --- connect, join, create

QCoro::Task<void> WorkspaceListController::connectWorkspace(Workspace workspace)
{
    const QString id = workspace.id;
    // An empty id would name no workspace, and a busy one already has a request running; both are
    // dropped without a message.
    if (id.isEmpty() || isWorkspaceBusy(id)) {
        co_return;
    }
    QPointer<WorkspaceListController> self(this);
    beginWorkspaceBusy(id);
    // The workspace is connected for the sign-in that asked: after a
    // sign-out nothing of the answer is applied (a pair that came back then
    // is not stored and its session is ended). What it says reaches that
    // sign-in whatever became of the hub, and names no workspace: the one it
    // concerns is the one it connects.
    const CallScope asked = SessionScope::current();
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    bool connected = false;
    try {
        WorkspaceSessionService& session = WorkspaceSessionService::instance();
        // The answer replaces the workspace pair before the new workspace is
        // recorded: what still runs in the one held stops first.
        session.beginReplace();
        // The order matters: connect makes the session pair the new workspace's, loadAclWsInfo
        // then reads its rights, and setConnected with the name comes last, so a failure at the
        // first two steps does not mark the workspace as connected.
        co_await _useCases.workspaces->connect(id);
        if (SessionScope::holds(asked)) {
            co_await session.loadAclWsInfo(id);
        }
        if (SessionScope::holds(asked)) {
            session.setConnected(workspace.name);
            connected = true;
        }
    } catch (...) {
        showFailure(said, ERR_KEY("root.connect_workspace.failed"));
    }
    if (self) {
        endWorkspaceBusy(id);
    }
    // Not tied to self: the connection stands even if the hub has gone, and the user is still to
    // be taken to the warehouses.
    if (connected) {
        if (NavigationService* nav = NavigationService::instance()) {
            nav->replaceAllNamed(RouteNames::wsWarehouses);
        }
    }
}

// Accepts a bare token or a web link. A link whose path is /join/abc/ gives abc, since empty parts
// are skipped and path() leaves out query and fragment. A link that does not parse or has no path
// comes back whole, as does text without the prefix, trimmed in each case.
QString WorkspaceListController::extractInviteToken(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("http://")) && !t.startsWith(QLatin1String("https://"))) {
        return t;
    }
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid()) {
        return t;
    }
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? t : segments.last();
}

// Compares the user's workspace ids before and after the join to find the one joined, then loads
// its rights and records it as connected. True means that the join went through, also for a user
// who was a member already; false covers an empty token, a join under way, a lost sign-in and a
// failure.
QCoro::Task<bool> WorkspaceListController::joinWorkspaceByInvite(QString text)
{
    if (isJoinWorkspaceSubmitting()) {
        co_return false;
    }
    const QString token = extractInviteToken(text);
    if (token.isEmpty()) {
        co_return false;
    }
    QPointer<WorkspaceListController> self(this);
    // joinBusyId takes the place of a workspace id, which is not known until the join has been
    // answered.
    beginWorkspaceBusy(joinBusyId);
    // However the join ends, the hub that is still there takes it as done.
    const auto endBusy = qScopeGuard([self] {
        if (self) {
            self->endWorkspaceBusy(joinBusyId);
        }
    });
    // Each step goes on only while the sign-in that asked holds (see
    // connectWorkspace). The join is sent only while the hub is there; once
    // the service has let the user in, the pair held is the joined
    // workspace's, so the join goes on whatever became of the hub: the
    // workspace is recorded under its own name (or, for a member already,
    // its session ended), never left under the name of the one before. What
    // the join says reaches that sign-in and names no workspace (see
    // connectWorkspace).
    const CallScope asked = SessionScope::current();
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    // A counted reference of its own keeps the use cases alive when the controller goes while the
    // join waits.
    const std::shared_ptr<WorkspaceUseCases> workspaces = _useCases.workspaces;
    // The service names the joined workspace only through the user's list
    // of workspaces: the one that appears with the join is the one the
    // invitation named, whatever the table is filtered by.
    std::optional<QString> targetId;
    QString targetName;
    try {
        // Must be read before the join, or the new id would already be in the list and could not
        // be told apart.
        const QStringList before = co_await workspaces->listAllWorkspaceIDs();
        if (!self || !SessionScope::holds(asked)) {
            co_return false;
        }
        // Its answer replaces the workspace pair (see connectWorkspace).
        WorkspaceSessionService::instance().beginReplace();
        co_await workspaces->connectByInvite(token);
        if (!SessionScope::holds(asked)) {
            co_return false;
        }
        if (self) {
            // Loads the hub's table so that findDetail below can give the name without another
            // request.
            co_await loadWorkspaces();
            if (!SessionScope::holds(asked)) {
                co_return false;
            }
        }
        const QStringList after = co_await workspaces->listAllWorkspaceIDs();
        if (!SessionScope::holds(asked)) {
            co_return false;
        }
        QStringList fresh;
        // Before [a, b] and after [a, b, c] leave [c]. If the user already belonged to the
        // workspace, fresh stays empty.
        for (const QString& id : after) {
            if (!before.contains(id)) {
                fresh.append(id);
            }
        }
        // A single new id is taken as the target. With none or several the target stays unset and
        // the session is ended below.
        if (fresh.size() == 1) {
            targetId = fresh.first();
            std::optional<WorkspaceDetail> row;
            if (self) {
                row = findDetail(*targetId);
            }
            if (row) {
                targetName = row->workspace.name;
            } else {
                // Not on the filtered first page (or no hub): look it up
                // unfiltered.
                for (int n = 1, pages = 1; n <= pages && targetName.isEmpty(); ++n) {
                    const PaginatedWorkspaceDetails result =
                        co_await workspaces->listWorkspacesPaginated(n, std::nullopt);
                    if (!SessionScope::holds(asked)) {
                        co_return false;
                    }
                    // pages starts at 1 so that the first page is read; its answer then sets the
                    // real bound. With three pages and the id on the second, the third is not
                    // asked for once targetName holds the name found.
                    pages = result.totalPages;
                    for (const WorkspaceDetail& d : result.items) {
                        if (d.workspace.id == *targetId) {
                            targetName = d.workspace.name;
                        }
                    }
                }
            }
        }
        WorkspaceSessionService& session = WorkspaceSessionService::instance();
        if (!targetId) {
            // Already a member: the session the service opened cannot be
            // told apart from the user's other workspaces, so it is ended
            // rather than shown under another workspace's name.
            co_await workspaces->disconnect();
            if (!SessionScope::holds(asked)) {
                co_return false;
            }
            // The local session is cleared after the service has ended its own; the early return
            // above keeps a newer sign-in's session from being cleared.
            session.clear();
            {
                const AppMessageScopeGuard within(said);
                showInfo(TR_KEY("workspace_join_already_member"));
            }
            co_return true;
        }
        co_await session.loadAclWsInfo(*targetId);
        if (!SessionScope::holds(asked)) {
            co_return false;
        }
        session.setConnected(targetName);
    } catch (...) {
        showFailure(said, ERR_KEY("root.join_workspace.failed"));
        co_return false;
    }
    if (NavigationService* nav = NavigationService::instance()) {
        nav->replaceAllNamed(RouteNames::wsWarehouses);
    }
    co_return true;
}

// Creates a workspace under the trimmed name and description. The answer tells whether the service
// made it, whatever has become of the hub or the sign-in since; those two decide about the message
// and the reload.
QCoro::Task<bool> WorkspaceListController::createWorkspace(QString description, QString name)
{
    const QString n = name.trimmed();
    if (n.isEmpty()) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("workspace_name_required"));
        co_return false;
    }
    if (isCreateWorkspaceSubmitting()) {
        co_return false;
    }
    QPointer<WorkspaceListController> self(this);
    beginWorkspaceBusy(createBusyId);
    const CallScope asked = SessionScope::current();
    // Said to the sign-in that asked whatever became of the hub, naming no
    // workspace (see connectWorkspace).
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    bool ok = false;
    try {
        // A connected workspace keeps its pair and its session; otherwise
        // the new workspace's pair is held until the user connects.
        if (WorkspaceSessionService::instance().isConnected()) {
            co_await _useCases.workspaces->createWithoutConnect(description.trimmed(), n);
        } else {
            co_await _useCases.workspaces->createAndConnect(description.trimmed(), n);
        }
        ok = true;
        if (SessionScope::holds(asked)) {
            const AppMessageScopeGuard within(said);
            showInfo(TR_KEY("workspace_created"));
        }
        if (self && SessionScope::holds(asked)) {
            requestReload();
        }
    } catch (...) {
        showFailure(said, ERR_KEY("root.create_workspace.failed"));
    }
    if (self) {
        endWorkspaceBusy(createBusyId);
    }
    co_return ok;
}

// --- row operations

QCoro::Task<bool> WorkspaceListController::rowOperation(Workspace workspace,
                                                        std::function<QCoro::Task<void>()> call,
                                                        std::function<void()> onSuccess, QString messageKey,
                                                        QString fallbackKey)
{
    // Common path of the row actions: a second action on a busy row is refused with false and
    // without a message, otherwise runRowCall gets the request, the row change, the success
    // message and the failure key. The callers here capture the controller in onSuccess as a plain
    // pointer, so it must not run once the controller is destroyed.
    if (isBusy(workspace.id)) {
        co_return false;
    }
    std::function<void()> report = [messageKey] { showInfo(messageKey); };
    co_return co_await runRowCall(workspace.id, std::move(call), std::move(onSuccess), std::move(report),
                                  std::move(fallbackKey));
}

QCoro::Task<bool> WorkspaceListController::hardDeleteWorkspace(Workspace workspace)
{
    // Deleting, blocking and unblocking share the remove right, which outside admin mode belongs
    // to the owner alone; the owner bit in the ACL does not give it.
    if (!checkRowRights(workspace, ListRights::Action::remove)) {
        co_return false;
    }
    const QString id = workspace.id;
    auto useCases = _useCases.workspaces;
    // The request captures the shared use cases and the id, not this, so it does not depend on the
    // controller still being there.
    std::function<QCoro::Task<void>()> call = [useCases, id] { return withoutResult(useCases->deleteWorkspace(id)); };
    std::function<void()> onSuccess = [this, id] { removeRow(id); };
    const bool ok = co_await rowOperation(workspace, std::move(call), std::move(onSuccess),
                                          TR_KEY("workspace_deleted"), ERR_KEY("root.delete_workspace.failed"));
    co_return ok;
}

QCoro::Task<bool> WorkspaceListController::blockWorkspace(Workspace workspace)
{
    if (!checkRowRights(workspace, ListRights::Action::remove)) {
        co_return false;
    }
    const QString id = workspace.id;
    auto useCases = _useCases.workspaces;
    std::function<QCoro::Task<void>()> call = [useCases, id] {
        return withoutResult(useCases->setDeleteWorkspace(id));
    };
    // Blocking flags the row instead of dropping it, so the owner still sees it and can unblock
    // it.
    std::function<void()> onSuccess = [this, id] { changeDetail(id, [](WorkspaceDetail& d) { d.workspace.isDelete = true; }); };
    const bool ok = co_await rowOperation(workspace, std::move(call), std::move(onSuccess),
                                          TR_KEY("workspace_blocked"), ERR_KEY("root.block_workspace.failed"));
    co_return ok;
}

QCoro::Task<bool> WorkspaceListController::unblockWorkspace(Workspace workspace, QString reason)
{
    if (!checkRowRights(workspace, ListRights::Action::remove)) {
        co_return false;
    }
    const QString id = workspace.id;
    auto useCases = _useCases.workspaces;
    std::function<QCoro::Task<void>()> call = [useCases, id, reason] {
        // The reason goes before the id; both are QString, so a swap would compile and send the
        // wrong values.
        return withoutResult(useCases->unDeleteWorkspace(reason, id));
    };
    std::function<void()> onSuccess = [this, id] { changeDetail(id, [](WorkspaceDetail& d) { d.workspace.isDelete = false; }); };
    const bool ok = co_await rowOperation(workspace, std::move(call), std::move(onSuccess),
                                          TR_KEY("workspace_unblocked"), ERR_KEY("root.unblock_workspace.failed"));
    co_return ok;
}

// --- members, invitations, journal, roles

QCoro::Task<QList<WorkspaceMember>> WorkspaceListController::fetchWorkspaceMembers(QString workspaceId,
                                                                                  std::optional<QString> search)
{
    // A dialog's list: what its failure says means nothing to another
    // sign-in.
    const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
    try {
        const PaginatedMembers found = co_await _useCases.workspaces->listMembers(
            200, workspaceId, 1, search.value_or(QString()));
        co_return found.items;
    } catch (...) {
        // Said, and handed on: a list that could not be read is no empty
        // one, and the dialog shows its failed state with a retry.
        showFailure(seen, ERR_KEY("root.list_members.failed"));
        throw;
    }
}

std::optional<QString> WorkspaceListController::memberRemovalRefusal(const QString& memberId,
                                                                     const QString& workspaceId) const
{
    // Two rules in order: the owner cannot be removed, and a user who is not the owner cannot
    // remove themselves. When the workspace is not in the list its owner is unknown and just the
    // second rule can apply.
    const auto row = findDetail(workspaceId);
    if (row && row->workspace.ownerId == memberId) {
        return TR_KEY("workspace_member_owner_kept");
    }
    if (!_currentUserId.isEmpty() && memberId == _currentUserId && !(row && isOwner(row->workspace))) {
        return TR_KEY("workspace_member_own_rights_kept");
    }
    return std::nullopt;
}

std::optional<QString> WorkspaceListController::memberAclRefusal(const QString& memberId, qint64 acl,
                                                                 const QString& workspaceId) const
{
    // The rule guards a user's own rights: changing somebody else's ACL passes, and so does the
    // owner changing their own. A user not known as the owner must keep at least one of the
    // manager-or-above bits in the new ACL.
    if (_currentUserId.isEmpty() || memberId != _currentUserId) {
        return std::nullopt;
    }
    const auto row = findDetail(workspaceId);
    if (row && isOwner(row->workspace)) {
        return std::nullopt;
    }
    if (!Acl::fromInt64(acl).hasAny(WsAclRoleBits::managerOrAbove())) {
        return TR_KEY("workspace_member_own_rights_kept");
    }
    return std::nullopt;
}

QCoro::Task<bool> WorkspaceListController::addMemberToWorkspace(qint64 acl, QString email, QString workspaceId)
{
    // The service adds members by e-mail only inside the workspace's own
    // session; connecting for it would switch the user's workspace.
    const WorkspaceSessionService& session = WorkspaceSessionService::instance();
    if (!session.isConnected() || session.workspaceId() != workspaceId) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("workspace_member_add_needs_connection"));
        co_return false;
    }
    // The workspace connected is the one it concerns: said to its user
    // whatever became of the dialog, naming it once the user stands in
    // another.
    const AppMessageScope said = SessionScope::workspaceMessages();
    try {
        co_await _useCases.workspaces->addMemberByEmail(acl, email, workspaceId);
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("workspace_member_added"));
        co_return true;
    } catch (...) {
        showFailure(said, ERR_KEY("root.add_workspace_member.failed"));
    }
    co_return false;
}

QCoro::Task<bool> WorkspaceListController::updateMemberAclForWorkspace(QString memberId, qint64 acl,
                                                                       QString workspaceId)
{
    // Refused here, before a request is sent; the caller gets false, as for a failed request, and
    // the reason is shown as an error.
    if (const auto refusal = memberAclRefusal(memberId, acl, workspaceId)) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, *refusal);
        co_return false;
    }
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    try {
        co_await _useCases.workspaces->updateMemberACL(memberId, acl, workspaceId);
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("workspace_member_acl_updated"));
        co_return true;
    } catch (...) {
        showFailure(said, ERR_KEY("root.update_member_acl.failed"));
    }
    co_return false;
}

QCoro::Task<bool> WorkspaceListController::removeMemberFromWorkspace(QString memberId, QString workspaceId)
{
    if (const auto refusal = memberRemovalRefusal(memberId, workspaceId)) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, *refusal);
        co_return false;
    }
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    try {
        co_await _useCases.workspaces->removeMember(memberId, workspaceId);
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("workspace_member_removed"));
        co_return true;
    } catch (...) {
        showFailure(said, ERR_KEY("root.remove_workspace_member.failed"));
    }
    co_return false;
}

QCoro::Task<QList<WorkspaceInvite>> WorkspaceListController::fetchWorkspaceInvites(QString workspaceId,
                                                                                  std::optional<QString> search)
{
    const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
    try {
        // The search goes first and the workspace id second; both are QString and a swap would
        // compile.
        const PaginatedInvites found =
            co_await _useCases.workspaces->listInvites(search.value_or(QString()), workspaceId);
        co_return found.items;
    } catch (...) {
        // Said, and handed on, as for the members.
        showFailure(seen, ERR_KEY("root.list_invites.failed"));
        throw;
    }
}

// Failures end here as a message and false, not as an exception. This suits
// WorkspaceInviteCreateDialog, which accepts on true and stays open on false.
QCoro::Task<bool> WorkspaceListController::createWorkspaceInvite(qint64 acl, std::optional<QString> expiresAt,
                                                                 std::optional<int> maxUses, QString workspaceId)
{
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    try {
        co_await _useCases.workspaces->createInvite(acl, expiresAt, maxUses, workspaceId);
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("workspace_invite_created"));
        co_return true;
    } catch (...) {
        showFailure(said, ERR_KEY("root.create_invite.failed"));
    }
    co_return false;
}

QCoro::Task<bool> WorkspaceListController::deactivateWorkspaceInvite(QString inviteId, QString workspaceId)
{
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    try {
        co_await _useCases.workspaces->deactivateInvite(inviteId, workspaceId);
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("workspace_invite_deactivated"));
        co_return true;
    } catch (...) {
        showFailure(said, ERR_KEY("root.deactivate_invite.failed"));
    }
    co_return false;
}

QCoro::Task<std::optional<QList<WorkspaceAuditEvent>>>
WorkspaceListController::fetchWorkspaceEvents(QString workspaceId)
{
    const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
    try {
        // std::nullopt from this method means that the journal could not be read, while an empty
        // list means that it holds no events; unlike the members' list, the failure is not thrown
        // on.
        QList<WorkspaceAuditEvent> events = co_await _useCases.workspaces->listActivityJournal(workspaceId);
        co_return events;
    } catch (...) {
        showFailure(seen, ERR_KEY("root.list_activity_journal.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<AclRole>>> WorkspaceListController::fetchWsAclRoles()
{
    const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
    try {
        QList<AclRole> roles = co_await _useCases.info->getAclWsInfo();
        co_return roles;
    } catch (...) {
        // No empty list: the role selectors say the roles could not be
        // read, with a retry.
        showFailure(seen, ERR_KEY("root.list_ws_roles.failed"));
    }
    co_return std::nullopt;
}

// --- editor, billing and payments

void WorkspaceListController::changeDetail(const QString& id, const std::function<void(WorkspaceDetail&)>& change)
{
    // changeRow wants a new row made from the old one, so the change is applied to a copy. change
    // is captured by reference, which requires changeRow to run the function before it returns.
    changeRow(id, [&change](const WorkspaceDetail& row) {
        WorkspaceDetail changed = row;
        change(changed);
        return changed;
    });
}

std::optional<QString> WorkspaceListController::currentBalanceAmount(const QString& workspaceId) const
{
    const std::optional<WorkspaceDetail> row = findRow(workspaceId);
    // std::nullopt covers two cases: a workspace not in the list and a row whose balance is not
    // known.
    if (row && row->balance) {
        return row->balance->amount;
    }
    return std::nullopt;
}

QCoro::Task<bool> WorkspaceListController::activateBillingWorkspace(Workspace workspace, QString reason)
{
    const QString id = workspace.id;
    auto useCases = _useCases.workspaces;
    std::function<QCoro::Task<void>()> call = [useCases, id, reason] {
        return withoutResult(useCases->activateWorkspace(reason, id));
    };
    std::function<void()> onSuccess = [this, id] {
        changeDetail(id, [](WorkspaceDetail& d) {
            d.workspace.isActive = true;
            // The local clock gives the change time until the row is read again.
            d.workspace.updatedAt = QDateTime::currentDateTime();
        });
    };
    const bool ok = co_await rowOperation(workspace, std::move(call), std::move(onSuccess),
                                          TR_KEY("workspace_billing_activated"),
                                          ERR_KEY("root.billing_activate_workspace.failed"));
    co_return ok;
}

// Turns off isActive, the billing state, which is separate from the isDelete mark set by
// blockWorkspace.
QCoro::Task<bool> WorkspaceListController::deactivateBillingWorkspace(Workspace workspace, QString reason)
{
    const QString id = workspace.id;
    auto useCases = _useCases.workspaces;
    std::function<QCoro::Task<void>()> call = [useCases, id, reason] {
        return withoutResult(useCases->deActivateWorkspace(reason, id));
    };
    std::function<void()> onSuccess = [this, id] {
        changeDetail(id, [](WorkspaceDetail& d) {
            d.workspace.isActive = false;
            d.workspace.updatedAt = QDateTime::currentDateTime();
        });
    };
    const bool ok = co_await rowOperation(workspace, std::move(call), std::move(onSuccess),
                                          TR_KEY("workspace_billing_blocked"),
                                          ERR_KEY("root.billing_block_workspace.failed"));
    co_return ok;
}

// Changes the balance in three steps: the top-up or deduction, a fresh read of the balance, and
// the update of the row. The answer is the new balance as text. std::nullopt means a busy row, a
// failed change or a controller gone before the balance was read, so it does not prove that the
// balance stayed as it was.
QCoro::Task<std::optional<QString>> WorkspaceListController::moveBalance(Workspace workspace, QString amount,
                                                                        bool deduct)
{
    const QString id = workspace.id;
    if (isWorkspaceBusy(id)) {
        co_return std::nullopt;
    }
    QPointer<WorkspaceListController> self(this);
    // Said to its user whatever became of the list.
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    auto billing = _useCases.billing;
    beginWorkspaceBusy(id);
    try {
        if (deduct) {
            co_await billing->topDown(amount, id);
        } else {
            co_await billing->topUp(amount, id);
        }
    } catch (...) {
        showFailure(said, deduct ? ERR_KEY("root.deduct_workspace_balance.failed")
                                 : ERR_KEY("root.set_workspace_balance.failed"));
        if (self) {
            endWorkspaceBusy(id);
        }
        co_return std::nullopt;
    }
    {
        const AppMessageScopeGuard within(said);
        showInfo(deduct ? TR_KEY("workspace_top_down_success") : TR_KEY("workspace_top_up_success"));
    }
    if (!self) {
        co_return std::nullopt;
    }
    std::optional<QString> balance;
    try {
        const WorkspaceBalance read = co_await billing->getBalance(id);
        balance = read.amount;
    } catch (...) {
        // The change is made but the balance is unknown: the former balance
        // plus the change stands in, and the list is read again.
    }
    if (!self) {
        co_return balance;
    }
    if (!balance) {
        std::optional<QString> former;
        if (const auto d = findDetail(id); d && d->balance) {
            former = d->balance->amount;
        }
        // Worked out in whole billionths to avoid rounding. Former "10.50" less "0,75" is
        // 10500000000 - 750000000 = 9750000000, shown as "9.75". A missing former balance counts
        // as 0, so adding "5" gives "5".
        const auto base = billionths(former.value_or(QStringLiteral("0")));
        const auto change = billionths(amount);
        if (base && change) {
            balance = decimalText(deduct ? *base - *change : *base + *change);
        } else {
            // A text that cannot be read as a number leaves the former balance in place, or an
            // empty text if there was none, until the reload asked for below.
            balance = former.value_or(QString());
        }
        requestReload();
    }
    const QString shown = *balance;
    changeDetail(id, [&shown](WorkspaceDetail& d) { d.balance = WorkspaceBalance{shown}; });
    refreshAll();
    // The mark is lifted after the row holds the new balance; a second change let in earlier could
    // start from the old amount.
    endWorkspaceBusy(id);
    co_return balance;
}

// Adds the amount to the balance; it does not make the balance equal to it. With 10 on the account
// and an amount of 3 the result is 13.
QCoro::Task<std::optional<QString>> WorkspaceListController::setWorkspaceBalance(Workspace workspace, QString amount)
{
    auto result = co_await moveBalance(std::move(workspace), std::move(amount), false);
    co_return result;
}

QCoro::Task<std::optional<QString>> WorkspaceListController::deductWorkspaceBalance(Workspace workspace,
                                                                                   QString amount)
{
    auto result = co_await moveBalance(std::move(workspace), std::move(amount), true);
    co_return result;
}

// Two requests with different weight: a failed subscription ends the method with false, a failed
// reading of the plan's details does not, as the plan has been assigned by then.
QCoro::Task<bool> WorkspaceListController::setWorkspacePlan(Workspace workspace, QString planId)
{
    const QString id = workspace.id;
    if (isWorkspaceBusy(id)) {
        co_return false;
    }
    QPointer<WorkspaceListController> self(this);
    // Said to its user whatever became of the list.
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    auto billing = _useCases.billing;
    beginWorkspaceBusy(id);
    try {
        co_await billing->subscribeForWorkspace(planId, id);
    } catch (...) {
        showFailure(said, ERR_KEY("root.set_workspace_plan.failed"));
        if (self) {
            endWorkspaceBusy(id);
        }
        co_return false;
    }
    std::optional<BillingPlan> plan;
    try {
        plan = co_await billing->getPlan(planId);
    } catch (...) {
        // The row keeps its former plan until the next reload.
    }
    {
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("workspace_plan_assigned"));
    }
    if (!self) {
        co_return true;
    }
    if (plan) {
        const BillingPlan read = *plan;
        changeDetail(id, [&read](WorkspaceDetail& d) { d.plan = read; });
    }
    rowsWereChanged();
    refreshAll();
    endWorkspaceBusy(id);
    co_return true;
}

QCoro::Task<bool> WorkspaceListController::editWorkspace(QString description, QString name, Workspace workspace)
{
    if (!checkRowRights(workspace, ListRights::Action::edit)) {
        co_return false;
    }
    const QString trimmedName = name.trimmed();
    const QString trimmedDescription = description.trimmed();
    if (trimmedName.isEmpty()) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("workspace_name_required"));
        co_return false;
    }
    const QString id = workspace.id;
    auto useCases = _useCases.workspaces;
    std::function<QCoro::Task<void>()> call = [useCases, id, trimmedName, trimmedDescription] {
        // Description, name, id: three QString arguments, where a wrong order would compile.
        return withoutResult(useCases->updateWorkspace(trimmedDescription, trimmedName, id));
    };
    std::function<void()> onSuccess = [this, id, trimmedName, trimmedDescription] {
        const QDateTime now = QDateTime::currentDateTime();
        changeDetail(id, [&](WorkspaceDetail& d) {
            d.workspace.name = trimmedName;
            d.workspace.description = trimmedDescription;
            d.workspace.updatedAt = now;
        });
    };
    const bool ok = co_await rowOperation(workspace, std::move(call), std::move(onSuccess),
                                          TR_KEY("workspace_updated"), ERR_KEY("root.update_workspace.failed"));
    co_return ok;
}

QCoro::Task<bool> WorkspaceListController::transferOwnershipForWorkspace(QString email, QString workspaceId)
{
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    try {
        co_await _useCases.workspaces->transferOwnership(email, workspaceId);
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("workspace_transfer_owner_success"));
        co_return true;
    } catch (...) {
        showFailure(said, ERR_KEY("root.transfer_ownership.failed"));
    }
    co_return false;
}

// Shows no message on success, just on failure, so the caller has the returned true to confirm the
// switch.
QCoro::Task<bool> WorkspaceListController::setAutoRenew(bool on, QString workspaceId)
{
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    try {
        if (on) {
            co_await _useCases.billing->enableAutoRenew(workspaceId);
        } else {
            co_await _useCases.billing->disableAutoRenew(workspaceId);
        }
        co_return true;
    } catch (...) {
        showFailure(said, ERR_KEY("billing.auto_renew.failed"));
    }
    co_return false;
}

QCoro::Task<std::optional<WorkspacePlans>> WorkspaceListController::fetchAllPlans(std::optional<QString> workspaceId)
{
    WorkspacePlans out;
    // A dialog's list, as the members.
    const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
    try {
        const PaginatedBillingPlans page =
            co_await _useCases.billing->listPlans(plansLimit, std::nullopt, std::nullopt, workspaceId);
        out.items = page.items;
        // Either sign of a cut list is enough: a total above the number received, such as 120
        // against 100, or more than one page.
        out.hasMore = page.total > page.items.size() || page.totalPages > 1;
        co_return out;
    } catch (...) {
        // Said; the dialogs that show the plans say that they could not be
        // read, with a retry, rather than showing none.
        showFailure(seen, ERR_KEY("root.list_plans.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<WorkspaceListController::CutList<BalanceTransaction>>>
WorkspaceListController::fetchWorkspaceTransactions(QString workspaceId)
{
    CutList<BalanceTransaction> out;
    const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
    try {
        const PaginatedTransactions page = co_await _useCases.billing->listTransactions(workspaceId);
        out.items = page.items;
        out.hasMore = page.total > page.items.size();
        co_return out;
    } catch (...) {
        showFailure(seen, ERR_KEY("root.list_transactions.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<BillingSubscription>>>
WorkspaceListController::fetchWorkspaceSubscriptions(QString workspaceId)
{
    const AppMessageScope seen = messageScope(AppMessageScope::Kind::view);
    try {
        const SubscriptionsList list = co_await _useCases.billing->listSubscriptions(workspaceId);
        QList<BillingSubscription> items = list.items;
        co_return items;
    } catch (...) {
        showFailure(seen, ERR_KEY("root.list_subscriptions.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<YooKassaPaymentSession>>
WorkspaceListController::createYooKassaPayment(Workspace workspace, QString amount, std::optional<QString> payerName,
                                               std::optional<QString> payerInn, QString payerType)
{
    const QString id = workspace.id;
    if (isWorkspaceBusy(id)) {
        co_return std::nullopt;
    }
    QPointer<WorkspaceListController> self(this);
    const AppMessageScope said = messageScope(AppMessageScope::Kind::outcome);
    auto billing = _useCases.billing;
    // Turns an empty text into std::nullopt, so that a field left blank is sent as not given.
    auto given = [](const std::optional<QString>& text) {
        return text && !text->isEmpty() ? text : std::nullopt;
    };
    beginWorkspaceBusy(id);
    // Stays empty when the request fails, and is returned even if the controller has gone, as the
    // payment has been opened by then.
    std::optional<YooKassaPaymentSession> session;
    try {
        const std::optional<QString> name = given(payerName);
        const std::optional<QString> inn = given(payerInn);
        session = co_await billing->createYooKassaPayment(amount, name, inn, payerType, id);
    } catch (...) {
        showFailure(said, ERR_KEY("workspace.yookassa.create_failed"));
    }
    if (self) {
        endWorkspaceBusy(id);
    }
    co_return session;
}

// Unlike the payment's creation this neither marks the row busy nor reports a failure, which comes
// back as a plain std::nullopt; the caller decides what to show.
QCoro::Task<std::optional<YooKassaCheckResult>> WorkspaceListController::checkYooKassaPayment(Workspace workspace,
                                                                                            QString paymentId)
{
    QPointer<WorkspaceListController> self(this);
    const QString id = workspace.id;
    std::optional<YooKassaCheckResult> result;
    try {
        result = co_await _useCases.billing->checkYooKassaPayment(paymentId, id);
    } catch (...) {
        co_return std::nullopt;
    }
    // result holds a value here, since a failure has returned above. The row changes when the
    // answer reports an updated balance and also carries it.
    if (self && result->balanceUpdated && result->balance) {
        const WorkspaceBalance balance = *result->balance;
        changeDetail(id, [&balance](WorkspaceDetail& d) { d.balance = balance; });
        refreshAll();
    }
    co_return result;
}

QCoro::Task<std::optional<QString>> WorkspaceListController::lookupOrgShortNameByInn(QString inn)
{
    const QString i = inn.trimmed();
    if (i.isEmpty()) {
        co_return std::nullopt;
    }
    // Prefers the short name and falls back to the full one; a name of blanks counts as missing. A
    // blank short name with the full name "Alpha" gives "Alpha".
    auto pick = [](const std::optional<QString>& shortName, const QString& fullName) -> std::optional<QString> {
        const QString s = shortName.value_or(QString()).trimmed();
        if (!s.isEmpty()) {
            return s;
        }
        const QString f = fullName.trimmed();
        if (!f.isEmpty()) {
            return f;
        }
        return std::nullopt;
    };
    // Copied so that the second lookup does not read _useCases from a controller destroyed during
    // the first.
    auto orgs = _useCases.orgs;
    auto wsOrgs = _useCases.wsOrgs;
    try {
        const Org org = co_await orgs->getOrg(i);
        // An organisation found here ends the search even if it has no name at all. The second
        // source is asked just when getOrg throws.
        co_return pick(org.shortName, org.fullName);
    } catch (...) {
    }
    try {
        const WsOrg org = co_await wsOrgs->getWsOrg(i);
        co_return pick(org.shortName, org.fullName);
    } catch (...) {
    }
    co_return std::nullopt;
}

#include "moc_workspace_list_controller.cpp"
