/*
 * Serves the gRPC calls on a directory of organisations keyed by INN, held in OrgsState beside a
 * second map that plays the outside registry. Each handler passes serveOrgs a lambda, which works
 * on the request, the response and the locked state once the caller has got through the sign-in
 * check. Reads copy entries or a page of matches into the response. Edits of a single entry's
 * details, branches, accounts, phones and e-mails go through onOrg, which finds the entry and
 * stamps its update time on success, while creation and registry refreshes set their own
 * timestamps. The outside map is only read here, and the directory keeps copies of its records.
 */
#include "orgs_service.h"
#include "service_registry.h"

#include "directory_errors.h"
#include "directory_paging.h"
#include "jwt_helper.h"
#include "org_records.h"
#include "orgs_state.h"
#include "service_host.h"

#include <cctype>

namespace testservice {

namespace {

using org_records::now;
using org_records::orgNotFound;

// Looks at length and digits only: "7701234567" passes, the nine characters of "770123456" do not,
// and neither does a ten-character string with a space in it. Only the two creating methods call
// this; the others look the INN up as given, so a malformed one simply is not found.
bool validInn(const std::string& inn)
{
    if (inn.size() != 10 && inn.size() != 12)
        return false;
    // The unsigned type matters: std::isdigit is undefined for negative values, which a plain char
    // can hold for bytes of non-ASCII text such as Cyrillic.
    for (unsigned char c : inn) {
        if (!std::isdigit(c))
            return false;
    }
    return true;
}

// Shared by Create and FetchCreate so that both refuse a malformed INN with the same pair of
// texts, English and Russian.
grpc::Status badInn() { return invalid("The INN must be 10 or 12 digits", "ИНН должен состоять из 10 или 12 цифр"); }

// Every method: the caller signed in, the directory locked.
template <typename Req, typename Resp, typename Body>
grpc::ServerUnaryReactor* serveOrgs(ServiceHost& host, grpc::CallbackServerContext* ctx, const char* method,
                                    const Req* request, Resp* response, Body body)
{
    // The full method path is built here from the short name, so the name given by a handler must
    // match the RPC name in the proto service. The handler lambda keeps its own copy of body but
    // only a reference to host, which therefore has to outlive the call.
    return host.serve(ctx, std::string("/morlan.OrgsService/") + method, request, response,
                      [&host, body](const Req& in, Resp& out, const RecordedCall& call) {
                          // The state is reached only from inside the signed-in callback. The
                          // signed-in identity passed to the lambda goes unused, since the
                          // directory is shared and no handler treats callers differently.
                          return asSignedIn(host.state(), call, [&](const std::string&) {
                              // The body runs wholly inside this callback, so its lookup and the
                              // change that follows form one step under the lock. References and
                              // iterators into s must not be kept after it returns.
                              return host.state().with<OrgsState>([&](OrgsState& s) { return body(in, out, s); });
                          });
                      });
}

// Runs `body(org)` on the directory entry with the INN.
template <typename Body>
grpc::Status onOrg(OrgsState& s, const std::string& inn, Body body)
{
    // With an unknown INN the body is never run, so its own checks come second: the caller hears
    // about the missing organisation before any complaint about the other fields.
    auto it = s.directory.find(inn);
    if (it == s.directory.end())
        return orgNotFound();
    // The body edits the stored entry in place and nothing is rolled back if it fails. A body must
    // therefore do its checks before its first change.
    grpc::Status status = body(it->second);
    // Only a successful body moves the update time; a refused edit leaves the old stamp.
    if (status.ok())
        *it->second.mutable_updatedat() = now();
    return status;
}

// Copies the fields that the create and update requests have in common, which is why it is a
// template: the two message types are unrelated but offer the same accessors. This is a full
// replacement, not a merge, so a text left empty in the request empties the stored one, and the
// phone and e-mail lists are replaced whole. The INN, branches, bank accounts, branch count,
// source and timestamps are left to the caller.
template <typename Request>
void applyRequisites(morlan::Org& org, const Request& in)
{
    org.set_ogrn(in.ogrn());
    org.set_kpp(in.kpp());
    org.set_fullname(in.fullname());
    org.set_shortname(in.shortname());
    org.set_managementfullname(in.managementfullname());
    org.set_managementshortname(in.managementshortname());
    org.set_managementpost(in.managementpost());
    org.set_addressfull(in.addressfull());
    org.set_actualaddress(in.actualaddress());
    org.set_okved(in.okved());
    org.set_okvedtype(in.okvedtype());
    org.set_okpo(in.okpo());
    org.set_okato(in.okato());
    org.set_oktmo(in.oktmo());
    org.set_okogu(in.okogu());
    org.set_okfs(in.okfs());
    *org.mutable_phones() = in.phones();
    *org.mutable_emails() = in.emails();
    // Dates are submessages with presence. Copying without the check would turn an absent date
    // into a present one holding the default timestamp, so absence is carried over by clearing the
    // field.
    if (in.has_registrationdate())
        *org.mutable_registrationdate() = in.registrationdate();
    else
        org.clear_registrationdate();
    if (in.has_ogrndate())
        *org.mutable_ogrndate() = in.ogrndate();
    else
        org.clear_ogrndate();
}

// The requisites the outside registry holds for the INN, into a directory entry.
void refreshFrom(const morlan::Org& external, morlan::Org& org)
{
    // These must be real copies, taken before the assignment below overwrites the entry. Plain
    // auto drops the reference the accessors return; with auto& the saved lists would change along
    // with org.
    const auto branches = org.branches();
    const auto accounts = org.bankaccounts();
    const auto phones = org.phones();
    const auto emails = org.emails();
    // An existing entry keeps its creation time. A blank one, as FetchCreate passes in, has none
    // and gets the current time.
    const auto createdAt = org.has_createdat() ? org.createdat() : now();
    // Replaces the whole message, including fields this function does not name. A new field that
    // belongs to the directory rather than the registry has to be saved above and put back below,
    // or each refresh will wipe it.
    org = external;
    *org.mutable_branches() = branches;
    *org.mutable_bankaccounts() = accounts;
    *org.mutable_phones() = phones;
    *org.mutable_emails() = emails;
    // Counted from the branches that were kept, not taken from the registry. An entry with 2
    // branches refreshed from a record that claims 5 ends with 2; a branch count set by hand
    // through Update is also overwritten here.
    org.set_branchcount(branches.size());
    // The assignment brought in the registry record's own source value, so the entry is marked
    // again as belonging to the directory, with the same mark that Create uses.
    org.set_source("db");
    *org.mutable_createdat() = createdAt;
    *org.mutable_updatedat() = now();
}

} // namespace

// The host is handed to the base class, whose m_host the handlers then use; the service keeps no
// state of its own.
OrgsService::OrgsService(ServiceHost& host)
    : HostedService(host)
{
}

// Returns the service as a plain grpc::Service owned by the caller, so whoever hosts it needs no
// knowledge of the concrete class.
std::unique_ptr<grpc::Service> makeOrgsService(ServiceHost& host)
{
    return std::make_unique<OrgsService>(host);
}

grpc::ServerUnaryReactor* OrgsService::Get(grpc::CallbackServerContext* ctx, const morlan::GetOrgRequest* request,
                                           morlan::OrgResponse* response)
{
    return serveOrgs(m_host, ctx, "Get", request, response,
                     [](const morlan::GetOrgRequest& in, morlan::OrgResponse& out, OrgsState& s) {
                         // find is used rather than operator[], which would add an empty
                         // organisation to the directory for each unknown INN.
                         auto it = s.directory.find(in.inn());
                         if (it == s.directory.end())
                             return orgNotFound();
                         *out.mutable_org() = it->second;
                         // The entry has been copied into the response by now, so what is sent
                         // does not depend on the directory after the lock is released.
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::ListINNs(grpc::CallbackServerContext* ctx, const morlan::ListINNsRequest* request,
                                                morlan::ListINNsResponse* response)
{
    return serveOrgs(m_host, ctx, "ListINNs", request, response,
                     [](const morlan::ListINNsRequest&, morlan::ListINNsResponse& out, OrgsState& s) {
                         // Lists the map's keys, not the inn field of the entries, so these are
                         // the very values the lookups in the other methods accept. There is no
                         // paging, and an empty directory gives an empty list with an OK status.
                         for (const auto& [inn, org] : s.directory)
                             out.add_inns(inn);
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::List(grpc::CallbackServerContext* ctx, const morlan::ListOrgsRequest* request,
                                            morlan::OrgsListResponse* response)
{
    return serveOrgs(m_host, ctx, "List", request, response,
                     [](const morlan::ListOrgsRequest& in, morlan::OrgsListResponse& out, OrgsState& s) {
                         // Pointers spare copying each match before the page is cut. They point
                         // into the directory and hold only while the lock is held and no entry is
                         // removed.
                         std::vector<const morlan::Org*> hits;
                         for (const auto& [inn, org] : s.directory) {
                             if (matchesSearch(in.search(), {org.inn(), org.fullname(), org.shortname()}))
                                 hits.push_back(&org);
                         }
                         // pageOut receives the request for its paging fields and the response
                         // both for itself and for the list to fill, which lets differently typed
                         // lists share it.
                         pageOut(hits, in, out, out.mutable_orgs());
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::Search(grpc::CallbackServerContext* ctx,
                                              const morlan::SearchOrgsRequest* request,
                                              morlan::SearchOrgsResponse* response)
{
    return serveOrgs(
        m_host, ctx, "Search", request, response,
        [](const morlan::SearchOrgsRequest& in, morlan::SearchOrgsResponse& out, OrgsState& s) {
            // Unlike List, which passes its search text on as it comes, a search without a query
            // is refused.
            if (in.query().empty())
                return invalid("The query must not be empty", "Запрос не может быть пустым");
            // An empty status list in the request means no restriction. Otherwise the status has
            // to equal one of the listed strings exactly, case included.
            auto statusAllowed = [&in](const std::string& status) {
                if (in.status().empty())
                    return true;
                for (const std::string& allowed : in.status()) {
                    if (allowed == status)
                        return true;
                }
                return false;
            };
            // Entries of the directory first, then the outside registry's matches that are not in it.
            std::vector<const morlan::Org*> hits;
            int fromDirectory = 0;
            // The status filter is not applied to directory entries: the status is kept beside the
            // organisation in the external map, not read from the entry here. A search limited to
            // one status can therefore still return directory entries.
            for (const auto& [inn, org] : s.directory) {
                if (matchesSearch(in.query(), {org.inn(), org.fullname(), org.shortname()})) {
                    hits.push_back(&org);
                    ++fromDirectory;
                }
            }
            int fromOutside = 0;
            for (const auto& [inn, e] : s.external) {
                // An organisation already in the directory is skipped, so the same INN does not
                // turn up twice and the directory's version wins. The skip holds even if the
                // directory entry did not match the query, for instance because it was renamed.
                if (s.directory.count(inn) != 0 || !statusAllowed(e.status))
                    continue;
                if (matchesSearch(in.query(), {e.org.inn(), e.org.fullname(), e.org.shortname()})) {
                    hits.push_back(&e.org);
                    ++fromOutside;
                }
            }
            // Directory matches were pushed first, so they fill the earlier positions and registry
            // matches follow in the same numbering.
            pageOut(hits, in, out, out.mutable_orgs());
            // Both counts cover all the matches, not just the page returned. With 3 directory
            // matches and 2 registry matches, one of which is already in the directory, the counts
            // are 3 and 1.
            out.set_dbcount(fromDirectory);
            out.set_dadatacount(fromOutside);
            return grpc::Status::OK;
        });
}

grpc::ServerUnaryReactor* OrgsService::Create(grpc::CallbackServerContext* ctx, const morlan::CreateOrgRequest* request,
                                              morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "Create", request, response,
                     [](const morlan::CreateOrgRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         // The checks run from the request's own form to the directory's contents,
                         // and all come before the first write, so a refused request changes
                         // nothing.
                         if (!validInn(in.inn()))
                             return badInn();
                         if (in.fullname().empty())
                             return invalid("The full name must not be empty", "Полное наименование не может быть пустым");
                         if (s.directory.count(in.inn()) != 0)
                             return alreadyExists("The organisation is already in the directory",
                                                  "Организация уже есть в справочнике");
                         morlan::Org org;
                         // applyRequisites leaves the INN alone, so it is set here; List and
                         // Search match on this field, while lookups go by the map key. The two
                         // have to stay equal.
                         org.set_inn(in.inn());
                         applyRequisites(org, in);
                         // A new entry starts with no branches, whatever the request says about
                         // the organisation.
                         org.set_branchcount(0);
                         // The creation time is copied into the update time below rather than
                         // calling now() again, so a fresh entry has two identical stamps.
                         org.set_source("db");
                         *org.mutable_createdat() = now();
                         *org.mutable_updatedat() = org.createdat();
                         // operator[] would overwrite silently; the duplicate check above is what
                         // makes this an insertion.
                         s.directory[in.inn()] = org;
                         out.set_message("Organisation created");
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::FetchCreate(grpc::CallbackServerContext* ctx,
                                                   const morlan::FetchCreateRequest* request,
                                                   morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "FetchCreate", request, response,
                     [](const morlan::FetchCreateRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         if (!validInn(in.inn()))
                             return badInn();
                         // Checked before the registry is consulted, so an INN found in both
                         // places is reported as a duplicate. Refreshing an existing entry is the
                         // job of FetchUpdate.
                         if (s.directory.count(in.inn()) != 0)
                             return alreadyExists("The organisation is already in the directory",
                                                  "Организация уже есть в справочнике");
                         auto e = s.external.find(in.inn());
                         if (e == s.external.end())
                             return notFound("No organisation with this INN in the registry",
                                             "Организация с таким ИНН не найдена в реестре");
                         // refreshFrom keeps the target's own lists, and this target is blank. The
                         // new entry thus takes the registry's names, codes and addresses but
                         // starts with no branches, bank accounts, phones or e-mails, even if the
                         // registry record has some.
                         morlan::Org org;
                         refreshFrom(e->second.org, org);
                         s.directory[in.inn()] = org;
                         out.set_message("Organisation created");
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::Update(grpc::CallbackServerContext* ctx, const morlan::UpdateOrgRequest* request,
                                              morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "Update", request, response,
                     [](const morlan::UpdateOrgRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         // onOrg finds the entry and stamps it, so this body only checks and
                         // copies. The INN is the key of the lookup and cannot be changed by an
                         // update.
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             // Has to come before applyRequisites: onOrg does not undo changes, so
                             // a later check would leave a half-accepted edit in the directory.
                             if (in.fullname().empty())
                                 return invalid("The full name must not be empty",
                                                "Полное наименование не может быть пустым");
                             applyRequisites(org, in);
                             // The branch count is optional, and leaving it out keeps the stored
                             // number. This differs from the texts in applyRequisites, where an
                             // empty value overwrites.
                             if (in.has_branchcount())
                                 org.set_branchcount(in.branchcount());
                             out.set_message("Organisation updated");
                             return grpc::Status::OK;
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::Delete(grpc::CallbackServerContext* ctx, const morlan::DeleteOrgRequest* request,
                                              morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "Delete", request, response,
                     [](const morlan::DeleteOrgRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         // erase reports how many entries went, so one call both removes and tells
                         // whether the INN was known. The branches, accounts and contacts are part
                         // of the entry and go with it. If the registry also has the INN, Search
                         // can now offer it again as an outside match.
                         if (s.directory.erase(in.inn()) == 0)
                             return orgNotFound();
                         out.set_message("Organisation deleted");
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::DeleteBatch(grpc::CallbackServerContext* ctx,
                                                   const morlan::DeleteOrgBatchRequest* request,
                                                   morlan::DeleteOrgBatchResponse* response)
{
    return serveOrgs(m_host, ctx, "DeleteBatch", request, response,
                     [](const morlan::DeleteOrgBatchRequest& in, morlan::DeleteOrgBatchResponse& out, OrgsState& s) {
                         int deleted = 0;
                         // Each INN is handled on its own and a failure does not stop the rest or
                         // undo earlier deletions. The call returns OK even if nothing was
                         // deleted, so callers must read the count and the errors. An INN listed
                         // twice is deleted once and then reported as not found: a known A in the
                         // list A, A gives a count of 1 and one error.
                         for (const std::string& inn : in.inns()) {
                             if (s.directory.erase(inn) != 0)
                                 ++deleted;
                             else
                                 out.add_errors(inn + ": organisation not found");
                         }
                         out.set_deleted(deleted);
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::FetchUpdate(grpc::CallbackServerContext* ctx,
                                                   const morlan::FetchUpdateRequest* request,
                                                   morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "FetchUpdate", request, response,
                     [](const morlan::FetchUpdateRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         // onOrg is not used because refreshFrom sets the update time itself. The
                         // directory is checked first, so an INN unknown to both sides is reported
                         // as missing from the directory.
                         auto it = s.directory.find(in.inn());
                         if (it == s.directory.end())
                             return orgNotFound();
                         auto e = s.external.find(in.inn());
                         if (e == s.external.end())
                             return notFound("No organisation with this INN in the registry",
                                             "Организация с таким ИНН не найдена в реестре");
                         // The entry is rewritten in place through the iterator, so its key stays
                         // the same while its contents are replaced.
                         refreshFrom(e->second.org, it->second);
                         out.set_message("Organisation refreshed");
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::FetchUpdateBatch(grpc::CallbackServerContext* ctx,
                                                        const morlan::FetchUpdateBatchRequest* request,
                                                        morlan::FetchUpdateBatchResponse* response)
{
    return serveOrgs(
        m_host, ctx, "FetchUpdateBatch", request, response,
        [](const morlan::FetchUpdateBatchRequest& in, morlan::FetchUpdateBatchResponse& out, OrgsState& s) {
            int updated = 0;
            // A settable failure mode: while the counter is above zero, each batch call uses up
            // one unit and refreshes nothing. Set to 2, it makes the next two calls fail and lets
            // the third through. A call with an empty INN list uses up a unit too.
            if (s.batchAuthFailures > 0) {
                --s.batchAuthFailures;
                // One error for each requested INN, without the INN in the text, unlike the errors
                // further down. The status stays OK, so the failure shows only in the errors and
                // the zero count.
                for (int i = 0; i < in.inns_size(); ++i)
                    out.add_errors("token expired");
                out.set_updated(0);
                return grpc::Status::OK;
            }
            // INNs are taken one at a time, so a missing one leaves the others to be refreshed. An
            // INN given twice is refreshed twice and counted twice.
            for (const std::string& inn : in.inns()) {
                auto it = s.directory.find(inn);
                auto e = s.external.find(inn);
                // The directory is tested before the registry, the same order as in FetchUpdate,
                // so an INN missing from both yields a single error.
                if (it == s.directory.end())
                    out.add_errors(inn + ": organisation not found");
                else if (e == s.external.end())
                    out.add_errors(inn + ": not found in the registry");
                else {
                    // Timestamps and the kept lists are dealt with in refreshFrom, exactly as for
                    // a single refresh.
                    refreshFrom(e->second.org, it->second);
                    ++updated;
                }
            }
            out.set_updated(updated);
            return grpc::Status::OK;
        });
}

grpc::ServerUnaryReactor* OrgsService::ListBranches(grpc::CallbackServerContext* ctx,
                                                    const morlan::ListBranchesRequest* request,
                                                    morlan::ListBranchesResponse* response)
{
    return serveOrgs(m_host, ctx, "ListBranches", request, response,
                     [](const morlan::ListBranchesRequest& in, morlan::ListBranchesResponse& out, OrgsState& s) {
                         // A read, so the lookup is done directly: going through onOrg would move
                         // the entry's update time.
                         auto it = s.directory.find(in.inn());
                         if (it == s.directory.end())
                             return orgNotFound();
                         // The pointers lead into the entry's own branch list and are used up by
                         // pageOut before the lock is released.
                         std::vector<const morlan::OrgBranch*> hits;
                         for (const auto& b : it->second.branches()) {
                             if (matchesSearch(in.search(), {b.kpp(), b.addressfull()}))
                                 hits.push_back(&b);
                         }
                         pageOut(hits, in, out, out.mutable_branches());
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::CreateBranch(grpc::CallbackServerContext* ctx,
                                                    const morlan::CreateBranchRequest* request,
                                                    morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "CreateBranch", request, response,
                     [](const morlan::CreateBranchRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             // The message is set before the outcome is known. The status returned
                             // next decides whether the call succeeded, and a failed one also
                             // keeps onOrg from stamping the entry.
                             out.set_message("Branch created");
                             // The final argument is what separates creating from updating: true
                             // here, false in UpdateBranch, with the rest of the call the same.
                             return org_records::putBranch(org, in.branch().kpp(), in.branch().addressfull(), true);
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::UpdateBranch(grpc::CallbackServerContext* ctx,
                                                    const morlan::UpdateBranchRequest* request,
                                                    morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "UpdateBranch", request, response,
                     [](const morlan::UpdateBranchRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("Branch updated");
                             // The branch is named by the KPP inside the submitted branch; the
                             // request carries no separate old value, so this call has no way to
                             // say that a KPP is to be changed into another.
                             return org_records::putBranch(org, in.branch().kpp(), in.branch().addressfull(), false);
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::DeleteBranch(grpc::CallbackServerContext* ctx,
                                                    const morlan::DeleteBranchRequest* request,
                                                    morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "DeleteBranch", request, response,
                     [](const morlan::DeleteBranchRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("Branch deleted");
                             // Deleting needs only the KPP, which is taken straight from the
                             // request instead of from a branch message.
                             return org_records::removeBranch(org, in.kpp());
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::ListBankAccounts(grpc::CallbackServerContext* ctx,
                                                        const morlan::ListBankAccountsRequest* request,
                                                        morlan::ListBankAccountsResponse* response)
{
    return serveOrgs(
        m_host, ctx, "ListBankAccounts", request, response,
        [](const morlan::ListBankAccountsRequest& in, morlan::ListBankAccountsResponse& out, OrgsState& s) {
            auto it = s.directory.find(in.inn());
            if (it == s.directory.end())
                return orgNotFound();
            // The search covers the settlement account, the bank's name and the BIK; the
            // correspondent account and KPP are not searched.
            std::vector<const morlan::OrgBankAccount*> hits;
            for (const auto& a : it->second.bankaccounts()) {
                if (matchesSearch(in.search(), {a.settlementaccount(), a.bankname(), a.bik()}))
                    hits.push_back(&a);
            }
            pageOut(hits, in, out, out.mutable_bankaccounts());
            return grpc::Status::OK;
        });
}

namespace {

// Builds the step that copies an account's details, which putBankAccount takes as a parameter. The
// return type is deduced, so the definition has to stand above the first handler that uses it.
auto fillAccount(const morlan::OrgBankAccount& from)
{
    // The source account is captured by value, so the returned function stays usable after the
    // reference passed in is gone. The settlement account is not copied: it identifies the account
    // and is given to putBankAccount separately.
    return [from](morlan::OrgBankAccount& a) {
        a.set_kpp(from.kpp());
        a.set_bankname(from.bankname());
        a.set_bik(from.bik());
        a.set_correspondentaccount(from.correspondentaccount());
    };
}

} // namespace

grpc::ServerUnaryReactor* OrgsService::CreateBankAccount(grpc::CallbackServerContext* ctx,
                                                         const morlan::CreateBankAccountRequest* request,
                                                         morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "CreateBankAccount", request, response,
                     [](const morlan::CreateBankAccountRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("Bank account created");
                             // The same helper serves both creating and updating; true asks for a
                             // new account. The details travel as a function, so the list handling
                             // in org_records need not know the request's type.
                             return org_records::putBankAccount(org, in.bankaccount().settlementaccount(), true,
                                                                fillAccount(in.bankaccount()));
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::UpdateBankAccount(grpc::CallbackServerContext* ctx,
                                                         const morlan::UpdateBankAccountRequest* request,
                                                         morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "UpdateBankAccount", request, response,
                     [](const morlan::UpdateBankAccountRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("Bank account updated");
                             // With false the settlement account picks the account to change, and
                             // fillAccount replaces all four remaining details, so an empty one in
                             // the request blanks the stored value.
                             return org_records::putBankAccount(org, in.bankaccount().settlementaccount(), false,
                                                                fillAccount(in.bankaccount()));
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::DeleteBankAccount(grpc::CallbackServerContext* ctx,
                                                         const morlan::DeleteBankAccountRequest* request,
                                                         morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "DeleteBankAccount", request, response,
                     [](const morlan::DeleteBankAccountRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("Bank account deleted");
                             // The settlement account alone selects what is removed; the BIK plays
                             // no part.
                             return org_records::removeBankAccount(org, in.settlementaccount());
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::GetPhones(grpc::CallbackServerContext* ctx,
                                                 const morlan::GetPhonesRequest* request,
                                                 morlan::GetPhonesResponse* response)
{
    return serveOrgs(m_host, ctx, "GetPhones", request, response,
                     [](const morlan::GetPhonesRequest& in, morlan::GetPhonesResponse& out, OrgsState& s) {
                         // Returns the whole list, with neither search nor paging. An organisation
                         // without phones gives an empty list and OK, which differs from the error
                         // for an unknown INN.
                         auto it = s.directory.find(in.inn());
                         if (it == s.directory.end())
                             return orgNotFound();
                         *out.mutable_phones() = it->second.phones();
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::CreatePhone(grpc::CallbackServerContext* ctx,
                                                   const morlan::CreatePhoneRequest* request,
                                                   morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "CreatePhone", request, response,
                     [](const morlan::CreatePhoneRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("Phone added");
                             // The helper gets the entry's list itself, not a copy, so its change
                             // is stored at once. Phones and e-mails are both lists of strings and
                             // share these helpers.
                             return org_records::addText(*org.mutable_phones(), in.phone());
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::UpdatePhone(grpc::CallbackServerContext* ctx,
                                                   const morlan::UpdatePhoneRequest* request,
                                                   morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "UpdatePhone", request, response,
                     [](const morlan::UpdatePhoneRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("Phone changed");
                             // Phones have no identifier, so the old text is what selects the one
                             // to change; a client must send it as it was stored.
                             return org_records::replaceText(*org.mutable_phones(), in.oldphone(), in.newphone());
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::DeletePhone(grpc::CallbackServerContext* ctx,
                                                   const morlan::DeletePhoneRequest* request,
                                                   morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "DeletePhone", request, response,
                     [](const morlan::DeletePhoneRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("Phone removed");
                             // Removal likewise goes by the phone's text, and its status decides
                             // whether onOrg moves the update time.
                             return org_records::removeText(*org.mutable_phones(), in.phone());
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::GetEmails(grpc::CallbackServerContext* ctx,
                                                 const morlan::GetEmailsRequest* request,
                                                 morlan::GetEmailsResponse* response)
{
    return serveOrgs(m_host, ctx, "GetEmails", request, response,
                     [](const morlan::GetEmailsRequest& in, morlan::GetEmailsResponse& out, OrgsState& s) {
                         // Looked up directly for the same reason as in GetPhones: reading must
                         // not count as an update of the entry.
                         auto it = s.directory.find(in.inn());
                         if (it == s.directory.end())
                             return orgNotFound();
                         *out.mutable_emails() = it->second.emails();
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* OrgsService::CreateEmail(grpc::CallbackServerContext* ctx,
                                                   const morlan::CreateEmailRequest* request,
                                                   morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "CreateEmail", request, response,
                     [](const morlan::CreateEmailRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("E-mail added");
                             // The same path as for a phone, on the other list. This handler does
                             // no check of the address format itself.
                             return org_records::addText(*org.mutable_emails(), in.email());
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::UpdateEmail(grpc::CallbackServerContext* ctx,
                                                   const morlan::UpdateEmailRequest* request,
                                                   morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "UpdateEmail", request, response,
                     [](const morlan::UpdateEmailRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("E-mail changed");
                             // Both addresses come from the request; the old one is the key and
                             // the new one the replacement.
                             return org_records::replaceText(*org.mutable_emails(), in.oldemail(), in.newemail());
                         });
                     });
}

grpc::ServerUnaryReactor* OrgsService::DeleteEmail(grpc::CallbackServerContext* ctx,
                                                   const morlan::DeleteEmailRequest* request,
                                                   morlan::MessageResponse* response)
{
    return serveOrgs(m_host, ctx, "DeleteEmail", request, response,
                     [](const morlan::DeleteEmailRequest& in, morlan::MessageResponse& out, OrgsState& s) {
                         return onOrg(s, in.inn(), [&](morlan::Org& org) {
                             out.set_message("E-mail removed");
                             // Returns the helper's status unchanged, so a refusal reaches the
                             // caller through onOrg and serveOrgs.
                             return org_records::removeText(*org.mutable_emails(), in.email());
                         });
                     });
}

} // namespace testservice
