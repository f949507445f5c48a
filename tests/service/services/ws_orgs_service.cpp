/*
 * Serves the organisations that a workspace keeps for itself: editable copies taken from the
 * shared directory, with their branches, bank accounts, phones and emails. Each handler passes its
 * method name and a small body to serveWsOrgs, which checks the caller's right to write where
 * needed, finds the workspace, takes the state lock and runs the body on the two stores. Handlers
 * that edit one organisation go on through onOrg, which looks it up by workspace and INN and
 * stamps its update time on success. CopyGlobal is the one handler here that adds an organisation
 * or reads the directory.
 */
#include "ws_orgs_service.h"
#include "service_registry.h"

#include "directory_errors.h"
#include "directory_paging.h"
#include "org_records.h"
#include "orgs_state.h"
#include "service_host.h"
#include "workspace_scope.h"
#include "ws_orgs_state.h"
#include "ws_write_check.h"

#include <cstdio>

namespace testservice {

namespace {

using org_records::now;
using org_records::orgNotFound;

// Every method: the caller's workspace, its organisations (and the
// directory, for copies) locked.
template <typename Req, typename Resp, typename Body>
grpc::ServerUnaryReactor *serveWsOrgs(ServiceHost &host, grpc::CallbackServerContext *ctx, const char *method,
                                      const Req *request, Resp *response, Body body)
{
    // The call is served under its full gRPC path, so "List" becomes /morlan.WsOrgsService/List.
    // `write` is worked out here, while `method` is at hand, and the lambda carries only the
    // result. The six listed names are the handlers below that change nothing. A new read-only
    // handler belongs in the list, while a writing one must stay out of it, or the writer check
    // would be skipped for it.
    return host.serve(ctx, std::string("/morlan.WsOrgsService/") + method, request, response,
                      [&host, body, write = !isReadMethod(method, {"List", "Get", "ListBranches",
                                                                   "ListBankAccounts", "GetPhones", "GetEmails"})](
                          const Req &in, Resp &out, const RecordedCall &call) {
                          if (write) {
                              // The writer check comes first, so a refused call returns before its
                              // workspace is looked up, the lock below is taken or the body runs.
                              if (grpc::Status refused = checkWorkspaceWriter(host.state(), call); !refused.ok())
                                  return refused;
                          }
                          // The workspace id comes from the call and not from the request message,
                          // so a body works on the caller's workspace whatever the request says.
                          // Every lookup in the bodies has to use this `ws`.
                          return inWorkspace(host.state(), call, [&](const std::string &ws) {
                              // One lock covers both stores until the body has returned. Bodies
                              // may therefore hold raw pointers into the stores while they build
                              // the response, but must not keep them beyond their own return.
                              auto lock = host.state().lock();
                              return body(in, out, host.state().get<WsOrgsState>(lock),
                                          host.state().get<OrgsState>(lock), ws);
                          });
                      });
}

// Runs `body(org)` on the workspace's organisation with the INN.
template <typename Body> grpc::Status onOrg(WsOrgsState &s, const std::string &ws, const std::string &inn, Body body)
{
    // Needs the state lock, which serveWsOrgs already holds around every body. An unknown INN, or
    // one that only another workspace has, ends here and `body` is not called.
    morlan::WsOrg *org = s.find(ws, inn);
    if (!org)
        return orgNotFound();
    // The body edits the stored organisation itself, not a copy, and nothing is rolled back on
    // failure. A body should finish its checks before its first change, as Update does.
    grpc::Status status = body(*org);
    // Only a successful edit moves the update time. An Update refused for an empty full name
    // leaves the old stamp in place.
    if (status.ok())
        *org->mutable_updatedat() = now();
    return status;
}

// A workspace copy of a directory organisation.
morlan::WsOrg copyOf(const morlan::Org &o, const std::string &ws, int number)
{
    // Builds the record by value and stores nothing; CopyGlobal puts it into the map. The copy
    // shares no data with the directory entry, so later changes on one side do not show on the
    // other.
    morlan::WsOrg w;
    char id[40];
    // The number is padded to twelve digits to give an id in UUID form: 7 gives
    // 00000000-0000-4000-b000-000000000007. That is 36 characters, which fit the 40-byte buffer
    // with the terminator, and any int fits in twelve places. The b000 group keeps these ids apart
    // from the 8000 ids of WorkspaceState::nextId.
    std::snprintf(id, sizeof id, "00000000-0000-4000-b000-%012d", number);
    w.set_id(id);
    // Kept in the record as well as in the map key, because List filters on this field.
    w.set_workspaceid(ws);
    w.set_inn(o.inn());
    w.set_ogrn(o.ogrn());
    w.set_kpp(o.kpp());
    w.set_fullname(o.fullname());
    w.set_shortname(o.shortname());
    w.set_managementfullname(o.managementfullname());
    w.set_managementshortname(o.managementshortname());
    w.set_managementpost(o.managementpost());
    // Reading an unset date would yield a default timestamp, and assigning that would make the
    // field present with the value 1970-01-01. The check keeps a missing date missing; the OGRN
    // date below is treated the same way.
    if (o.has_registrationdate())
        *w.mutable_registrationdate() = o.registrationdate();
    if (o.has_ogrndate())
        *w.mutable_ogrndate() = o.ogrndate();
    w.set_addressfull(o.addressfull());
    w.set_actualaddress(o.actualaddress());
    w.set_okved(o.okved());
    w.set_okvedtype(o.okvedtype());
    w.set_okpo(o.okpo());
    w.set_okato(o.okato());
    w.set_oktmo(o.oktmo());
    w.set_okogu(o.okogu());
    w.set_okfs(o.okfs());
    // Branches are copied field by field, so a field added to the messages needs its own line here
    // to reach the copy. The times are those of the copying, and updatedat is taken from createdat
    // so that the two are exactly equal.
    for (const auto &b : o.branches()) {
        auto *c = w.add_branches();
        c->set_kpp(b.kpp());
        c->set_addressfull(b.addressfull());
        *c->mutable_createdat() = now();
        *c->mutable_updatedat() = c->createdat();
    }
    // Counted from the copied list and not read from the directory entry, so it has to come after
    // the loop: two branches give 2, none gives 0.
    w.set_branchcount(w.branches_size());
    // Accounts follow the same pattern as branches, with new times. The KPP is copied along with
    // the account.
    for (const auto &a : o.bankaccounts()) {
        auto *c = w.add_bankaccounts();
        c->set_kpp(a.kpp());
        c->set_settlementaccount(a.settlementaccount());
        c->set_bankname(a.bankname());
        c->set_bik(a.bik());
        c->set_correspondentaccount(a.correspondentaccount());
        *c->mutable_createdat() = now();
        *c->mutable_updatedat() = c->createdat();
    }
    *w.mutable_phones() = o.phones();
    *w.mutable_emails() = o.emails();
    // These three belong to the workspace and have no source in the directory entry. They start
    // blank, and Update is the handler that fills them in.
    w.set_alias("");
    w.set_isown(false);
    w.set_notes("");
    *w.mutable_createdat() = now();
    *w.mutable_updatedat() = w.createdat();
    return w;
}

} // namespace

WsOrgsService::WsOrgsService(ServiceHost& host)
    : HostedService(host)
{
}

// Returns the service as its grpc::Service base, so the caller owns it without needing to know the
// concrete class. The host is only referenced.
std::unique_ptr<grpc::Service> makeWsOrgsService(ServiceHost& host)
{
    return std::make_unique<WsOrgsService>(host);
}

// Lists the caller's organisations that match the search text in the INN, the full or short name,
// or the alias. The alias is text the workspace sets itself, so a user can find an organisation by
// their own name for it.
grpc::ServerUnaryReactor *WsOrgsService::List(grpc::CallbackServerContext *ctx,
                                              const morlan::ListWsOrgsRequest *request,
                                              morlan::ListWsOrgsResponse *response)
{
    return serveWsOrgs(
        m_host, ctx, "List", request, response,
        [](const morlan::ListWsOrgsRequest &in, morlan::ListWsOrgsResponse &out, WsOrgsState &s, OrgsState &orgs,
           const std::string &ws) {
            (void)orgs;
            // Collects pointers, not copies, so that only what pageOut puts into the response has
            // to be copied. They stay valid because the lock is held and nothing is erased in this
            // body.
            std::vector<const morlan::WsOrg*> hits;
            // The map holds the organisations of all workspaces, so the workspace comparison is
            // what keeps other workspaces' records out of the result. It costs one pass over the
            // whole store per call.
            for (const auto &[key, org] : s.byKey) {
                if (org.workspaceid() == ws &&
                    matchesSearch(in.search(), {org.inn(), org.fullname(), org.shortname(), org.alias()}))
                    hits.push_back(&org);
            }
            // Paging comes after filtering, so pages are cut from the matches and not from the
            // whole store.
            pageOut(hits, in, out, out.mutable_orgs());
            return grpc::Status::OK;
        });
}

// Returns one organisation whole, with its branches, accounts, phones and emails, where the other
// reading handlers return only one of those lists. It does not go through onOrg, since that would
// stamp the update time on a mere read.
grpc::ServerUnaryReactor *WsOrgsService::Get(grpc::CallbackServerContext *ctx, const morlan::GetWsOrgRequest *request,
                                             morlan::WsOrgResponse *response)
{
    return serveWsOrgs(m_host, ctx, "Get", request, response,
                       [](const morlan::GetWsOrgRequest &in, morlan::WsOrgResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           const morlan::WsOrg *org = s.find(ws, in.inn());
                           if (!org)
                               return orgNotFound();
                           *out.mutable_org() = *org;
                           return grpc::Status::OK;
                       });
}

// Copies a directory organisation into the workspace. Both refusals come before anything is
// changed: first an INN the directory does not have, then one the workspace already has.
grpc::ServerUnaryReactor *WsOrgsService::CopyGlobal(grpc::CallbackServerContext *ctx,
                                                    const morlan::CopyGlobalOrgRequest *request,
                                                    morlan::WsOrgResponse *response)
{
    return serveWsOrgs(m_host, ctx, "CopyGlobal", request, response,
                       [](const morlan::CopyGlobalOrgRequest &in, morlan::WsOrgResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           auto it = orgs.directory.find(in.inn());
                           if (it == orgs.directory.end())
                               return notFound("The organisation is not in the directory",
                                               "Организации нет в справочнике");
                           // Without this check the assignment below would overwrite the existing
                           // copy and lose the workspace's own alias, notes and edits. Another
                           // workspace may hold the same INN, since the lookup includes `ws`.
                           if (s.find(ws, in.inn()))
                               return alreadyExists("The organisation is already in the workspace",
                                                    "Организация уже есть в пространстве");
                           // The counter is raised before use and only after both checks, so a
                           // refused copy uses up no number. With lastNumber at 4, the new copy
                           // gets number 5.
                           const morlan::WsOrg copy = copyOf(it->second, ws, ++s.lastNumber);
                           // Stored under the workspace and INN together, the same key that Delete
                           // and DeleteBatch build to erase it.
                           s.byKey[WsOrgsState::key(ws, in.inn())] = copy;
                           *out.mutable_org() = copy;
                           return grpc::Status::OK;
                       });
}

// Overwrites all the editable fields at once. There is no partial update: a short name, alias or
// note left empty in the request clears the stored one, and an unset isown becomes false. Callers
// have to send back the values they want to keep.
grpc::ServerUnaryReactor *WsOrgsService::Update(grpc::CallbackServerContext *ctx,
                                                const morlan::UpdateWsOrgRequest *request,
                                                morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "Update", request, response,
                       [](const morlan::UpdateWsOrgRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               // Checked before the first setter, so a refused request leaves the
                               // organisation exactly as it was. The full name is the one field
                               // here that may not be empty.
                               if (in.fullname().empty())
                                   return invalid("The full name must not be empty",
                                                  "Полное наименование не может быть пустым");
                               // The INN, OGRN, KPP and the classification codes are not touched.
                               // The INN is part of the map key, so changing it in place would
                               // leave the record filed under the wrong key.
                               org.set_fullname(in.fullname());
                               org.set_shortname(in.shortname());
                               org.set_managementfullname(in.managementfullname());
                               org.set_managementshortname(in.managementshortname());
                               org.set_managementpost(in.managementpost());
                               org.set_addressfull(in.addressfull());
                               org.set_actualaddress(in.actualaddress());
                               org.set_alias(in.alias());
                               org.set_isown(in.isown());
                               org.set_notes(in.notes());
                               out.set_message("Organisation updated");
                               return grpc::Status::OK;
                           });
                       });
}

// Removes the organisation together with its branches, accounts, phones and emails, which all live
// inside the record. The directory entry stays, so the INN can be copied again; the new copy then
// starts from the directory data and gets a new id.
grpc::ServerUnaryReactor *WsOrgsService::Delete(grpc::CallbackServerContext *ctx,
                                                const morlan::DeleteWsOrgRequest *request,
                                                morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "Delete", request, response,
                       [](const morlan::DeleteWsOrgRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           // The number of erased entries doubles as the existence check, so no
                           // separate lookup is needed.
                           if (s.byKey.erase(WsOrgsState::key(ws, in.inn())) == 0)
                               return orgNotFound();
                           out.set_message("Organisation deleted");
                           return grpc::Status::OK;
                       });
}

// Deletes as many of the given organisations as it can. An INN that is not found does not stop the
// rest, and the call still returns OK, so the caller has to read the errors to learn what was left
// out.
grpc::ServerUnaryReactor *WsOrgsService::DeleteBatch(grpc::CallbackServerContext *ctx,
                                                     const morlan::DeleteWsOrgBatchRequest *request,
                                                     morlan::DeleteWsOrgBatchResponse *response)
{
    return serveWsOrgs(m_host, ctx, "DeleteBatch", request, response,
                       [](const morlan::DeleteWsOrgBatchRequest &in, morlan::DeleteWsOrgBatchResponse &out,
                          WsOrgsState &s, OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           int deleted = 0;
                           for (const std::string &inn : in.inns()) {
                               // An INN given twice counts once and then turns up as an error. If
                               // only A exists, the list A, B, A gives deleted = 1 and errors for
                               // B and for the second A. An empty list gives 0 and no errors.
                               if (s.byKey.erase(WsOrgsState::key(ws, inn)) != 0)
                                   ++deleted;
                               else
                                   out.add_errors(inn + ": organisation not found");
                           }
                           out.set_deleted(deleted);
                           return grpc::Status::OK;
                       });
}

// Lists the branches of one organisation, searched by KPP and address. An unknown organisation is
// an error, while a known one without matching branches gives an empty result.
grpc::ServerUnaryReactor *WsOrgsService::ListBranches(grpc::CallbackServerContext *ctx,
                                                      const morlan::ListWsBranchesRequest *request,
                                                      morlan::ListWsBranchesResponse *response)
{
    return serveWsOrgs(m_host, ctx, "ListBranches", request, response,
                       [](const morlan::ListWsBranchesRequest &in, morlan::ListWsBranchesResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           const morlan::WsOrg *org = s.find(ws, in.inn());
                           if (!org)
                               return orgNotFound();
                           // The pointers lead into the stored organisation's own list, which the
                           // held lock keeps from changing until pageOut is done.
                           std::vector<const morlan::WsOrgBranchMessage*> hits;
                           for (const auto &b : org->branches()) {
                               if (matchesSearch(in.search(), {b.kpp(), b.addressfull()}))
                                   hits.push_back(&b);
                           }
                           pageOut(hits, in, out, out.mutable_branches());
                           return grpc::Status::OK;
                       });
}

// Adds a branch to an organisation. It differs from UpdateBranch only in the message and in the
// last argument of putBranch, so both follow the same path.
grpc::ServerUnaryReactor *WsOrgsService::CreateBranch(grpc::CallbackServerContext *ctx,
                                                      const morlan::CreateWsBranchRequest *request,
                                                      morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "CreateBranch", request, response,
                       [](const morlan::CreateWsBranchRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               // The text is set before the outcome is known. What decides the
                               // call is the status that putBranch returns, which onOrg passes on
                               // unchanged.
                               out.set_message("Branch created");
                               // `true` asks for a new branch; UpdateBranch passes false for one
                               // that should already be there.
                               return org_records::putBranch(org, in.kpp(), in.addressfull(), true);
                           });
                       });
}

// Changes the address of the branch that the KPP names. The request carries one KPP, used to find
// the branch, so a branch cannot be given another KPP through this call.
grpc::ServerUnaryReactor *WsOrgsService::UpdateBranch(grpc::CallbackServerContext *ctx,
                                                      const morlan::UpdateWsBranchRequest *request,
                                                      morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "UpdateBranch", request, response,
                       [](const morlan::UpdateWsBranchRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Branch updated");
                               return org_records::putBranch(org, in.kpp(), in.addressfull(), false);
                           });
                       });
}

// Removes the branch with the given KPP. A successful removal also moves the organisation's update
// time, because the branch is part of its record.
grpc::ServerUnaryReactor *WsOrgsService::DeleteBranch(grpc::CallbackServerContext *ctx,
                                                      const morlan::DeleteWsBranchRequest *request,
                                                      morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "DeleteBranch", request, response,
                       [](const morlan::DeleteWsBranchRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Branch deleted");
                               return org_records::removeBranch(org, in.kpp());
                           });
                       });
}

// Lists the bank accounts of one organisation. The search covers the account number, the bank name
// and the BIK, but not the KPP or the correspondent account.
grpc::ServerUnaryReactor *WsOrgsService::ListBankAccounts(grpc::CallbackServerContext *ctx,
                                                          const morlan::ListWsBankAccountsRequest *request,
                                                          morlan::ListWsBankAccountsResponse *response)
{
    return serveWsOrgs(m_host, ctx, "ListBankAccounts", request, response,
                       [](const morlan::ListWsBankAccountsRequest &in, morlan::ListWsBankAccountsResponse &out,
                          WsOrgsState &s, OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           const morlan::WsOrg *org = s.find(ws, in.inn());
                           if (!org)
                               return orgNotFound();
                           std::vector<const morlan::WsOrgBankAccountMessage*> hits;
                           for (const auto &a : org->bankaccounts()) {
                               if (matchesSearch(in.search(), {a.settlementaccount(), a.bankname(), a.bik()}))
                                   hits.push_back(&a);
                           }
                           pageOut(hits, in, out, out.mutable_bankaccounts());
                           return grpc::Status::OK;
                       });
}

// Adds a bank account, identified within the organisation by its settlement account number.
grpc::ServerUnaryReactor *WsOrgsService::CreateBankAccount(grpc::CallbackServerContext *ctx,
                                                           const morlan::CreateWsBankAccountRequest *request,
                                                           morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "CreateBankAccount", request, response,
                       [](const morlan::CreateWsBankAccountRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Bank account created");
                               // putBankAccount is given the number to look for and a callback
                               // that fills in the remaining fields. The callback leaves the
                               // number alone, since it is the account's identity and is passed
                               // separately.
                               return org_records::putBankAccount(
                                   org, in.settlementaccount(), true, [&](morlan::WsOrgBankAccountMessage &a) {
                                       a.set_kpp(in.kpp());
                                       a.set_bankname(in.bankname());
                                       a.set_bik(in.bik());
                                       a.set_correspondentaccount(in.correspondentaccount());
                                   });
                           });
                       });
}

// Changes the details of an existing account. The settlement account number selects the account
// and cannot be changed here; a new number means deleting the account and creating another.
grpc::ServerUnaryReactor *WsOrgsService::UpdateBankAccount(grpc::CallbackServerContext *ctx,
                                                           const morlan::UpdateWsBankAccountRequest *request,
                                                           morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "UpdateBankAccount", request, response,
                       [](const morlan::UpdateWsBankAccountRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Bank account updated");
                               return org_records::putBankAccount(
                                   org, in.settlementaccount(), false, [&](morlan::WsOrgBankAccountMessage &a) {
                                       // All four fields are overwritten, so one left empty in the
                                       // request ends up empty in the account. The same four are
                                       // set on creation, and a new account field would have to be
                                       // added in both places.
                                       a.set_kpp(in.kpp());
                                       a.set_bankname(in.bankname());
                                       a.set_bik(in.bik());
                                       a.set_correspondentaccount(in.correspondentaccount());
                                   });
                           });
                       });
}

// Removes the account by its settlement account number alone; the KPP plays no part in the choice.
grpc::ServerUnaryReactor *WsOrgsService::DeleteBankAccount(grpc::CallbackServerContext *ctx,
                                                           const morlan::DeleteWsBankAccountRequest *request,
                                                           morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "DeleteBankAccount", request, response,
                       [](const morlan::DeleteWsBankAccountRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Bank account deleted");
                               return org_records::removeBankAccount(org, in.settlementaccount());
                           });
                       });
}

// Returns the whole phone list in its stored order, with no search or paging, unlike branches and
// accounts.
grpc::ServerUnaryReactor *WsOrgsService::GetPhones(grpc::CallbackServerContext *ctx,
                                                   const morlan::GetWsPhonesRequest *request,
                                                   morlan::GetWsPhonesResponse *response)
{
    return serveWsOrgs(m_host, ctx, "GetPhones", request, response,
                       [](const morlan::GetWsPhonesRequest &in, morlan::GetWsPhonesResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           const morlan::WsOrg *org = s.find(ws, in.inn());
                           if (!org)
                               return orgNotFound();
                           *out.mutable_phones() = org->phones();
                           return grpc::Status::OK;
                       });
}

// Phones are plain strings in a repeated field, with no id of their own. The text itself
// identifies an entry in the update and delete calls.
grpc::ServerUnaryReactor *WsOrgsService::CreatePhone(grpc::CallbackServerContext *ctx,
                                                     const morlan::CreateWsPhoneRequest *request,
                                                     morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "CreatePhone", request, response,
                       [](const morlan::CreateWsPhoneRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Added");
                               return org_records::addText(*org.mutable_phones(), in.phone());
                           });
                       });
}

// Finds the entry by its old text and puts the new text in its place, so the caller has to know
// the stored text.
grpc::ServerUnaryReactor *WsOrgsService::UpdatePhone(grpc::CallbackServerContext *ctx,
                                                     const morlan::UpdateWsPhoneRequest *request,
                                                     morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "UpdatePhone", request, response,
                       [](const morlan::UpdateWsPhoneRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Changed");
                               // The order matters: the old text comes first and the new one
                               // second. Both are strings, so the compiler would not notice a
                               // swap.
                               return org_records::replaceText(*org.mutable_phones(), in.oldphone(), in.newphone());
                           });
                       });
}

// Removes the entry whose text the request gives. The helper works on the stored list directly, so
// there is nothing to write back.
grpc::ServerUnaryReactor *WsOrgsService::DeletePhone(grpc::CallbackServerContext *ctx,
                                                     const morlan::DeleteWsPhoneRequest *request,
                                                     morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "DeletePhone", request, response,
                       [](const morlan::DeleteWsPhoneRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Removed");
                               return org_records::removeText(*org.mutable_phones(), in.phone());
                           });
                       });
}

// The email counterpart of GetPhones: the full list, or the not-found error when the workspace has
// no such organisation.
grpc::ServerUnaryReactor *WsOrgsService::GetEmails(grpc::CallbackServerContext *ctx,
                                                   const morlan::GetWsEmailsRequest *request,
                                                   morlan::GetWsEmailsResponse *response)
{
    return serveWsOrgs(m_host, ctx, "GetEmails", request, response,
                       [](const morlan::GetWsEmailsRequest &in, morlan::GetWsEmailsResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           const morlan::WsOrg *org = s.find(ws, in.inn());
                           if (!org)
                               return orgNotFound();
                           *out.mutable_emails() = org->emails();
                           return grpc::Status::OK;
                       });
}

// Emails use the same text helpers as phones, on their own list. A change to addText, replaceText
// or removeText therefore affects both kinds of contact.
grpc::ServerUnaryReactor *WsOrgsService::CreateEmail(grpc::CallbackServerContext *ctx,
                                                     const morlan::CreateWsEmailRequest *request,
                                                     morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "CreateEmail", request, response,
                       [](const morlan::CreateWsEmailRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Added");
                               return org_records::addText(*org.mutable_emails(), in.email());
                           });
                       });
}

// Works like UpdatePhone, with the old address selecting the entry to replace.
grpc::ServerUnaryReactor *WsOrgsService::UpdateEmail(grpc::CallbackServerContext *ctx,
                                                     const morlan::UpdateWsEmailRequest *request,
                                                     morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "UpdateEmail", request, response,
                       [](const morlan::UpdateWsEmailRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Changed");
                               return org_records::replaceText(*org.mutable_emails(), in.oldemail(), in.newemail());
                           });
                       });
}

// Removes an address by its text. Like the other edits, it stamps the organisation's update time
// only when the helper reports success.
grpc::ServerUnaryReactor *WsOrgsService::DeleteEmail(grpc::CallbackServerContext *ctx,
                                                     const morlan::DeleteWsEmailRequest *request,
                                                     morlan::MessageResponse *response)
{
    return serveWsOrgs(m_host, ctx, "DeleteEmail", request, response,
                       [](const morlan::DeleteWsEmailRequest &in, morlan::MessageResponse &out, WsOrgsState &s,
                          OrgsState &orgs, const std::string &ws) {
                           (void)orgs;
                           return onOrg(s, ws, in.inn(), [&](morlan::WsOrg &org) {
                               out.set_message("Removed");
                               return org_records::removeText(*org.mutable_emails(), in.email());
                           });
                       });
}

} // namespace testservice
