/*
 * Turns calls about organisations, their branches, bank accounts, phones and emails into gRPC
 * requests and the replies into Qt-side values. Each method is a coroutine with the same path:
 * fill a fresh protobuf request, await _callRpc, then convert the reply into a DTO, a model, a
 * string list or the message text. The methods share no state of their own and pass nothing to one
 * another. Arguments after the token stand in alphabetical order, not by importance, so several
 * QString parameters side by side are easy to swap without a compile error.
 */
#include "data/client/grpc_api_client_proto_forms.h"

#include "orgs.grpc.pb.h"

#include "data/dto_lists.h"

// OrgsService: the global organisation directory.

namespace {

// CreateOrgRequest and UpdateOrgRequest carry the same fields: the
// requisites of the organisation; its branches, bank accounts, source and
// dates have operations of their own or are the service's.
template <typename Request>
void fillOrgRequest(Request &r, const OrgModel &org) {
    using grpc_convert::text;
    // The text setters run whether or not the model has a value, so a partly filled OrgModel does
    // not turn into a request with only the changed fields. The template is needed because the two
    // generated request classes share these setters by name only.
    r.set_inn(text(org.inn));
    r.set_ogrn(text(org.ogrn));
    r.set_kpp(text(org.kpp));
    r.set_fullname(text(org.fullName));
    r.set_shortname(text(org.shortName));
    r.set_managementfullname(text(org.managementFullName));
    r.set_managementshortname(text(org.managementShortName));
    r.set_managementpost(text(org.managementPost));
    r.set_addressfull(text(org.addressFull));
    r.set_actualaddress(text(org.actualAddress));
    r.set_okved(text(org.okved));
    r.set_okvedtype(text(org.okvedType));
    r.set_okpo(text(org.okpo));
    r.set_okato(text(org.okato));
    r.set_oktmo(text(org.oktmo));
    r.set_okogu(text(org.okogu));
    r.set_okfs(text(org.okfs));
    // A missing count goes out as 0, so a model without a count and a model with zero branches
    // give the same request.
    r.set_branchcount(org.branchCount.value_or(0));
    // An absent list and an empty list both add nothing, so the request cannot tell them apart.
    // The value_or call returns a list by value, and the range-for keeps that temporary alive for
    // the whole loop.
    for (const QString &phone : org.phones.value_or(QStringList()))
        r.add_phones(phone.toStdString());
    for (const QString &email : org.emails.value_or(QStringList()))
        r.add_emails(email.toStdString());
    // Calling mutable_registrationdate() creates the submessage and marks it as present, even if
    // nothing is written to it. The check therefore has to come first, so that an unknown date
    // stays unset instead of arriving as an empty timestamp. The conversion is called from a free
    // function, so it must remain a public static member of GrpcApiClient.
    if (org.registrationDate)
        *r.mutable_registrationdate() = GrpcApiClient::_dateToTimestamp(org.registrationDate);
    if (org.ogrnDate)
        *r.mutable_ogrndate() = GrpcApiClient::_dateToTimestamp(org.ogrnDate);
}

} // namespace

// Parameters are taken by value here and in the other coroutines because they are then stored in
// the coroutine frame and outlive the caller's arguments across the suspension. A reference
// parameter could dangle once the call is suspended.
QCoro::Task<OrgsListPaginatedDto> GrpcApiClient::listOrgs(QString token, int limit, int page,
                                                          std::optional<QString> search, std::optional<QString> sortBy,
                                                          std::optional<QString> sortOrder) {
    morlan::ListOrgsRequest request;
    // Page and limit are required here and are sent as given, unlike in searchOrgs, where missing
    // values get defaults.
    request.set_page(page);
    request.set_limit(limit);
    request.set_search(grpc_convert::text(search));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    // The options come from a lambda, so they are built when _callRpc invokes it and not at this
    // point. Capturing token by reference works because the token lives in this coroutine's frame
    // until the coroutine ends. The reply type, the name string and the macro arguments each name
    // the same RPC separately, so a copied method needs all three changed together. The request is
    // moved from and must not be read afterwards.
    const auto reply = co_await _callRpc<morlan::OrgsListResponse>(
        QStringLiteral("OrgsService.List"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, List));
    co_return OrgsListPaginatedDto::fromProto(reply);
}

// There is nothing to fill in, so an empty request is passed directly. No page or limit is sent,
// and the caller gets the list from a single reply.
QCoro::Task<QStringList> GrpcApiClient::listINNs(QString token) {
    const auto reply = co_await _callRpc<morlan::ListINNsResponse>(
        QStringLiteral("OrgsService.ListINNs"), morlan::ListINNsRequest(),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(orgs, ListINNs));
    co_return DtoLists::stringList(reply.inns());
}

QCoro::Task<SearchOrgsResultDto> GrpcApiClient::searchOrgs(QString token, std::optional<int> limit,
                                                           std::optional<int> page, QString query,
                                                           std::optional<QString> sortBy,
                                                           std::optional<QString> sortOrder, QStringList status,
                                                           std::optional<QString> type) {
    morlan::SearchOrgsRequest request;
    request.set_query(query.toStdString());
    // Statuses are appended in the caller's order, duplicates included. An empty list leaves the
    // repeated field empty.
    for (const QString &s : status)
        request.add_status(s.toStdString());
    // Defaults replace only missing values: with neither given the request asks for page 1 with 20
    // entries, while page 3 and limit 50 go out unchanged. An explicit 0 is also sent as 0, since
    // value_or does not check the range.
    request.set_page(page.value_or(1));
    request.set_limit(limit.value_or(20));
    request.set_type(grpc_convert::text(type));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    const auto reply = co_await _callRpc<morlan::SearchOrgsResponse>(
        QStringLiteral("OrgsService.Search"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, Search));
    co_return SearchOrgsResultDto::fromProto(reply);
}

QCoro::Task<OrgModel> GrpcApiClient::getOrg(QString token, QString inn) {
    morlan::GetOrgRequest request;
    // toStdString encodes as UTF-8, which protobuf string fields require, and fromStdString
    // decodes the replies in the same way.
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::OrgResponse>(
        QStringLiteral("OrgsService.Get"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, Get));
    // If the reply has no org set, protobuf's getter returns a default instance, so the result is
    // a model built from an empty message and not an error raised here.
    co_return OrgModel::fromProto(reply.org());
}

// Returns the text of the service's message, not the new organisation. A caller that needs the
// stored record has to ask for it with getOrg.
QCoro::Task<QString> GrpcApiClient::createOrg(QString token, OrgModel org) {
    morlan::CreateOrgRequest request;
    fillOrgRequest(request, org);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.Create"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, Create));
    co_return QString::fromStdString(reply.message());
}

// The organisation is named only by the INN inside the model, as there is no separate key
// argument. The same filling code as in createOrg is used, so a field added there reaches both
// requests.
QCoro::Task<QString> GrpcApiClient::updateOrg(QString token, OrgModel org) {
    morlan::UpdateOrgRequest request;
    fillOrgRequest(request, org);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.Update"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, Update));
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<QString> GrpcApiClient::deleteOrg(QString token, QString inn) {
    morlan::DeleteOrgRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.Delete"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, Delete));
    co_return QString::fromStdString(reply.message());
}

// The INNs go out in one request, without removing duplicates or stopping early on an empty list:
// two INNs give two entries, none gives a request with no entries.
QCoro::Task<DeleteOrgBatchResultDto> GrpcApiClient::deleteOrgBatch(QString token, QStringList inns) {
    morlan::DeleteOrgBatchRequest request;
    for (const QString &inn : inns)
        request.add_inns(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::DeleteOrgBatchResponse>(
        QStringLiteral("OrgsService.DeleteBatch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, DeleteBatch));
    // The reply is parsed by the general batch type, and the braces wrap that value in the result
    // type specific to this operation.
    co_return DeleteOrgBatchResultDto{DeletedBatchResultDto::fromProto(reply)};
}

// Sends only the INN, whereas createOrg needs a filled model; the requisites are not supplied by
// the caller here.
QCoro::Task<QString> GrpcApiClient::fetchCreate(QString token, QString inn) {
    morlan::FetchCreateRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.FetchCreate"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, FetchCreate));
    co_return QString::fromStdString(reply.message());
}

// Like fetchCreate, takes an INN and no model, so the caller passes no new values. The result is
// the message text; the changed record has to be read separately.
QCoro::Task<QString> GrpcApiClient::fetchUpdate(QString token, QString inn) {
    morlan::FetchUpdateRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.FetchUpdate"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, FetchUpdate));
    co_return QString::fromStdString(reply.message());
}

// Batch form of fetchUpdate: one RPC for the whole list instead of one call per INN. The reply is
// structured and is converted to a DTO, not reduced to a message string.
QCoro::Task<FetchUpdateBatchResultDto> GrpcApiClient::fetchUpdateBatch(QString token, QStringList inns) {
    morlan::FetchUpdateBatchRequest request;
    for (const QString &inn : inns)
        request.add_inns(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::FetchUpdateBatchResponse>(
        QStringLiteral("OrgsService.FetchUpdateBatch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(orgs, FetchUpdateBatch));
    co_return FetchUpdateBatchResultDto::fromProto(reply);
}

// Lists the branches of the one organisation named by inn. Paging works as in searchOrgs, with
// page 1 and limit 20 when the caller gives none, and the sort and search texts are optional.
QCoro::Task<BranchesListPaginatedDto> GrpcApiClient::listBranches(QString token, QString inn, std::optional<int> limit,
                                                                  std::optional<int> page,
                                                                  std::optional<QString> search,
                                                                  std::optional<QString> sortBy,
                                                                  std::optional<QString> sortOrder) {
    morlan::ListBranchesRequest request;
    request.set_inn(inn.toStdString());
    request.set_page(page.value_or(1));
    request.set_limit(limit.value_or(20));
    request.set_search(grpc_convert::text(search));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    const auto reply = co_await _callRpc<morlan::ListBranchesResponse>(
        QStringLiteral("OrgsService.ListBranches"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(orgs, ListBranches));
    co_return BranchesListPaginatedDto::fromProto(reply);
}

// The INN names the owning organisation and travels beside the branch message, so it has to be
// passed even when the caller already holds the branch model.
QCoro::Task<QString> GrpcApiClient::createBranch(QString token, OrgBranchModel branch, QString inn) {
    morlan::CreateBranchRequest request;
    request.set_inn(inn.toStdString());
    *request.mutable_branch() = _branchToProto(branch);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.CreateBranch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, CreateBranch));
    co_return QString::fromStdString(reply.message());
}

// Only the INN and the converted branch are sent. There is no argument for a previous KPP, so the
// model itself has to say which branch is meant.
QCoro::Task<QString> GrpcApiClient::updateBranch(QString token, OrgBranchModel branch, QString inn) {
    morlan::UpdateBranchRequest request;
    request.set_inn(inn.toStdString());
    *request.mutable_branch() = _branchToProto(branch);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.UpdateBranch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, UpdateBranch));
    co_return QString::fromStdString(reply.message());
}

// A branch is addressed by two keys, the INN of the organisation and the KPP of the branch. Both
// are plain strings, so swapping them still compiles.
QCoro::Task<QString> GrpcApiClient::deleteBranch(QString token, QString inn, QString kpp) {
    morlan::DeleteBranchRequest request;
    request.set_inn(inn.toStdString());
    request.set_kpp(kpp.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.DeleteBranch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, DeleteBranch));
    co_return QString::fromStdString(reply.message());
}

// Same request shape and paging defaults as listBranches, so a change to the defaults has to be
// made in both, and in searchOrgs, to keep them alike.
QCoro::Task<BankAccountsListPaginatedDto> GrpcApiClient::listBankAccounts(QString token, QString inn,
                                                                          std::optional<int> limit,
                                                                          std::optional<int> page,
                                                                          std::optional<QString> search,
                                                                          std::optional<QString> sortBy,
                                                                          std::optional<QString> sortOrder) {
    morlan::ListBankAccountsRequest request;
    request.set_inn(inn.toStdString());
    request.set_page(page.value_or(1));
    request.set_limit(limit.value_or(20));
    request.set_search(grpc_convert::text(search));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    const auto reply = co_await _callRpc<morlan::ListBankAccountsResponse>(
        QStringLiteral("OrgsService.ListBankAccounts"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(orgs, ListBankAccounts));
    co_return BankAccountsListPaginatedDto::fromProto(reply);
}

// The account is converted by the same helper as in updateBankAccount, so both requests carry an
// account in the same form.
QCoro::Task<QString> GrpcApiClient::createBankAccount(QString token, OrgBankAccountModel bankAccount, QString inn) {
    morlan::CreateBankAccountRequest request;
    request.set_inn(inn.toStdString());
    *request.mutable_bankaccount() = _bankAccountToProto(bankAccount);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.CreateBankAccount"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, CreateBankAccount));
    co_return QString::fromStdString(reply.message());
}

// As with updateBranch, no old key is passed: the request holds the INN and the new account data,
// with no separate field for a former settlement account number.
QCoro::Task<QString> GrpcApiClient::updateBankAccount(QString token, OrgBankAccountModel bankAccount, QString inn) {
    morlan::UpdateBankAccountRequest request;
    request.set_inn(inn.toStdString());
    *request.mutable_bankaccount() = _bankAccountToProto(bankAccount);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.UpdateBankAccount"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, UpdateBankAccount));
    co_return QString::fromStdString(reply.message());
}

// Needs the INN together with the settlement account number, not the whole account model.
QCoro::Task<QString> GrpcApiClient::deleteBankAccount(QString token, QString inn, QString settlementAccount) {
    morlan::DeleteBankAccountRequest request;
    request.set_inn(inn.toStdString());
    request.set_settlementaccount(settlementAccount.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.DeleteBankAccount"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, DeleteBankAccount));
    co_return QString::fromStdString(reply.message());
}

// Reads the phones alone, without loading the full organisation through getOrg. The list is not
// paged.
QCoro::Task<QStringList> GrpcApiClient::getPhones(QString token, QString inn) {
    morlan::GetPhonesRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::GetPhonesResponse>(
        QStringLiteral("OrgsService.GetPhones"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, GetPhones));
    co_return DtoLists::stringList(reply.phones());
}

// Adds one number to the organisation given by inn; the number is sent as typed, with no
// formatting or checking here.
QCoro::Task<QString> GrpcApiClient::createPhone(QString token, QString inn, QString phone) {
    morlan::CreatePhoneRequest request;
    request.set_inn(inn.toStdString());
    request.set_phone(phone.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.CreatePhone"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, CreatePhone));
    co_return QString::fromStdString(reply.message());
}

// A phone has no id, so the old number itself serves as the key for the change. The new number
// comes before the old one in the parameters, while the request is filled old first; swapping the
// arguments would ask for the reverse replacement.
QCoro::Task<QString> GrpcApiClient::updatePhone(QString token, QString inn, QString newPhone, QString oldPhone) {
    morlan::UpdatePhoneRequest request;
    request.set_inn(inn.toStdString());
    request.set_oldphone(oldPhone.toStdString());
    request.set_newphone(newPhone.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.UpdatePhone"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, UpdatePhone));
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<QString> GrpcApiClient::deletePhone(QString token, QString inn, QString phone) {
    morlan::DeletePhoneRequest request;
    request.set_inn(inn.toStdString());
    request.set_phone(phone.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.DeletePhone"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, DeletePhone));
    co_return QString::fromStdString(reply.message());
}

// Counterpart of getPhones for emails, with the same unpaged list of strings as its result.
QCoro::Task<QStringList> GrpcApiClient::getEmails(QString token, QString inn) {
    morlan::GetEmailsRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::GetEmailsResponse>(
        QStringLiteral("OrgsService.GetEmails"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, GetEmails));
    co_return DtoLists::stringList(reply.emails());
}

// The email comes before the INN here, the opposite of createPhone, where the INN is first. Both
// are QString, so a call copied from the phone version compiles with the values exchanged.
QCoro::Task<QString> GrpcApiClient::createEmail(QString token, QString email, QString inn) {
    morlan::CreateEmailRequest request;
    request.set_inn(inn.toStdString());
    request.set_email(email.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.CreateEmail"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, CreateEmail));
    co_return QString::fromStdString(reply.message());
}

// Works like updatePhone: the old address is the key, and the new one precedes it in the parameter
// list.
QCoro::Task<QString> GrpcApiClient::updateEmail(QString token, QString inn, QString newEmail, QString oldEmail) {
    morlan::UpdateEmailRequest request;
    request.set_inn(inn.toStdString());
    request.set_oldemail(oldEmail.toStdString());
    request.set_newemail(newEmail.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.UpdateEmail"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, UpdateEmail));
    co_return QString::fromStdString(reply.message());
}

// Takes the email first and the INN second, unlike deletePhone.
QCoro::Task<QString> GrpcApiClient::deleteEmail(QString token, QString email, QString inn) {
    morlan::DeleteEmailRequest request;
    request.set_inn(inn.toStdString());
    request.set_email(email.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("OrgsService.DeleteEmail"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(orgs, DeleteEmail));
    co_return QString::fromStdString(reply.message());
}
