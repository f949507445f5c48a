/*
 * Declares the gRPC face of the test service's workspaces, built on the generated callback API.
 * Each RPC is an override that receives the call context, a request to read and a response to
 * fill, and hands back a reactor through which gRPC learns that the call has finished. The calls
 * fall into groups that work on the same records: opening and ending sessions, members and their
 * role bits, the state of the workspace itself, listings, invitations and the journal.
 */
#pragma once

#include "hosted_service.h"

#include "workspaces.grpc.pb.h"

namespace testservice {

// WorkspaceService: workspaces with owners, members, roles, invitations and an activity
// journal, and the workspace sessions that Connect opens (see workspace_state.h).
class WorkspaceService final : public HostedService<morlan::WorkspaceService::CallbackService> {
public:
    // Takes the host by reference and passes no ownership. `explicit` keeps a ServiceHost from
    // turning into a service by implicit conversion.
    explicit WorkspaceService(ServiceHost& host);

    // The three calls that open a session, this one, Connect and ConnectByInvite, share
    // TokenPairResponse. The session is recorded in WorkspaceState under its access token.
    grpc::ServerUnaryReactor* CreateAndConnect(grpc::CallbackServerContext* ctx, const morlan::CreateWorkspaceRequest* request,
        morlan::TokenPairResponse* response) override;
    grpc::ServerUnaryReactor* Connect(grpc::CallbackServerContext* ctx, const morlan::ConnectWorkspaceRequest* request,
        morlan::TokenPairResponse* response) override;
    grpc::ServerUnaryReactor* ConnectByInvite(grpc::CallbackServerContext* ctx, const morlan::ConnectByInviteRequest* request,
        morlan::TokenPairResponse* response) override;
    // Marks a session as ended, after which WorkspaceState::openSessions no longer counts it.
    grpc::ServerUnaryReactor* Disconnect(grpc::CallbackServerContext* ctx, const morlan::DisconnectRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* AddMemberByEmail(grpc::CallbackServerContext* ctx, const morlan::AddMemberByEmailRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ListMembers(grpc::CallbackServerContext* ctx, const morlan::ListMembersRequest* request,
        morlan::ListMembersResponse* response) override;
    // Roles are bits of one 64-bit mask: the owner bit is 8, the assistant 4, the manager 2 and a
    // plain member 1, so kWsManageBits is 8 + 4 + 2 = 14.
    grpc::ServerUnaryReactor* UpdateMemberACL(grpc::CallbackServerContext* ctx, const morlan::UpdateMemberACLRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* TransferOwnership(grpc::CallbackServerContext* ctx, const morlan::TransferOwnershipRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* RemoveMember(grpc::CallbackServerContext* ctx, const morlan::RemoveMemberRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* Update(grpc::CallbackServerContext* ctx, const morlan::UpdateWorkspaceRequest* request,
        morlan::MessageResponse* response) override;
    // A record keeps isactive and isdelete as two separate flags. A workspace made by
    // WorkspaceState::create starts active and not deleted.
    grpc::ServerUnaryReactor* Activate(grpc::CallbackServerContext* ctx, const morlan::ActivateWorkspaceRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeActivate(grpc::CallbackServerContext* ctx, const morlan::DeActivateWorkspaceRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* SetDelete(grpc::CallbackServerContext* ctx, const morlan::SetDeleteWorkspaceRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UnDelete(grpc::CallbackServerContext* ctx, const morlan::UnDeleteWorkspaceRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* Delete(grpc::CallbackServerContext* ctx, const morlan::DeleteWorkspaceRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ListAllIDs(grpc::CallbackServerContext* ctx, const morlan::ListAllIDsRequest* request,
        morlan::UUIDArrayResponse* response) override;
    grpc::ServerUnaryReactor* ListPaginated(grpc::CallbackServerContext* ctx, const morlan::ListWorkspacesRequest* request,
        morlan::ListWorkspacesDetailResponse* response) override;
    // Shares its request and response types with ListPaginated, so a change to either message
    // touches both listings.
    grpc::ServerUnaryReactor* ListPaginatedRoot(grpc::CallbackServerContext* ctx, const morlan::ListWorkspacesRequest* request,
        morlan::ListWorkspacesDetailResponse* response) override;
    grpc::ServerUnaryReactor* CreateInvite(grpc::CallbackServerContext* ctx, const morlan::CreateInviteRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ListInvites(grpc::CallbackServerContext* ctx, const morlan::ListInvitesRequest* request,
        morlan::ListInvitesResponse* response) override;
    grpc::ServerUnaryReactor* DeactivateInvite(grpc::CallbackServerContext* ctx, const morlan::DeactivateInviteRequest* request,
        morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ListActivityJournal(grpc::CallbackServerContext* ctx, const morlan::ListActivityJournalRequest* request,
        morlan::ListActivityJournalResponse* response) override;
};

} // namespace testservice
