/*
 * Forwards workspace, member, invitation, journal and connection calls to one shared repository.
 * Each method is a coroutine that awaits the repository's task, so a result or an exception from
 * it reaches whoever awaits the method. What this layer adds is fixed limits for some lists and
 * empty values for the optional arguments its callers cannot set. It holds no session: the token
 * pairs obtained by connecting go straight to the caller.
 */
#include "domain/workspaces/workspace_use_cases.h"

namespace {

// Shared by both paginated workspace lists, so changing it alters the two together; the page size
// stated in the header has to follow.
constexpr int kWorkspacesPageSize = 20;
// An upper bound for a single request, as no page is passed along with it: with 130 invitations,
// one call asks for 100 and offers no way to ask for the other 30.
constexpr int kInvitesLimit = 100;
constexpr int kJournalLimit = 100;

} // namespace

WorkspaceUseCases::WorkspaceUseCases(std::shared_ptr<WorkspaceRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedWorkspaceDetails> WorkspaceUseCases::listWorkspacesPaginated(int page,
                                                                                  std::optional<QString> search)
{
    // The trailing empty optionals are not reachable by callers; only the page and the search vary
    // between calls.
    co_return co_await _repository->listWorkspacesPaginated(kWorkspacesPageSize, page, search, std::nullopt,
                                                            std::nullopt);
}

QCoro::Task<PaginatedWorkspaceDetails> WorkspaceUseCases::listWorkspacesPaginatedRoot(int page,
                                                                                      std::optional<QString> search)
{
    co_return co_await _repository->listWorkspacesPaginatedRoot(kWorkspacesPageSize, page, search, std::nullopt,
                                                                std::nullopt);
}

QCoro::Task<QStringList> WorkspaceUseCases::listAllWorkspaceIDs()
{
    co_return co_await _repository->listAllWorkspaceIDs();
}

// Three strings in a row, with the description before the name: swapped arguments still compile,
// so check the order at each call.
QCoro::Task<QString> WorkspaceUseCases::updateWorkspace(QString description, QString name, QString workspaceId)
{
    co_return co_await _repository->updateWorkspace(description, name, workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::activateWorkspace(QString reason, QString workspaceId)
{
    co_return co_await _repository->activateWorkspace(reason, workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::deActivateWorkspace(QString reason, QString workspaceId)
{
    co_return co_await _repository->deActivateWorkspace(reason, workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::setDeleteWorkspace(QString workspaceId)
{
    // Takes no reason, unlike unDeleteWorkspace, and is a separate repository call from
    // deleteWorkspace.
    co_return co_await _repository->setDeleteWorkspace(workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::unDeleteWorkspace(QString reason, QString workspaceId)
{
    co_return co_await _repository->unDeleteWorkspace(reason, workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::deleteWorkspace(QString workspaceId)
{
    co_return co_await _repository->deleteWorkspace(workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::transferOwnership(QString newOwnerEmail, QString workspaceId)
{
    co_return co_await _repository->transferOwnership(newOwnerEmail, workspaceId);
}

QCoro::Task<PaginatedMembers> WorkspaceUseCases::listMembers(int limit, QString workspaceId, std::optional<int> page,
                                                             std::optional<QString> search)
{
    // The order changes here: the workspace id comes second in this method but last in the
    // repository call. The limit is the caller's, not one of the constants above.
    co_return co_await _repository->listMembers(limit, page, search, std::nullopt, std::nullopt, workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::addMemberByEmail(qint64 acl, QString email, QString workspaceId)
{
    co_return co_await _repository->addMemberByEmail(acl, email, workspaceId);
}

// The ACL sits between two string ids, so the member id and the workspace id can be swapped
// without a compile error.
QCoro::Task<QString> WorkspaceUseCases::updateMemberACL(QString memberId, qint64 newAcl, QString workspaceId)
{
    co_return co_await _repository->updateMemberACL(memberId, newAcl, workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::removeMember(QString memberId, QString workspaceId)
{
    co_return co_await _repository->removeMember(memberId, workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::createInvite(qint64 acl, std::optional<QString> expiresAt,
                                                     std::optional<int> maxUses, QString workspaceId)
{
    // An empty expiresAt or maxUses is handed on as empty; no default is filled in here.
    co_return co_await _repository->createInvite(acl, expiresAt, maxUses, workspaceId);
}

QCoro::Task<PaginatedInvites> WorkspaceUseCases::listInvites(std::optional<QString> search, QString workspaceId)
{
    // The empty second argument stands where listMembers passes its page, so the search is the
    // only way to narrow the result.
    co_return co_await _repository->listInvites(kInvitesLimit, std::nullopt, search, std::nullopt, std::nullopt,
                                                workspaceId);
}

QCoro::Task<QString> WorkspaceUseCases::deactivateInvite(QString inviteId, QString workspaceId)
{
    co_return co_await _repository->deactivateInvite(inviteId, workspaceId);
}

QCoro::Task<QList<WorkspaceAuditEvent>> WorkspaceUseCases::listActivityJournal(QString workspaceId)
{
    co_return co_await _repository->listActivityJournal(kJournalLimit, std::nullopt, workspaceId);
}

QCoro::Task<TokenPair> WorkspaceUseCases::connect(QString workspaceId)
{
    // The pair is only returned, not stored, so the caller has to keep it.
    co_return co_await _repository->connect(workspaceId);
}

QCoro::Task<TokenPair> WorkspaceUseCases::connectByInvite(QString inviteToken)
{
    co_return co_await _repository->connectByInvite(inviteToken);
}

QCoro::Task<TokenPair> WorkspaceUseCases::createAndConnect(QString description, QString name)
{
    co_return co_await _repository->createAndConnect(description, name);
}

QCoro::Task<QString> WorkspaceUseCases::disconnect()
{
    co_return co_await _repository->disconnect();
}

QCoro::Task<void> WorkspaceUseCases::createWithoutConnect(QString description, QString name)
{
    // Awaited without returning a value: the caller learns of success by the task completing and
    // of failure by the exception that co_await rethrows.
    co_await _repository->createWithoutConnect(description, name);
}
