/*
 * Declares the gRPC callback service for the organisation directory and its place in the host. The
 * handlers override those of the generated CallbackService, which HostedService takes as its
 * template argument, and each returns the reactor that completes its call. The class adds no data
 * members: the entries live in the host's state, so successive calls work on the same directory.
 * Apart from the listings and the search, requests name their organisation by INN, and branches,
 * accounts and contacts are reached through the organisation that owns them.
 */
#pragma once

#include "hosted_service.h"

#include "orgs.grpc.pb.h"

namespace testservice {

// OrgsService: the global organisation directory (OrgsState) for any
// signed-in caller, with the outside registry faked for searches and for
// entries filled from a tax number.
class OrgsService final : public HostedService<morlan::OrgsService::CallbackService> {
public:
    // Explicit, so that a ServiceHost is not silently converted into a service. The host is used
    // by each call and must outlive this object.
    explicit OrgsService(ServiceHost& host);

    // Fails with a not-found status for an unknown INN instead of returning an empty organisation.
    grpc::ServerUnaryReactor* Get(grpc::CallbackServerContext* ctx, const morlan::GetOrgRequest* request,
                                  morlan::OrgResponse* response) override;
    grpc::ServerUnaryReactor* ListINNs(grpc::CallbackServerContext* ctx, const morlan::ListINNsRequest* request,
                                  morlan::ListINNsResponse* response) override;
    grpc::ServerUnaryReactor* List(grpc::CallbackServerContext* ctx, const morlan::ListOrgsRequest* request,
                                  morlan::OrgsListResponse* response) override;
    // The one read that also looks in the outside registry. Its matches are only shown, not
    // stored; FetchCreate is what brings one into the directory.
    grpc::ServerUnaryReactor* Search(grpc::CallbackServerContext* ctx, const morlan::SearchOrgsRequest* request,
                                  morlan::SearchOrgsResponse* response) override;
    grpc::ServerUnaryReactor* Create(grpc::CallbackServerContext* ctx, const morlan::CreateOrgRequest* request,
                                  morlan::MessageResponse* response) override;
    // Takes only names, codes and similar details from the registry; branches, bank accounts and
    // contacts start empty and are added with the methods below.
    grpc::ServerUnaryReactor* FetchCreate(grpc::CallbackServerContext* ctx, const morlan::FetchCreateRequest* request,
                                  morlan::MessageResponse* response) override;
    // Replaces the details as a whole, so a client should send the full set and not just what
    // changed. The branch count alone may be left out to keep its value.
    grpc::ServerUnaryReactor* Update(grpc::CallbackServerContext* ctx, const morlan::UpdateOrgRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* Delete(grpc::CallbackServerContext* ctx, const morlan::DeleteOrgRequest* request,
                                  morlan::MessageResponse* response) override;
    // Returns OK even when some or all INNs fail; the response carries the number deleted and one
    // error for each INN not found.
    grpc::ServerUnaryReactor* DeleteBatch(grpc::CallbackServerContext* ctx, const morlan::DeleteOrgBatchRequest* request,
                                  morlan::DeleteOrgBatchResponse* response) override;
    grpc::ServerUnaryReactor* ListBranches(grpc::CallbackServerContext* ctx, const morlan::ListBranchesRequest* request,
                                  morlan::ListBranchesResponse* response) override;
    grpc::ServerUnaryReactor* CreateBranch(grpc::CallbackServerContext* ctx, const morlan::CreateBranchRequest* request,
                                  morlan::MessageResponse* response) override;
    // The KPP in the submitted branch selects the branch to change.
    grpc::ServerUnaryReactor* UpdateBranch(grpc::CallbackServerContext* ctx, const morlan::UpdateBranchRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteBranch(grpc::CallbackServerContext* ctx, const morlan::DeleteBranchRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* ListBankAccounts(grpc::CallbackServerContext* ctx, const morlan::ListBankAccountsRequest* request,
                                  morlan::ListBankAccountsResponse* response) override;
    grpc::ServerUnaryReactor* CreateBankAccount(grpc::CallbackServerContext* ctx, const morlan::CreateBankAccountRequest* request,
                                  morlan::MessageResponse* response) override;
    // The settlement account selects the account; its other details are overwritten.
    grpc::ServerUnaryReactor* UpdateBankAccount(grpc::CallbackServerContext* ctx, const morlan::UpdateBankAccountRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteBankAccount(grpc::CallbackServerContext* ctx, const morlan::DeleteBankAccountRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* GetPhones(grpc::CallbackServerContext* ctx, const morlan::GetPhonesRequest* request,
                                  morlan::GetPhonesResponse* response) override;
    grpc::ServerUnaryReactor* CreatePhone(grpc::CallbackServerContext* ctx, const morlan::CreatePhoneRequest* request,
                                  morlan::MessageResponse* response) override;
    // The request gives the old and the new text, as a phone has no identifier of its own. E-mails
    // follow the same pattern.
    grpc::ServerUnaryReactor* UpdatePhone(grpc::CallbackServerContext* ctx, const morlan::UpdatePhoneRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeletePhone(grpc::CallbackServerContext* ctx, const morlan::DeletePhoneRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* GetEmails(grpc::CallbackServerContext* ctx, const morlan::GetEmailsRequest* request,
                                  morlan::GetEmailsResponse* response) override;
    grpc::ServerUnaryReactor* CreateEmail(grpc::CallbackServerContext* ctx, const morlan::CreateEmailRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* UpdateEmail(grpc::CallbackServerContext* ctx, const morlan::UpdateEmailRequest* request,
                                  morlan::MessageResponse* response) override;
    grpc::ServerUnaryReactor* DeleteEmail(grpc::CallbackServerContext* ctx, const morlan::DeleteEmailRequest* request,
                                  morlan::MessageResponse* response) override;
    // Overwrites the registry-held details, including edits made through Update, but keeps the
    // branches, bank accounts, phones, e-mails and creation time.
    grpc::ServerUnaryReactor* FetchUpdate(grpc::CallbackServerContext* ctx, const morlan::FetchUpdateRequest* request,
                                  morlan::MessageResponse* response) override;
    // Reports failures per INN in the response with an OK status, and can be made to fail whole
    // calls through a counter in OrgsState.
    grpc::ServerUnaryReactor* FetchUpdateBatch(grpc::CallbackServerContext* ctx, const morlan::FetchUpdateBatchRequest* request,
                                  morlan::FetchUpdateBatchResponse* response) override;
};

} // namespace testservice
