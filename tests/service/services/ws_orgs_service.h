/*
 * Declares the gRPC callback service that exposes a workspace's organisations, along with their
 * branches, bank accounts, phones and emails. Each handler overrides a virtual method of the
 * generated callback base and returns a reactor, so a call ends when that reactor is finished and
 * not when the handler returns. The organisation handlers come first, then one group of list,
 * create, update and delete for each kind of child record. The records belong in WsOrgsState,
 * where an organisation is found by workspace id and INN together, so the same INN can occur in
 * several workspaces.
 */
#pragma once

#include "hosted_service.h"

#include "ws_orgs.grpc.pb.h"

namespace testservice {

// WsOrgsService: the organisations of the caller's workspace (WsOrgsState),
// each a copy of a directory organisation (OrgsState).
class WsOrgsService final : public HostedService<morlan::WsOrgsService::CallbackService> {
public:
    // The constructor is explicit so that a ServiceHost never converts silently into a service.
    explicit WsOrgsService(ServiceHost& host);

    // As in all the handlers below, gRPC owns the context, request and response and keeps them
    // valid until the returned reactor is done; the response has to be filled before the reactor
    // is finished.
    grpc::ServerUnaryReactor* List(grpc::CallbackServerContext* ctx, const morlan::ListWsOrgsRequest* request,
                                  morlan::ListWsOrgsResponse* response) override;
    grpc::ServerUnaryReactor* Get(grpc::CallbackServerContext* ctx, const morlan::GetWsOrgRequest* request,
                                  morlan::WsOrgResponse* response) override;
    // Answers with the same WsOrgResponse as Get, so a caller can read the new copy and a fetched
    // organisation in the same way.
    grpc::ServerUnaryReactor* CopyGlobal(grpc::CallbackServerContext* ctx, const morlan::CopyGlobalOrgRequest* request,
                                  morlan::WsOrgResponse* response) override;
    // The signature must match the generated one exactly. With override, a change in the proto
    // definition becomes a compile error here; without it the RPC would fall back to the base
    // method, which answers UNIMPLEMENTED.
    grpc::ServerUnaryReactor* Update(grpc::CallbackServerContext* ctx, const morlan::UpdateWsOrgRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* Delete(grpc::CallbackServerContext* ctx, const morlan::DeleteWsOrgRequest* request,
                                  morlan::MessageResponse* response) override;
    // Has a reply type of its own, unlike the single Delete, which answers with the general
    // MessageResponse.
    grpc::ServerUnaryReactor* DeleteBatch(grpc::CallbackServerContext* ctx, const morlan::DeleteWsOrgBatchRequest* request,
                                  morlan::DeleteWsOrgBatchResponse* response) override;
    // The child record handlers keep one pattern: the listing has its own reply type, while
    // create, update and delete share MessageResponse.
    grpc::ServerUnaryReactor* ListBranches(grpc::CallbackServerContext* ctx, const morlan::ListWsBranchesRequest* request,
                                  morlan::ListWsBranchesResponse* response) override;
    grpc::ServerUnaryReactor* CreateBranch(grpc::CallbackServerContext* ctx, const morlan::CreateWsBranchRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UpdateBranch(grpc::CallbackServerContext* ctx, const morlan::UpdateWsBranchRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteBranch(grpc::CallbackServerContext* ctx, const morlan::DeleteWsBranchRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ListBankAccounts(grpc::CallbackServerContext* ctx, const morlan::ListWsBankAccountsRequest* request,
                                  morlan::ListWsBankAccountsResponse* response) override;
    grpc::ServerUnaryReactor* CreateBankAccount(grpc::CallbackServerContext* ctx, const morlan::CreateWsBankAccountRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UpdateBankAccount(grpc::CallbackServerContext* ctx, const morlan::UpdateWsBankAccountRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteBankAccount(grpc::CallbackServerContext* ctx, const morlan::DeleteWsBankAccountRequest* request,
                                  morlan::MessageResponse* response) override;
    // Phones and emails are read through Get methods, where branches and bank accounts use List;
    // the names have to follow the generated base.
    grpc::ServerUnaryReactor* GetPhones(grpc::CallbackServerContext* ctx, const morlan::GetWsPhonesRequest* request,
                                  morlan::GetWsPhonesResponse* response) override;
    grpc::ServerUnaryReactor* CreatePhone(grpc::CallbackServerContext* ctx, const morlan::CreateWsPhoneRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UpdatePhone(grpc::CallbackServerContext* ctx, const morlan::UpdateWsPhoneRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeletePhone(grpc::CallbackServerContext* ctx, const morlan::DeleteWsPhoneRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* GetEmails(grpc::CallbackServerContext* ctx, const morlan::GetWsEmailsRequest* request,
                                  morlan::GetWsEmailsResponse* response) override;
    grpc::ServerUnaryReactor* CreateEmail(grpc::CallbackServerContext* ctx, const morlan::CreateWsEmailRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UpdateEmail(grpc::CallbackServerContext* ctx, const morlan::UpdateWsEmailRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteEmail(grpc::CallbackServerContext* ctx, const morlan::DeleteWsEmailRequest* request,
                                  morlan::MessageResponse* response) override;
};

} // namespace testservice
