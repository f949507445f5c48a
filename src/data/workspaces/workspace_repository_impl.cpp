/*
 * Runs workspace calls through the authorized client with the global token and maps the replies to
 * domain entities. The connect calls go further: they note the sign-in scope, await a new token
 * pair and hand both to _keep, which stores the pair in the shared workspace token manager and
 * ends the session it replaces. Sessions are ended through the base client in
 * _revokePreviousWsSession, which swallows failures of that call. Disconnecting clears the stored
 * pair whether or not the service call succeeds.
 */
#include "data/workspaces/workspace_repository_impl.h"

#include "core/errors/call_scope_ended_exception.h"
#include "data/account/repository_tokens.h"
#include "data/account/token_pair_mappers.h"
#include "data/client/api_client.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/ws_token_manager.h"
#include "data/workspaces/workspace_mappers.h"

#include <QLoggingCategory>

// The category lets the debug messages about failed session endings be switched on or off on their
// own through Qt's logging rules.
Q_LOGGING_CATEGORY(lcWorkspaceRepository, "morlan.data.workspaces")

namespace {

template <typename Entity, typename Model>
QList<Entity> mapWorkspaceList(const QList<Model> &models) {
    QList<Entity> out;
    out.reserve(models.size());
    for (const Model &m : models)
        out.append(toDomain(m));
    return out;
}

// The limit of the reply is dropped here: the domain page carries the rows, the total, the page
// and the page count.
PaginatedWorkspaceDetails toPage(const ListWorkspacesDetailResponseDto &dto) {
    return PaginatedWorkspaceDetails{mapWorkspaceList<WorkspaceDetail>(dto.workspaces), dto.total, dto.page,
                                     dto.totalPages};
}

} // namespace

// The token managers and clients are shared with other owners and are used without a null check,
// so they must be set. The scope reader must hold a callable, as the connect calls invoke it at
// once.
WorkspaceRepositoryImpl::WorkspaceRepositoryImpl(std::shared_ptr<ApiClient> authorizedClient,
                                                 std::shared_ptr<ApiClient> baseClient,
                                                 std::shared_ptr<AuthTokenManager> tokens,
                                                 std::shared_ptr<WsTokenManager> wsTokens,
                                                 CallScopeReader readScope)
    : _client(std::move(authorizedClient))
    , _baseClient(std::move(baseClient))
    , _tokens(std::move(tokens))
    , _wsTokens(std::move(wsTokens))
    , _readScope(std::move(readScope))
{
}

// Asked anew for each call instead of being stored here, so a call uses the token the helper gives
// at that moment.
QString WorkspaceRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

// Parameters are taken by value throughout these coroutines: a reference could dangle once the
// coroutine suspends and the caller's own arguments are gone.
QCoro::Task<PaginatedWorkspaceDetails>
WorkspaceRepositoryImpl::listWorkspacesPaginated(int limit, int page, std::optional<QString> search,
                                                 std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    co_return toPage(co_await _client->listWorkspacesPaginated(_token(), limit, page, search, sortBy, sortOrder));
}

QCoro::Task<PaginatedWorkspaceDetails>
WorkspaceRepositoryImpl::listWorkspacesPaginatedRoot(int limit, int page, std::optional<QString> search,
                                                     std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    co_return toPage(
        co_await _client->listWorkspacesPaginatedRoot(_token(), limit, page, search, sortBy, sortOrder));
}

QCoro::Task<QStringList> WorkspaceRepositoryImpl::listAllWorkspaceIDs() {
    co_return co_await _client->listAllWorkspaceIDs(_token());
}

QCoro::Task<QString> WorkspaceRepositoryImpl::updateWorkspace(QString description, QString name,
                                                              QString workspaceId) {
    // Several texts in a row have the same type, so the compiler will not notice a swap; the order
    // is description, name, workspace id.
    co_return co_await _client->updateWorkspace(_token(), description, name, workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::activateWorkspace(QString reason, QString workspaceId) {
    co_return co_await _client->activateWorkspace(_token(), reason, workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::deActivateWorkspace(QString reason, QString workspaceId) {
    co_return co_await _client->deActivateWorkspace(_token(), reason, workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::setDeleteWorkspace(QString workspaceId) {
    co_return co_await _client->setDeleteWorkspace(_token(), workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::unDeleteWorkspace(QString reason, QString workspaceId) {
    co_return co_await _client->unDeleteWorkspace(_token(), reason, workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::deleteWorkspace(QString workspaceId) {
    co_return co_await _client->deleteWorkspace(_token(), workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::transferOwnership(QString newOwnerEmail, QString workspaceId) {
    co_return co_await _client->transferOwnership(_token(), newOwnerEmail, workspaceId);
}

// Here the page may be none, unlike in the workspace lists, and is handed to the client as it is.
// The page number in the result is the one from the reply, not the one asked for.
QCoro::Task<PaginatedMembers> WorkspaceRepositoryImpl::listMembers(int limit, std::optional<int> page,
                                                                   std::optional<QString> search,
                                                                   std::optional<QString> sortBy,
                                                                   std::optional<QString> sortOrder,
                                                                   QString workspaceId) {
    const ListMembersResponseDto dto =
        co_await _client->listMembers(_token(), limit, page, search, sortBy, sortOrder, workspaceId);
    co_return PaginatedMembers{mapWorkspaceList<WorkspaceMember>(dto.members), dto.total, dto.page, dto.totalPages};
}

QCoro::Task<QString> WorkspaceRepositoryImpl::addMemberByEmail(qint64 acl, QString email, QString workspaceId) {
    co_return co_await _client->addMemberByEmail(_token(), acl, email, workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::updateMemberACL(QString memberId, qint64 newAcl, QString workspaceId) {
    co_return co_await _client->updateMemberACL(_token(), memberId, newAcl, workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::removeMember(QString memberId, QString workspaceId) {
    co_return co_await _client->removeMember(_token(), memberId, workspaceId);
}

QCoro::Task<QString> WorkspaceRepositoryImpl::createInvite(qint64 acl, std::optional<QString> expiresAt,
                                                           std::optional<int> maxUses, QString workspaceId) {
    co_return co_await _client->createInvite(_token(), acl, expiresAt, maxUses, workspaceId);
}

QCoro::Task<PaginatedInvites> WorkspaceRepositoryImpl::listInvites(int limit, std::optional<int> page,
                                                                   std::optional<QString> search,
                                                                   std::optional<QString> sortBy,
                                                                   std::optional<QString> sortOrder,
                                                                   QString workspaceId) {
    const ListInvitesResponseDto dto =
        co_await _client->listInvites(_token(), limit, page, search, sortBy, sortOrder, workspaceId);
    // Only the rows are passed on; callers get no total or page count for invitations.
    co_return PaginatedInvites{mapWorkspaceList<WorkspaceInvite>(dto.invites)};
}

QCoro::Task<QString> WorkspaceRepositoryImpl::deactivateInvite(QString inviteId, QString workspaceId) {
    co_return co_await _client->deactivateInvite(_token(), inviteId, workspaceId);
}

QCoro::Task<QList<WorkspaceAuditEvent>> WorkspaceRepositoryImpl::listActivityJournal(int limit,
                                                                                     std::optional<int> page,
                                                                                     QString workspaceId) {
    const ListActivityJournalResponseDto dto = co_await _client->listActivityJournal(_token(), limit, page, workspaceId);
    // The journal comes back as a plain list, without page numbers, so a caller that pages through
    // it must keep its own position.
    co_return mapWorkspaceList<WorkspaceAuditEvent>(dto.events);
}

// --- the workspace session ----------------------------------------------

QCoro::Task<TokenPair> WorkspaceRepositoryImpl::connect(QString workspaceId) {
    // The scope is read before the first co_await, so it names the sign-in that asks. Read after
    // the answer, it would match whoever is signed in by then, and the check in _keep could never
    // fail.
    const CallScope asked = _readScope();
    const QString token = _token();
    TokenPairModel fresh = co_await _client->connect(token, workspaceId);
    co_return co_await _keep(std::move(fresh), asked);
}

QCoro::Task<TokenPair> WorkspaceRepositoryImpl::connectByInvite(QString inviteToken) {
    // As in connect, the scope is taken before the wait. The account token authorizes the call,
    // while the invite token only says what to join.
    const CallScope asked = _readScope();
    const QString token = _token();
    TokenPairModel fresh = co_await _client->connectByInvite(token, inviteToken);
    co_return co_await _keep(std::move(fresh), asked);
}

QCoro::Task<TokenPair> WorkspaceRepositoryImpl::createAndConnect(QString description, QString name) {
    // The scope is noted first here too, because creating a workspace also answers with a pair
    // that _keep has to check before storing.
    const CallScope asked = _readScope();
    const QString token = _token();
    TokenPairModel fresh = co_await _client->createAndConnect(token, description, name);
    co_return co_await _keep(std::move(fresh), asked);
}

QCoro::Task<void> WorkspaceRepositoryImpl::createWithoutConnect(QString description, QString name) {
    // No scope is read, as nothing from the answer is stored. An error from the creation itself
    // reaches the caller, while a failed log-out of the unwanted session does not.
    const QString token = _token();
    TokenPairModel fresh = co_await _client->createAndConnect(token, description, name);
    // The pair held (and its session) stays; the new workspace's session is
    // not wanted and is ended with exactly its own token.
    co_await _revokePreviousWsSession(fresh.accessToken);
}

// Common end of the three connect calls. With pair A held and B answered, B is stored, A's session
// is ended and B is returned; with nothing held, B is just stored. If the sign-in has changed, B's
// session is ended instead and A stays.
QCoro::Task<TokenPair> WorkspaceRepositoryImpl::_keep(TokenPairModel fresh, CallScope asked) {
    const TokenPair pair = toDomain(fresh);
    // This check must come before the save, with no co_await between them: a suspension there
    // would let a sign-out slip in and leave a pair stored for a sign-in that has ended.
    if (!_readScope().sameSignIn(asked)) {
        // Signed out (and perhaps someone else signed in) meanwhile: the
        // session opened for nobody is ended, and the pair held stays.
        co_await _revokePreviousWsSession(pair.accessToken);
        throw CallScopeEndedException(CallScopeEndedException::Ended::signIn);
    }
    // The pair replaced is read when the new one is stored, not when the
    // connect started: of two connects running at once, the second
    // replaces (and so ends) the session the first opened.
    const std::optional<TokenPair> replaced = _wsTokens->cached();
    // Saved before the old session is ended, so calls made during that wait already find the new
    // pair. The old pair was copied out above, since saving replaces it.
    _wsTokens->save(pair);
    // If the service answers with the same access token as the one held, ending the "old" session
    // would end the one just stored, so equal tokens are left alone.
    if (replaced && replaced->accessToken != pair.accessToken)
        co_await _revokePreviousWsSession(replaced->accessToken);
    co_return pair;
}

// Ends a workspace session on a best-effort basis. Errors thrown by the log-out call stop here, so
// the callers go on to their own result or exception.
QCoro::Task<void> WorkspaceRepositoryImpl::_revokePreviousWsSession(QString previousAccessToken) {
    // A token of blanks only, such as "  ", trims to nothing and makes no call at all.
    const QString token = previousAccessToken.trimmed();
    if (token.isEmpty())
        co_return;
    // Straight to "baseClient": the call carries exactly this token, with
    // no token choice, refresh or retry. Its failure changes nothing.
    try {
        co_await _baseClient->logoutWs(token);
    } catch (const std::exception &e) {
        // Only the error text is logged, not the token.
        qCDebug(lcWorkspaceRepository) << "ending the previous workspace session failed:" << e.what();
    } catch (...) {
        // Catches what does not derive from std::exception, so that such a throw cannot replace
        // the caller's outcome either.
        qCDebug(lcWorkspaceRepository) << "ending the previous workspace session failed";
    }
}

QCoro::Task<QString> WorkspaceRepositoryImpl::disconnect() {
    const QString token = _token();
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and dealt
    // with after the try block, where the session can be ended with an awaited call.
    std::exception_ptr failure;
    QString message;
    try {
        message = co_await _client->disconnect(token);
    } catch (...) {
        failure = std::current_exception();
    }
    // Once the user has left, no call may carry the old workspace pair,
    // whatever the service answered. When the service did not end the
    // session, it is ended the way a later connect would end it.
    const std::optional<TokenPair> left = _wsTokens->cached();
    // The pair was copied into `left` first, because its access token is still needed below if the
    // service call failed. Clearing comes before that further wait, so no call started meanwhile
    // finds the old pair.
    _wsTokens->clear();
    if (failure) {
        if (left)
            co_await _revokePreviousWsSession(left->accessToken);
        // Rethrows the very exception that was caught, with its type intact. It comes after the
        // log-out attempt, which would otherwise not run.
        std::rethrow_exception(failure);
    }
    co_return message;
}
