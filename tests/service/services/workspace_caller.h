#pragma once

#include "auth_state.h"
#include "billing_state.h"
#include "jwt_helper.h"
#include "service_host.h"
#include "service_state.h"
#include "user_service_state.h"
#include "workspace_state.h"

#include <grpcpp/support/status.h>

#include <string>

namespace testservice {

// The signed-in caller of a workspace or billing method, with the state
// areas those methods use, all under one lock.
struct WorkspaceCaller {
    ServiceState& state;
    ServiceState::Lock& lock;
    WorkspaceState& workspaces;
    BillingState& billing;
    UserAccounts& accounts;
    std::string userId;
    const RecordedCall& call;

    // A global administrator (root or admin bit).
    bool isAdmin();
    std::string email();
    // The caller's role bits in a workspace; 0 for none.
    std::int64_t aclIn(WorkspaceRecord& workspace);
    bool mayManage(WorkspaceRecord& workspace) { return isAdmin() || (aclIn(workspace) & kWsManageBits) != 0; }
    bool mayRead(WorkspaceRecord& workspace) { return isAdmin() || aclIn(workspace) != 0; }

    // The live workspace session of the call's token; none when the token
    // opened none, or its session was ended or forgotten.
    WorkspaceSessionRecord* wsSession();
};

// Runs `body(request, response, caller)` for a signed-in caller; otherwise
// answers authenticate()'s failure.
template <typename Request, typename Response, typename Body>
grpc::ServerUnaryReactor* serveWithWorkspaceCaller(ServiceHost& host, grpc::CallbackServerContext* ctx,
                                                   const char* method, const Request* request, Response* response,
                                                   Body body)
{
    return host.serve(ctx, method, request, response,
                      [&host, body](const Request& in, Response& out, const RecordedCall& call) mutable {
                          ServiceState& state = host.state();
                          return asSignedIn(state, call, [&](const std::string& userId) {
                              auto lock = state.lock();
                              WorkspaceCaller caller{state,
                                                     lock,
                                                     state.get<WorkspaceState>(lock),
                                                     state.get<BillingState>(lock),
                                                     state.get<UserAccounts>(lock),
                                                     userId,
                                                     call};
                              return body(in, out, caller);
                          });
                      });
}

// Failures of the workspace and billing methods, with the application's
// ErrorInfo.
namespace wserr {
grpc::Status notFound();        // 21001
grpc::Status forbidden();       // 21003
grpc::Status unavailable();     // 21005: deactivated or deleted
grpc::Status inviteInvalid();   // 21010
grpc::Status contextGone();     // 21024: the workspace session is not active
grpc::Status userNotFound();    // 30001
grpc::Status invalid(const std::string& en, const std::string& ru); // 21002
} // namespace wserr

// Random letters and digits, for invitation and confirmation tokens.
std::string randomToken(int bytes = 16);

// A page of `items` (pages from 1); sets the paging numbers of `out`.
template <typename Item, typename Out, typename Add>
void pageOf(const std::vector<Item>& items, int page, int limit, Out& out, Add add)
{
    if (page <= 0)
        page = 1;
    if (limit <= 0)
        limit = 20;
    const auto total = static_cast<std::int64_t>(items.size());
    for (std::int64_t i = std::int64_t(page - 1) * limit; i < total && i < std::int64_t(page) * limit; ++i)
        add(items[static_cast<size_t>(i)]);
    out.set_total(total);
    out.set_page(page);
    out.set_limit(limit);
    out.set_totalpages(static_cast<int>((total + limit - 1) / limit));
}

// Whether `text` holds `search`, ignoring ASCII case; an empty search matches.
bool containsText(const std::string& text, const std::string& search);

} // namespace testservice
