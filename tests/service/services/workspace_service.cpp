/*
 * Implements the workspace calls: sessions, members, the workspace record, invitations and the
 * activity journal. A macro at the end turns each handler into a gRPC method through
 * serveWithWorkspaceCaller, which checks the sign-in, takes the state lock and passes in a
 * WorkspaceCaller, so handlers read and change the state directly. A handler typically finds the
 * workspace, tests the caller's rights and the input, and only then changes anything. Changes are
 * recorded in the workspace's journal, except for a final deletion, which removes the journal
 * along with its workspace.
 */
#include "workspace_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "workspace_caller.h"

#include <google/protobuf/util/time_util.h>

#include <algorithm>

namespace testservice {

namespace {

using google::protobuf::util::TimeUtil;

// Appends an event to the workspace's journal. The user in it is the caller who acted, not the
// member acted upon: "member_remove" names whoever did the removing.
void journal(WorkspaceRecord& w, WorkspaceCaller& c, const std::string& action, const std::string& reason = {})
{
    morlan::WorkspaceActivityEvent e;
    e.set_id(c.workspaces.nextId("00000003"));
    e.set_workspaceid(w.workspace.id());
    e.set_userid(c.userId);
    e.set_action(action);
    e.set_reason(reason);
    *e.mutable_createdat() = TimeUtil::GetCurrentTime();
    // Name and e-mail are copied into the event, so later changes to the account leave old entries
    // as they were. Without an account both stay empty.
    if (const UserAccount* a = c.accounts.find(c.userId)) {
        e.set_useremail(a->user.email());
        e.set_username(a->user.name());
    }
    w.journal.push_back(std::move(e));
}

// Called when the workspace record itself changes. Changes to single members or invitations go to
// the journal without moving this time.
void touch(WorkspaceRecord& w)
{
    *w.workspace.mutable_updatedat() = TimeUtil::GetCurrentTime();
}

// Opens a workspace session for the caller and answers its pair.
grpc::Status openSession(WorkspaceRecord& w, WorkspaceCaller& c, morlan::TokenPairResponse& out)
{
    // Tested before membership, so a stranger asking for a deactivated workspace is told it is
    // unavailable, not that rights are missing.
    if (!w.workspace.isactive() || w.workspace.isdelete())
        return wserr::unavailable();
    // Membership is required even of a global administrator, who can read and manage workspaces
    // without it but cannot open a session.
    if (!w.member(c.userId))
        return wserr::forbidden();
    out.set_accesstoken(issueAccessToken(c.state, c.userId, c.workspaces.wsAccessTtl));
    out.set_refreshtoken(issueRefreshToken(c.state, c.userId));
    // The access token is the key under which wsSession() and disconnect() find this session
    // again, so it has to be issued first.
    c.workspaces.sessionsByAccessToken[out.accesstoken()] =
        WorkspaceSessionRecord{c.userId, w.workspace.id(), out.refreshtoken(), false};
    journal(w, c, "connect");
    return grpc::Status::OK;
}

// The workspace of a request that the caller may read (or manage).
grpc::Status findWorkspace(WorkspaceCaller& c, const std::string& id, bool manage, WorkspaceRecord** out)
{
    // Existence is tested before rights: an unknown id answers "not found", a known one without
    // rights "forbidden". `out` is set only on success. The active and deleted flags are not
    // looked at, so a deactivated workspace can still be read and managed.
    WorkspaceRecord* w = c.workspaces.find(id);
    if (!w)
        return wserr::notFound();
    if (manage ? !c.mayManage(*w) : !c.mayRead(*w))
        return wserr::forbidden();
    *out = w;
    return grpc::Status::OK;
}

void fillDetail(WorkspaceRecord& w, WorkspaceCaller& c, morlan::WorkspaceDetail& d)
{
    *d.mutable_workspace() = w.workspace;
    const UserAccount* owner = c.accounts.find(w.workspace.ownerid());
    d.set_owneremail(owner ? owner->user.email() : std::string());
    d.set_memberstotal(static_cast<std::int64_t>(w.members.size()));
    // Without a current subscription neither the subscription nor the plan is set in the answer.
    if (const morlan::Subscription* s = c.billing.current(w.workspace.id())) {
        *d.mutable_subscription() = *s;
        auto plan = c.billing.plans.find(s->planid());
        if (plan != c.billing.plans.end())
            *d.mutable_plan() = plan->second;
    }
    auto balance = c.billing.balanceCents.find(w.workspace.id());
    // A missing entry leaves the balance unset, which a client can tell apart from a balance of
    // zero.
    if (balance != c.billing.balanceCents.end()) {
        morlan::WorkspaceBalanceMessage* b = d.mutable_balance();
        b->set_workspaceid(w.workspace.id());
        b->set_amount(BillingState::formatCents(balance->second));
    }
    // Comes from the member record alone: an administrator who is no member sees 0 here, although
    // reading is allowed.
    d.set_calleracl(c.aclIn(w));
}

grpc::Status listWorkspaces(const morlan::ListWorkspacesRequest& in, morlan::ListWorkspacesDetailResponse& out,
                            WorkspaceCaller& c, bool all)
{
    // `all` lifts the membership filter below, hence the administrator check. Without it,
    // administrators too see just the workspaces they belong to.
    if (all && !c.isAdmin())
        return wserr::forbidden();
    std::vector<WorkspaceRecord*> found;
    for (const std::string& id : c.workspaces.order) {
        WorkspaceRecord* w = c.workspaces.find(id);
        if (w && (all || w->member(c.userId)) && containsText(w->workspace.name(), in.search()))
            found.push_back(w);
    }
    // Details are built only for the workspaces on the requested page, while the total counts
    // every match. With 45 matches and a limit of 20, page 3 holds the last 5.
    pageOf(found, in.page(), in.limit(), out, [&](WorkspaceRecord* w) { fillDetail(*w, c, *out.add_workspaces()); });
    return grpc::Status::OK;
}

grpc::Status replyMessage(morlan::MessageResponse& out, const char* text)
{
    out.set_message(text);
    return grpc::Status::OK;
}

// --- the workspace session ----------------------------------------------

grpc::Status createAndConnect(const morlan::CreateWorkspaceRequest& in, morlan::TokenPairResponse& out,
                              WorkspaceCaller& c)
{
    if (in.name().empty())
        return wserr::invalid("The workspace needs a name", "Укажите название рабочего пространства");
    const std::string id = c.workspaces.create(c.userId, in.name(), in.description());
    // An explicit zero entry makes fillDetail() report a balance for a new workspace instead of
    // leaving it out.
    c.billing.balanceCents[id] = 0;
    WorkspaceRecord& w = *c.workspaces.find(id);
    // Journaled before the session opens, so "create" precedes the "connect" that openSession()
    // adds.
    journal(w, c, "create");
    return openSession(w, c, out);
}

grpc::Status connect(const morlan::ConnectWorkspaceRequest& in, morlan::TokenPairResponse& out, WorkspaceCaller& c)
{
    WorkspaceRecord* w = c.workspaces.find(in.workspaceid());
    if (!w)
        return wserr::notFound();
    // Availability and membership are checked in there. Nobody becomes a member by connecting this
    // way.
    return openSession(*w, c, out);
}

grpc::Status connectByInvite(const morlan::ConnectByInviteRequest& in, morlan::TokenPairResponse& out,
                             WorkspaceCaller& c)
{
    const auto now = TimeUtil::GetCurrentTime();
    // The request carries only the invitation's token, so the workspaces are searched one after
    // another. The first invitation with that token settles the answer, whether it is good or not.
    for (const std::string& id : c.workspaces.order) {
        WorkspaceRecord& w = *c.workspaces.find(id);
        for (morlan::WorkspaceInvite& invite : w.invites) {
            // An empty token matches nothing, not even an invitation whose own token is empty.
            if (in.invitetoken().empty() || invite.token() != in.invitetoken())
                continue;
            // An invitation without an expiry time does not expire.
            const bool expired = invite.has_expiresat() && invite.expiresat() < now;
            // A limit of 0 means unlimited uses. With a limit of 5, a count of 4 allows one more
            // join and a count of 5 none.
            const bool usedUp = invite.maxuses() > 0 && invite.usedcount() >= invite.maxuses();
            if (!invite.isactive() || expired || usedUp)
                return wserr::inviteInvalid();
            // openSession() tests this as well, but only after the join. Asking here keeps a
            // refused call from adding a member and spending a use.
            if (!w.workspace.isactive() || w.workspace.isdelete())
                return wserr::unavailable();
            // An existing member goes straight to the session: no use is spent, and the
            // invitation's role does not replace their own.
            if (!w.member(c.userId)) {
                c.workspaces.addMember(id, c.userId, invite.acl());
                invite.set_usedcount(invite.usedcount() + 1);
                journal(w, c, "join");
            }
            return openSession(w, c, out);
        }
    }
    return wserr::inviteInvalid();
}

grpc::Status disconnect(const morlan::DisconnectRequest&, morlan::MessageResponse& out, WorkspaceCaller& c)
{
    const std::string token = bearerToken(c.call);
    auto known = c.workspaces.sessionsByAccessToken.find(token);
    // A token that opened no workspace session gets a plain success message, while one whose
    // session has already ended gets an error from the check below.
    if (known == c.workspaces.sessionsByAccessToken.end())
        return replyMessage(out, "No workspace session");
    WorkspaceSessionRecord* session = c.wsSession();
    if (!session)
        return wserr::contextGone();
    // The entry is flagged and kept, so a second disconnect with the same token is recognised as
    // an ended session.
    session->ended = true;
    if (WorkspaceRecord* w = c.workspaces.find(session->workspaceId))
        journal(*w, c, "disconnect");
    return replyMessage(out, "Disconnected");
}

// --- members ---------------------------------------------------------------

grpc::Status addMemberByEmail(const morlan::AddMemberByEmailRequest& in, morlan::MessageResponse& out,
                              WorkspaceCaller& c)
{
    // Asked inside the workspace: the call carries the workspace token.
    WorkspaceSessionRecord* session = c.wsSession();
    if (!session)
        return wserr::contextGone();
    // Managing one workspace through another's session is refused, even for an administrator.
    if (session->workspaceId != in.workspaceid())
        return wserr::forbidden();
    WorkspaceRecord* w = nullptr;
    if (auto s = findWorkspace(c, in.workspaceid(), true, &w); !s.ok())
        return s;
    UserAccount* account = c.accounts.findByEmail(in.email());
    if (!account)
        return wserr::userNotFound();
    if (w->member(account->user.id()))
        return appErrorStatus(grpc::StatusCode::ALREADY_EXISTS, 409, "21011", "Already a member",
                              "Пользователь уже в рабочем пространстве");
    // A role that shares even one bit with the owner's is refused, since ownership changes hands
    // only in transferOwnership().
    if ((in.acl() & kWsOwnerAcl) != 0)
        return wserr::forbidden();
    c.workspaces.addMember(w->workspace.id(), account->user.id(), in.acl());
    journal(*w, c, "member_add");
    return replyMessage(out, "Member added");
}

grpc::Status listMembers(const morlan::ListMembersRequest& in, morlan::ListMembersResponse& out, WorkspaceCaller& c)
{
    WorkspaceRecord* w = nullptr;
    if (auto s = findWorkspace(c, in.workspaceid(), false, &w); !s.ok())
        return s;
    std::vector<const WorkspaceMemberRecord*> found;
    for (const WorkspaceMemberRecord& m : w->members) {
        const UserAccount* a = c.accounts.find(m.userId);
        // Members without an account are left out here. The page callback below depends on that,
        // because it uses the account without a null check.
        if (a && (containsText(a->user.email(), in.search()) || containsText(a->user.name(), in.search())))
            found.push_back(&m);
    }
    pageOf(found, in.page(), in.limit(), out, [&](const WorkspaceMemberRecord* m) {
        const UserAccount* a = c.accounts.find(m->userId);
        morlan::WorkspaceMember* item = out.add_members();
        item->set_userid(m->userId);
        item->set_email(a->user.email());
        item->set_name(a->user.name());
        item->set_acl(m->acl);
        *item->mutable_joinedat() = m->joinedAt;
        // Online: the member has an open session in this workspace.
        bool online = false;
        // One session that has not ended is enough. The scan covers the sessions of all users
        // again for each member on the page.
        for (const auto& [token, session] : c.workspaces.sessionsByAccessToken)
            online = online || (session.userId == m->userId && session.workspaceId == w->workspace.id() && !session.ended);
        item->set_online(online);
        item->set_avatarid(a->user.avatarid());
    });
    return grpc::Status::OK;
}

grpc::Status updateMemberAcl(const morlan::UpdateMemberACLRequest& in, morlan::MessageResponse& out,
                             WorkspaceCaller& c)
{
    WorkspaceRecord* w = nullptr;
    if (auto s = findWorkspace(c, in.workspaceid(), true, &w); !s.ok())
        return s;
    WorkspaceMemberRecord* m = w->member(in.memberid());
    if (!m)
        return wserr::userNotFound();
    // The owner's role cannot be changed here, nor the owner's bits given to someone else.
    // Otherwise the roles could drift apart from the ownerid of the workspace.
    if (m->userId == w->workspace.ownerid() || (in.newacl() & kWsOwnerAcl) != 0)
        return wserr::forbidden();
    // Replaces the whole mask. Bits to be kept have to be sent again.
    m->acl = in.newacl();
    journal(*w, c, "member_acl");
    return replyMessage(out, "Member updated");
}

grpc::Status removeMember(const morlan::RemoveMemberRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c)
{
    WorkspaceRecord* w = nullptr;
    if (auto s = findWorkspace(c, in.workspaceid(), true, &w); !s.ok())
        return s;
    // The owner stays a member until ownership has passed to someone else.
    if (in.memberid() == w->workspace.ownerid())
        return wserr::forbidden();
    // The count before and after tells whether the id belonged to a member.
    const auto before = w->members.size();
    std::erase_if(w->members, [&](const WorkspaceMemberRecord& m) { return m.userId == in.memberid(); });
    if (before == w->members.size())
        return wserr::userNotFound();
    journal(*w, c, "member_remove");
    return replyMessage(out, "Member removed");
}

grpc::Status transferOwnership(const morlan::TransferOwnershipRequest& in, morlan::MessageResponse& out,
                               WorkspaceCaller& c)
{
    WorkspaceRecord* w = c.workspaces.find(in.workspaceid());
    if (!w)
        return wserr::notFound();
    // The right to manage is not enough here, so findWorkspace() is not used: only the owner or a
    // global administrator may hand the workspace over.
    if (w->workspace.ownerid() != c.userId && !c.isAdmin())
        return wserr::forbidden();
    UserAccount* account = c.accounts.findByEmail(in.newowneremail());
    if (!account)
        return wserr::userNotFound();
    const std::string previous = w->workspace.ownerid();
    // The previous owner stays a member with bit 2, an acl of 4. The new owner's call comes
    // second, so the owner role is the last one given when both are the same account.
    c.workspaces.addMember(w->workspace.id(), previous, std::int64_t(1) << 2);
    c.workspaces.addMember(w->workspace.id(), account->user.id(), kWsOwnerAcl);
    w->workspace.set_ownerid(account->user.id());
    touch(*w);
    journal(*w, c, "transfer_ownership");
    return replyMessage(out, "Ownership transferred");
}

// --- the workspace itself ----------------------------------------------------

grpc::Status update(const morlan::UpdateWorkspaceRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c)
{
    WorkspaceRecord* w = nullptr;
    if (auto s = findWorkspace(c, in.workspaceid(), true, &w); !s.ok())
        return s;
    if (in.name().empty())
        return wserr::invalid("The workspace needs a name", "Укажите название рабочего пространства");
    // Both fields are overwritten, so a request with an empty description clears the stored one.
    w->workspace.set_name(in.name());
    w->workspace.set_description(in.description());
    touch(*w);
    journal(*w, c, "update");
    return replyMessage(out, "Workspace updated");
}

// An administrator's change of a workspace's state, journaled with a reason.
template <typename Request>
grpc::Status adminChange(const Request& in, morlan::MessageResponse& out, WorkspaceCaller& c, const char* action,
                         const std::string& reason, void (*change)(morlan::Workspace&))
{
    // Shared by the activate, deactivate and undelete methods. The request type only needs a
    // workspaceid(). The reason comes as its own argument, and `change` is a plain function
    // pointer, so only lambdas without captures fit.
    WorkspaceRecord* w = c.workspaces.find(in.workspaceid());
    if (!w)
        return wserr::notFound();
    if (!c.isAdmin())
        return wserr::forbidden();
    change(w->workspace);
    touch(*w);
    journal(*w, c, action, reason);
    return replyMessage(out, "Workspace updated");
}

grpc::Status setDelete(const morlan::SetDeleteWorkspaceRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c)
{
    WorkspaceRecord* w = c.workspaces.find(in.workspaceid());
    if (!w)
        return wserr::notFound();
    // The owner may set this mark, but clearing it goes through adminChange(), which takes an
    // administrator.
    if (w->workspace.ownerid() != c.userId && !c.isAdmin())
        return wserr::forbidden();
    // Only a mark: members, invitations and journal stay in place, while openSession() refuses the
    // workspace until the mark is cleared.
    w->workspace.set_isdelete(true);
    touch(*w);
    journal(*w, c, "set_delete");
    return replyMessage(out, "Workspace marked deleted");
}

grpc::Status deleteWorkspace(const morlan::DeleteWorkspaceRequest& in, morlan::MessageResponse& out,
                             WorkspaceCaller& c)
{
    WorkspaceRecord* w = c.workspaces.find(in.workspaceid());
    if (!w)
        return wserr::notFound();
    if (w->workspace.ownerid() != c.userId && !c.isAdmin())
        return wserr::forbidden();
    const std::string id = in.workspaceid();
    // Sessions are ended rather than erased, so disconnect() still recognises their tokens and
    // reports that the session is gone.
    for (auto& [token, session] : c.workspaces.sessionsByAccessToken)
        if (session.workspaceId == id)
            session.ended = true;
    // The record and its place in `order` must go together: connectByInvite() dereferences the
    // lookup of every id in `order` without a null check.
    c.workspaces.byId.erase(id);
    std::erase(c.workspaces.order, id);
    return replyMessage(out, "Workspace deleted");
}

grpc::Status listAllIds(const morlan::ListAllIDsRequest&, morlan::UUIDArrayResponse& out, WorkspaceCaller& c)
{
    // Limited to the caller's own memberships, for administrators too, and not split into pages.
    for (const std::string& id : c.workspaces.order)
        if (WorkspaceRecord* w = c.workspaces.find(id); w && w->member(c.userId))
            out.add_ids(id);
    return grpc::Status::OK;
}

// --- invitations and the journal ------------------------------------------

grpc::Status createInvite(const morlan::CreateInviteRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c)
{
    WorkspaceRecord* w = nullptr;
    if (auto s = findWorkspace(c, in.workspaceid(), true, &w); !s.ok())
        return s;
    // Joining by invitation copies this role to the new member, so the owner's bits are kept out
    // here.
    if ((in.acl() & kWsOwnerAcl) != 0)
        return wserr::forbidden();
    if (in.has_maxuses() && in.maxuses() < 0)
        return wserr::invalid("The number of uses cannot be negative", "Число использований не может быть меньше нуля");
    morlan::WorkspaceInvite invite;
    invite.set_id(c.workspaces.nextId("00000004"));
    invite.set_workspaceid(w->workspace.id());
    invite.set_createdby(c.userId);
    // The default of 16 bytes gives a token of 32 characters.
    invite.set_token(randomToken());
    invite.set_acl(in.acl());
    // Left unset, the limit reads as 0, which connectByInvite() takes as unlimited.
    if (in.has_maxuses())
        invite.set_maxuses(in.maxuses());
    invite.set_usedcount(0);
    invite.set_isactive(true);
    if (in.has_expiresat())
        *invite.mutable_expiresat() = in.expiresat();
    *invite.mutable_createdat() = TimeUtil::GetCurrentTime();
    w->invites.push_back(std::move(invite));
    journal(*w, c, "invite_create");
    return replyMessage(out, "Invitation created");
}

grpc::Status listInvites(const morlan::ListInvitesRequest& in, morlan::ListInvitesResponse& out, WorkspaceCaller& c)
{
    WorkspaceRecord* w = nullptr;
    // Listing takes the right to manage, not just to read: the answer contains the tokens with
    // which others can join.
    if (auto s = findWorkspace(c, in.workspaceid(), true, &w); !s.ok())
        return s;
    std::vector<const morlan::WorkspaceInvite*> found;
    // The search text is compared with the token only, ignoring ASCII case. An empty search keeps
    // every invitation.
    for (const auto& invite : w->invites)
        if (containsText(invite.token(), in.search()))
            found.push_back(&invite);
    pageOf(found, in.page(), in.limit(), out, [&](const morlan::WorkspaceInvite* i) { *out.add_invites() = *i; });
    return grpc::Status::OK;
}

grpc::Status deactivateInvite(const morlan::DeactivateInviteRequest& in, morlan::MessageResponse& out,
                              WorkspaceCaller& c)
{
    WorkspaceRecord* w = nullptr;
    if (auto s = findWorkspace(c, in.workspaceid(), true, &w); !s.ok())
        return s;
    for (auto& invite : w->invites) {
        if (invite.id() == in.inviteid()) {
            // The invitation stays in the list, and connectByInvite() rejects it from now on.
            // Members who joined through it are not affected.
            invite.set_isactive(false);
            journal(*w, c, "invite_deactivate");
            return replyMessage(out, "Invitation deactivated");
        }
    }
    return wserr::inviteInvalid();
}

grpc::Status listJournal(const morlan::ListActivityJournalRequest& in, morlan::ListActivityJournalResponse& out,
                         WorkspaceCaller& c)
{
    WorkspaceRecord* w = nullptr;
    if (auto s = findWorkspace(c, in.workspaceid(), false, &w); !s.ok())
        return s;
    std::vector<const morlan::WorkspaceActivityEvent*> newestFirst;
    // Events are appended as they happen, so walking backwards puts the latest on page 1. The
    // pointers stay valid because nothing is added to the journal before the page is copied.
    for (auto e = w->journal.rbegin(); e != w->journal.rend(); ++e)
        newestFirst.push_back(&*e);
    pageOf(newestFirst, in.page(), in.limit(), out,
           [&](const morlan::WorkspaceActivityEvent* e) { *out.add_events() = *e; });
    return grpc::Status::OK;
}

} // namespace

WorkspaceService::WorkspaceService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeWorkspaceService(ServiceHost& host)
{
    return std::make_unique<WorkspaceService>(host);
}

// Defines one gRPC method that passes its handler on. #Method becomes part of the call's path, as
// in "/morlan.WorkspaceService/Connect", so the spelling must match the service definition. In a
// lambda passed as handler, commas must stand inside parentheses: a capture list such as [a, b]
// would be split into two macro arguments.
#define MORLAN_WS_METHOD(Method, Request, Response, handler)                                                  \
    grpc::ServerUnaryReactor* WorkspaceService::Method(grpc::CallbackServerContext* ctx,                      \
                                                       const morlan::Request* request,                        \
                                                       morlan::Response* response)                            \
    {                                                                                                          \
        return serveWithWorkspaceCaller(m_host, ctx, "/morlan.WorkspaceService/" #Method, request, response,   \
                                        handler);                                                              \
    }

MORLAN_WS_METHOD(CreateAndConnect, CreateWorkspaceRequest, TokenPairResponse, &createAndConnect)
MORLAN_WS_METHOD(Connect, ConnectWorkspaceRequest, TokenPairResponse, &connect)
MORLAN_WS_METHOD(ConnectByInvite, ConnectByInviteRequest, TokenPairResponse, &connectByInvite)
MORLAN_WS_METHOD(Disconnect, DisconnectRequest, MessageResponse, &disconnect)
MORLAN_WS_METHOD(AddMemberByEmail, AddMemberByEmailRequest, MessageResponse, &addMemberByEmail)
MORLAN_WS_METHOD(ListMembers, ListMembersRequest, ListMembersResponse, &listMembers)
MORLAN_WS_METHOD(UpdateMemberACL, UpdateMemberACLRequest, MessageResponse, &updateMemberAcl)
MORLAN_WS_METHOD(TransferOwnership, TransferOwnershipRequest, MessageResponse, &transferOwnership)
MORLAN_WS_METHOD(RemoveMember, RemoveMemberRequest, MessageResponse, &removeMember)
MORLAN_WS_METHOD(Update, UpdateWorkspaceRequest, MessageResponse, &update)
MORLAN_WS_METHOD(SetDelete, SetDeleteWorkspaceRequest, MessageResponse, &setDelete)
MORLAN_WS_METHOD(Delete, DeleteWorkspaceRequest, MessageResponse, &deleteWorkspace)
MORLAN_WS_METHOD(ListAllIDs, ListAllIDsRequest, UUIDArrayResponse, &listAllIds)
MORLAN_WS_METHOD(CreateInvite, CreateInviteRequest, MessageResponse, &createInvite)
MORLAN_WS_METHOD(ListInvites, ListInvitesRequest, ListInvitesResponse, &listInvites)
MORLAN_WS_METHOD(DeactivateInvite, DeactivateInviteRequest, MessageResponse, &deactivateInvite)
MORLAN_WS_METHOD(ListActivityJournal, ListActivityJournalRequest, ListActivityJournalResponse, &listJournal)

MORLAN_WS_METHOD(ListPaginated, ListWorkspacesRequest, ListWorkspacesDetailResponse,
                 [](const morlan::ListWorkspacesRequest& in, morlan::ListWorkspacesDetailResponse& out,
                    WorkspaceCaller& c) { return listWorkspaces(in, out, c, false); })
MORLAN_WS_METHOD(ListPaginatedRoot, ListWorkspacesRequest, ListWorkspacesDetailResponse,
                 [](const morlan::ListWorkspacesRequest& in, morlan::ListWorkspacesDetailResponse& out,
                    WorkspaceCaller& c) { return listWorkspaces(in, out, c, true); })
MORLAN_WS_METHOD(Activate, ActivateWorkspaceRequest, MessageResponse,
                 [](const morlan::ActivateWorkspaceRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c) {
                     // Sets only the active flag. A workspace also marked deleted stays closed to
                     // new sessions until that mark is cleared too.
                     return adminChange(in, out, c, "activate", in.reason(),
                                        [](morlan::Workspace& w) { w.set_isactive(true); });
                 })
MORLAN_WS_METHOD(DeActivate, DeActivateWorkspaceRequest, MessageResponse,
                 [](const morlan::DeActivateWorkspaceRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c) {
                     // From here on openSession() and connectByInvite() answer that the workspace
                     // is unavailable.
                     return adminChange(in, out, c, "deactivate", in.reason(),
                                        [](morlan::Workspace& w) { w.set_isactive(false); });
                 })
MORLAN_WS_METHOD(UnDelete, UnDeleteWorkspaceRequest, MessageResponse,
                 [](const morlan::UnDeleteWorkspaceRequest& in, morlan::MessageResponse& out, WorkspaceCaller& c) {
                     // Reverses setDelete(). A workspace removed by deleteWorkspace() cannot be
                     // brought back this way, since its record no longer exists.
                     return adminChange(in, out, c, "undelete", in.reason(),
                                        [](morlan::Workspace& w) { w.set_isdelete(false); });
                 })

#undef MORLAN_WS_METHOD

} // namespace testservice
