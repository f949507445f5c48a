/*
 * Routes workspace management, membership, invites and the connect family to ApiClient. The
 * methods differ in which token applies, yet none of them chooses it: each passes its name and
 * member pointer to call() and ignores the token it was given. A change of token rule therefore
 * can't be made by altering the argument at a call site. The connecting methods return a token
 * pair as their task result and do nothing further with it here.
 */
#include "data/client/refreshing_api_client.h"

// WorkspaceService: the global token, except `disconnect` (the workspace
// token while a pair is held) and `addMemberByEmail` (the workspace token
// only).

QCoro::Task<ListWorkspacesDetailResponseDto>
RefreshingApiClient::listWorkspacesPaginated(QString, int limit, int page, std::optional<QString> search,
                                             std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    return call(QStringLiteral("listWorkspacesPaginated"), &ApiClient::listWorkspacesPaginated, limit, page, search,
                sortBy, sortOrder);
}

// Shares its full parameter list and result type with listWorkspacesPaginated. The name string and
// the member pointer are all that sets them apart, so both must be changed together.
QCoro::Task<ListWorkspacesDetailResponseDto>
RefreshingApiClient::listWorkspacesPaginatedRoot(QString, int limit, int page, std::optional<QString> search,
                                                 std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    return call(QStringLiteral("listWorkspacesPaginatedRoot"), &ApiClient::listWorkspacesPaginatedRoot, limit, page,
                search, sortBy, sortOrder);
}

QCoro::Task<QStringList> RefreshingApiClient::listAllWorkspaceIDs(QString) {
    return call(QStringLiteral("listAllWorkspaceIDs"), &ApiClient::listAllWorkspaceIDs);
}

// description stands before name, and the id comes last. With three strings in a row, a caller
// that puts the name first would silently swap the two texts.
QCoro::Task<QString> RefreshingApiClient::updateWorkspace(QString, QString description, QString name,
                                                          QString workspaceId) {
    return call(QStringLiteral("updateWorkspace"), &ApiClient::updateWorkspace, description, name, workspaceId);
}

// The reason precedes the id, as in deActivateWorkspace and unDeleteWorkspace. It is a plain
// string, so an empty reason is forwarded and not refused here.
QCoro::Task<QString> RefreshingApiClient::activateWorkspace(QString, QString reason, QString workspaceId) {
    return call(QStringLiteral("activateWorkspace"), &ApiClient::activateWorkspace, reason, workspaceId);
}

QCoro::Task<QString> RefreshingApiClient::deActivateWorkspace(QString, QString reason, QString workspaceId) {
    return call(QStringLiteral("deActivateWorkspace"), &ApiClient::deActivateWorkspace, reason, workspaceId);
}

// Takes no reason, although its counterpart unDeleteWorkspace does. It is also a separate
// operation from deleteWorkspace, which has the same signature; binding the wrong member pointer
// would compile.
QCoro::Task<QString> RefreshingApiClient::setDeleteWorkspace(QString, QString workspaceId) {
    return call(QStringLiteral("setDeleteWorkspace"), &ApiClient::setDeleteWorkspace, workspaceId);
}

QCoro::Task<QString> RefreshingApiClient::unDeleteWorkspace(QString, QString reason, QString workspaceId) {
    return call(QStringLiteral("unDeleteWorkspace"), &ApiClient::unDeleteWorkspace, reason, workspaceId);
}

QCoro::Task<QString> RefreshingApiClient::deleteWorkspace(QString, QString workspaceId) {
    return call(QStringLiteral("deleteWorkspace"), &ApiClient::deleteWorkspace, workspaceId);
}

// The new owner is given by email, not by user id. Both parameters are strings, so an id passed by
// mistake is not caught here.
QCoro::Task<QString> RefreshingApiClient::transferOwnership(QString, QString newOwnerEmail, QString workspaceId) {
    return call(QStringLiteral("transferOwnership"), &ApiClient::transferOwnership, newOwnerEmail, workspaceId);
}

// page is optional while limit is required, so a caller can leave the page out altogether. An
// unset page is forwarded as unset and does not become 0 or 1 here. The workspace id sits at the
// very end, after the optionals.
QCoro::Task<ListMembersResponseDto> RefreshingApiClient::listMembers(QString, int limit, std::optional<int> page,
                                                                     std::optional<QString> search,
                                                                     std::optional<QString> sortBy,
                                                                     std::optional<QString> sortOrder,
                                                                     QString workspaceId) {
    return call(QStringLiteral("listMembers"), &ApiClient::listMembers, limit, page, search, sortBy, sortOrder,
                workspaceId);
}

// acl comes first here but second in updateMemberACL, where it stands between the member id and
// the workspace id. The bits are passed on without a range check.
QCoro::Task<QString> RefreshingApiClient::addMemberByEmail(QString, qint64 acl, QString email, QString workspaceId) {
    return call(QStringLiteral("addMemberByEmail"), &ApiClient::addMemberByEmail, acl, email, workspaceId);
}

QCoro::Task<QString> RefreshingApiClient::updateMemberACL(QString, QString memberId, qint64 newAcl,
                                                          QString workspaceId) {
    return call(QStringLiteral("updateMemberACL"), &ApiClient::updateMemberACL, memberId, newAcl, workspaceId);
}

QCoro::Task<QString> RefreshingApiClient::removeMember(QString, QString memberId, QString workspaceId) {
    return call(QStringLiteral("removeMember"), &ApiClient::removeMember, memberId, workspaceId);
}

// An unset expiresAt or maxUses stays distinguishable from a set one: a maxUses of 0 arrives as an
// optional holding 0, not as an empty optional. Defaults, if wanted, can't be assumed from this
// layer.
QCoro::Task<QString> RefreshingApiClient::createInvite(QString, qint64 acl, std::optional<QString> expiresAt,
                                                       std::optional<int> maxUses, QString workspaceId) {
    return call(QStringLiteral("createInvite"), &ApiClient::createInvite, acl, expiresAt, maxUses, workspaceId);
}

QCoro::Task<ListInvitesResponseDto> RefreshingApiClient::listInvites(QString, int limit, std::optional<int> page,
                                                                     std::optional<QString> search,
                                                                     std::optional<QString> sortBy,
                                                                     std::optional<QString> sortOrder,
                                                                     QString workspaceId) {
    return call(QStringLiteral("listInvites"), &ApiClient::listInvites, limit, page, search, sortBy, sortOrder,
                workspaceId);
}

QCoro::Task<QString> RefreshingApiClient::deactivateInvite(QString, QString inviteId, QString workspaceId) {
    return call(QStringLiteral("deactivateInvite"), &ApiClient::deactivateInvite, inviteId, workspaceId);
}

// Accepts paging but no search or sort arguments, unlike listMembers and listInvites.
QCoro::Task<ListActivityJournalResponseDto> RefreshingApiClient::listActivityJournal(QString, int limit,
                                                                                     std::optional<int> page,
                                                                                     QString workspaceId) {
    return call(QStringLiteral("listActivityJournal"), &ApiClient::listActivityJournal, limit, page, workspaceId);
}

// Unrelated to the signal and slot connect of QObject: the result is a task that yields a
// TokenPairModel. The caller has to await it to see the pair or a failure.
QCoro::Task<TokenPairModel> RefreshingApiClient::connect(QString, QString workspaceId) {
    return call(QStringLiteral("connect"), &ApiClient::connect, workspaceId);
}

// The invite token is an ordinary argument and is forwarded, in contrast to the first QString,
// which is dropped. Passing the invite token in first place would lose it.
QCoro::Task<TokenPairModel> RefreshingApiClient::connectByInvite(QString, QString inviteToken) {
    return call(QStringLiteral("connectByInvite"), &ApiClient::connectByInvite, inviteToken);
}

// Creation and connection go down as one operation, so the caller gets a token pair without
// calling connect with a new id.
QCoro::Task<TokenPairModel> RefreshingApiClient::createAndConnect(QString, QString description, QString name) {
    return call(QStringLiteral("createAndConnect"), &ApiClient::createAndConnect, description, name);
}

// There is no workspace id to pass, so the caller can't pick which workspace to leave.
QCoro::Task<QString> RefreshingApiClient::disconnect(QString) {
    return call(QStringLiteral("disconnect"), &ApiClient::disconnect);
}
