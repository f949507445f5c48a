/*
 * Manages workspaces, their members, invitations and activity journal through WorkspaceService,
 * and connects a session to a workspace. Most methods fill a request, await _callRpc and return
 * either a converted list or the reply's text through grpc_convert::messageOf. The three
 * connecting calls return a token pair instead, and later calls act with it only if the caller
 * passes its token on. Two local helpers do the work that goes beyond copying fields: one builds
 * the request shared by both workspace lists, the other parses an invitation's expiry.
 */
#include "data/client/grpc_api_client_impl.h"
#include "data/client/grpc_api_client_common_forms.h"

#include "workspaces.grpc.pb.h"

#include "core/errors/format_exception.h"
#include "data/dto_lists.h"

// WorkspaceService: every operation carries the token it is given. The
// connect operations return the new workspace pair and store nothing.

namespace {

// Keeps the two workspace lists in step: a new filter added here reaches both. The references are
// read only while the request is being filled, and the finished message is returned by value, so
// nothing in it depends on the caller's strings during the await.
morlan::ListWorkspacesRequest workspacesRequest(int limit, int page, const std::optional<QString> &search,
                                                const std::optional<QString> &sortBy,
                                                const std::optional<QString> &sortOrder) {
    morlan::ListWorkspacesRequest request;
    request.set_page(page);
    request.set_limit(limit);
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    return request;
}

// An invitation's expiry: an ISO-8601 date-time, local time without a zone.
QDateTime inviteExpiry(const QString &text) {
    // Surrounding whitespace is removed before parsing, so a pasted value with a trailing space is
    // accepted. A zone in the text is kept in the result, so the same clock time with and without
    // a Z can mean two different instants, depending on the machine's time zone.
    const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    // Text that cannot be parsed, an empty string included, ends here and is not taken as "no
    // expiry"; only an absent optional means that. The message quotes the untrimmed input, so "
    // soon " appears with its spaces. The caller, createInvite, is a coroutine, so the exception
    // is stored in its task and surfaces when that task is awaited.
    if (!date.isValid())
        throw FormatException("Invalid date format in expiresAt: \"" + text.toStdString() + "\"");
    return date;
}

} // namespace

// The request helper runs while the arguments of _callRpc are being prepared, before this
// coroutine can suspend on the reply. limit precedes page in both the helper and this signature,
// so the values pass straight through in the same order.
QCoro::Task<ListWorkspacesDetailResponseDto>
GrpcApiClient::listWorkspacesPaginated(QString token, int limit, int page, std::optional<QString> search,
                                       std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    const auto reply = co_await _callRpc<morlan::ListWorkspacesDetailResponse>(
        QStringLiteral("WorkspaceService.ListPaginated"), workspacesRequest(limit, page, search, sortBy, sortOrder),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, ListPaginated));
    co_return ListWorkspacesDetailResponseDto::fromProto(reply);
}

// Takes the same arguments and returns the same DTO as listWorkspacesPaginated; the difference
// lies entirely in the RPC that is called. A caller therefore picks the scope by picking the
// method, not by a flag in the request.
QCoro::Task<ListWorkspacesDetailResponseDto>
GrpcApiClient::listWorkspacesPaginatedRoot(QString token, int limit, int page, std::optional<QString> search,
                                           std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    const auto reply = co_await _callRpc<morlan::ListWorkspacesDetailResponse>(
        QStringLiteral("WorkspaceService.ListPaginatedRoot"),
        workspacesRequest(limit, page, search, sortBy, sortOrder), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(workspace, ListPaginatedRoot));
    co_return ListWorkspacesDetailResponseDto::fromProto(reply);
}

// Needs no paging or filter and returns ids alone, as strings; the details of a workspace come
// from the paginated lists.
QCoro::Task<QStringList> GrpcApiClient::listAllWorkspaceIDs(QString token) {
    const auto reply = co_await _callRpc<morlan::UUIDArrayResponse>(
        QStringLiteral("WorkspaceService.ListAllIDs"), morlan::ListAllIDsRequest(),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, ListAllIDs));
    co_return DtoLists::stringList(reply.ids());
}

// Name and description are both written into the request, so to change one, pass the present value
// of the other. description comes first in the signature, before name, and workspaceId last; all
// are QString, so a wrong order is not a compile error.
QCoro::Task<QString> GrpcApiClient::updateWorkspace(QString token, QString description, QString name,
                                                    QString workspaceId) {
    morlan::UpdateWorkspaceRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_name(name.toStdString());
    request.set_description(description.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.Update"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(workspace, Update));
    co_return grpc_convert::messageOf(reply);
}

// Activation and deactivation have the same parameters and each carries a reason, but they use
// distinct request types. Copying one body into the other without changing the type fails to
// compile only if the RPC changes and the message does not.
QCoro::Task<QString> GrpcApiClient::activateWorkspace(QString token, QString reason, QString workspaceId) {
    morlan::ActivateWorkspaceRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_reason(reason.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.Activate"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, Activate));
    co_return grpc_convert::messageOf(reply);
}

QCoro::Task<QString> GrpcApiClient::deActivateWorkspace(QString token, QString reason, QString workspaceId) {
    morlan::DeActivateWorkspaceRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_reason(reason.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.DeActivate"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, DeActivate));
    co_return grpc_convert::messageOf(reply);
}

// Carries only the workspace id, with no reason, unlike unDeleteWorkspace. deleteWorkspace has the
// same signature but calls a separate RPC, so the two are easily confused at a call site; check
// which one is meant.
QCoro::Task<QString> GrpcApiClient::setDeleteWorkspace(QString token, QString workspaceId) {
    morlan::SetDeleteWorkspaceRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.SetDelete"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, SetDelete));
    co_return grpc_convert::messageOf(reply);
}

// The reason comes before the workspace id in the signature and both are strings. An empty reason
// is passed on as it is, since nothing here requires one.
QCoro::Task<QString> GrpcApiClient::unDeleteWorkspace(QString token, QString reason, QString workspaceId) {
    morlan::UnDeleteWorkspaceRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_reason(reason.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.UnDelete"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, UnDelete));
    co_return grpc_convert::messageOf(reply);
}

// Issues the Delete RPC directly. Nothing here checks that setDeleteWorkspace was called earlier,
// so any such order is for the caller and the service to keep.
QCoro::Task<QString> GrpcApiClient::deleteWorkspace(QString token, QString workspaceId) {
    morlan::DeleteWorkspaceRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.Delete"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(workspace, Delete));
    co_return grpc_convert::messageOf(reply);
}

// The new owner is identified by email, while the member calls further down use a member id, so an
// id from listMembers does not fit here.
QCoro::Task<QString> GrpcApiClient::transferOwnership(QString token, QString newOwnerEmail, QString workspaceId) {
    morlan::TransferOwnershipRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_newowneremail(newOwnerEmail.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.TransferOwnership"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, TransferOwnership));
    co_return grpc_convert::messageOf(reply);
}

QCoro::Task<ListMembersResponseDto> GrpcApiClient::listMembers(QString token, int limit, std::optional<int> page,
                                                               std::optional<QString> search,
                                                               std::optional<QString> sortBy,
                                                               std::optional<QString> sortOrder, QString workspaceId) {
    // workspaceId is the last parameter, after four optional ones, yet it is the field that
    // selects whose members are listed.
    morlan::ListMembersRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    // An absent page means the first one, and pages count from 1. Only absence is replaced:
    // nullopt sends 1 and 3 sends 3, but an explicit 0 is sent as 0.
    request.set_page(page.value_or(1));
    request.set_limit(limit);
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    const auto reply = co_await _callRpc<morlan::ListMembersResponse>(
        QStringLiteral("WorkspaceService.ListMembers"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, ListMembers));
    co_return ListMembersResponseDto::fromProto(reply);
}

// Adds by email and returns only the reply's text, so the member id that updateMemberACL and
// removeMember need has to be looked up through listMembers.
QCoro::Task<QString> GrpcApiClient::addMemberByEmail(QString token, qint64 acl, QString email, QString workspaceId) {
    morlan::AddMemberByEmailRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_email(email.toStdString());
    request.set_acl(acl);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.AddMemberByEmail"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, AddMemberByEmail));
    co_return grpc_convert::messageOf(reply);
}

// newAcl is sent as the complete value and is not combined with the current one here. To add or
// remove a single right, the caller first works out the full number.
QCoro::Task<QString> GrpcApiClient::updateMemberACL(QString token, QString memberId, qint64 newAcl,
                                                    QString workspaceId) {
    morlan::UpdateMemberACLRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_memberid(memberId.toStdString());
    request.set_newacl(newAcl);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.UpdateMemberACL"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, UpdateMemberACL));
    co_return grpc_convert::messageOf(reply);
}

// Both ids are strings, with memberId before workspaceId, while the request is filled in the
// opposite order; follow the signature when calling.
QCoro::Task<QString> GrpcApiClient::removeMember(QString token, QString memberId, QString workspaceId) {
    morlan::RemoveMemberRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_memberid(memberId.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.RemoveMember"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, RemoveMember));
    co_return grpc_convert::messageOf(reply);
}

// The expiry and the use limit are independent and each may be left out. An absent one leaves its
// field untouched in the request instead of sending a substitute value, so the service can apply
// its own handling.
QCoro::Task<QString> GrpcApiClient::createInvite(QString token, qint64 acl, std::optional<QString> expiresAt,
                                                 std::optional<int> maxUses, QString workspaceId) {
    morlan::CreateInviteRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_acl(acl);
    // The test is for presence, not for a non-zero number: a given 0 is written to the request,
    // while nullopt skips the setter.
    if (maxUses)
        request.set_maxuses(*maxUses);
    // A malformed expiry fails here, before the call.
    if (expiresAt)
        *request.mutable_expiresat() = _dateToTimestamp(inviteExpiry(*expiresAt));
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.CreateInvite"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, CreateInvite));
    // What comes back is the reply's message text, not an invitation record; the records
    // themselves are read with listInvites.
    co_return grpc_convert::messageOf(reply);
}

// Pages and filters just as listMembers does, including the default of page 1. The two requests
// are separate message types, so a filter added to one list has to be added to the other by hand.
QCoro::Task<ListInvitesResponseDto> GrpcApiClient::listInvites(QString token, int limit, std::optional<int> page,
                                                               std::optional<QString> search,
                                                               std::optional<QString> sortBy,
                                                               std::optional<QString> sortOrder, QString workspaceId) {
    morlan::ListInvitesRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_page(page.value_or(1));
    request.set_limit(limit);
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    const auto reply = co_await _callRpc<morlan::ListInvitesResponse>(
        QStringLiteral("WorkspaceService.ListInvites"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, ListInvites));
    co_return ListInvitesResponseDto::fromProto(reply);
}

// Addresses the invitation by its id, together with its workspace. This is not the invite token
// that connectByInvite takes.
QCoro::Task<QString> GrpcApiClient::deactivateInvite(QString token, QString inviteId, QString workspaceId) {
    morlan::DeactivateInviteRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_inviteid(inviteId.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.DeactivateInvite"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, DeactivateInvite));
    co_return grpc_convert::messageOf(reply);
}

// Offers paging only: there is no search or sort to pass, so a caller that needs a filtered
// journal has to narrow the returned entries itself.
QCoro::Task<ListActivityJournalResponseDto> GrpcApiClient::listActivityJournal(QString token, int limit,
                                                                               std::optional<int> page,
                                                                               QString workspaceId) {
    morlan::ListActivityJournalRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_page(page.value_or(1));
    request.set_limit(limit);
    const auto reply = co_await _callRpc<morlan::ListActivityJournalResponse>(
        QStringLiteral("WorkspaceService.ListActivityJournal"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, ListActivityJournal));
    co_return ListActivityJournalResponseDto::fromProto(reply);
}

// Sends the current token and returns a different pair for the chosen workspace. Until the caller
// switches over to that pair, its further calls still go out with the old token.
QCoro::Task<TokenPairModel> GrpcApiClient::connect(QString token, QString workspaceId) {
    morlan::ConnectWorkspaceRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    const auto reply = co_await _callRpc<morlan::TokenPairResponse>(
        QStringLiteral("WorkspaceService.Connect"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(workspace, Connect));
    co_return TokenPairModel::fromProto(reply);
}

// The invite token is request data and does not replace authorisation: the caller's own token
// still supplies the call options. No workspace id is passed, so the invitation alone has to
// determine the workspace.
QCoro::Task<TokenPairModel> GrpcApiClient::connectByInvite(QString token, QString inviteToken) {
    morlan::ConnectByInviteRequest request;
    request.set_invitetoken(inviteToken.toStdString());
    const auto reply = co_await _callRpc<morlan::TokenPairResponse>(
        QStringLiteral("WorkspaceService.ConnectByInvite"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, ConnectByInvite));
    co_return TokenPairModel::fromProto(reply);
}

// Creating and connecting happen in one RPC, so there is no separate connect call to make
// afterwards. The reply holds only the token pair; this method does not return the new workspace's
// id as a value of its own.
QCoro::Task<TokenPairModel> GrpcApiClient::createAndConnect(QString token, QString description, QString name) {
    morlan::CreateWorkspaceRequest request;
    request.set_name(name.toStdString());
    request.set_description(description.toStdString());
    const auto reply = co_await _callRpc<morlan::TokenPairResponse>(
        QStringLiteral("WorkspaceService.CreateAndConnect"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, CreateAndConnect));
    co_return TokenPairModel::fromProto(reply);
}

// Names no workspace, so the token is the only thing that says which connection to end. In
// contrast to the connecting calls it returns a message and no new pair, which leaves the choice
// of the next token to the caller.
QCoro::Task<QString> GrpcApiClient::disconnect(QString token) {
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WorkspaceService.Disconnect"), morlan::DisconnectRequest(),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(workspace, Disconnect));
    co_return grpc_convert::messageOf(reply);
}
