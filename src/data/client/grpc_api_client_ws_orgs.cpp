/*
 * Sends the organisation calls of the wsOrgs stub, and those for an organisation's branches, bank
 * accounts, phones and emails, as coroutines. Each method fills one protobuf request from Qt
 * values, awaits _callRpc with that request, and turns the reply into a DTO, a model, a string
 * list or the reply's message text. The methods take their arguments by value, because the
 * coroutine frame must own them while the call is suspended. Nothing here catches, so an exception
 * that leaves _callRpc reaches whoever awaits the task.
 */
#include "data/client/grpc_api_client_impl.h"

#include "ws_orgs.grpc.pb.h"

#include "data/dto_lists.h"

// WsOrgsService: the organisations of the connected workspace.

QCoro::Task<ListWsOrgsResponseDto> GrpcApiClient::listWsOrgs(QString token, int limit, int page,
                                                             std::optional<QString> search,
                                                             std::optional<QString> sortBy,
                                                             std::optional<QString> sortOrder) {
    // Here page and limit are plain ints and go out unchanged, so the caller must always choose
    // them; the branch and bank account lists below fill in defaults instead.
    morlan::ListWsOrgsRequest request;
    request.set_page(page);
    request.set_limit(limit);
    // The three optional texts go through grpc_convert::text because the protobuf setters take a
    // string, not a std::optional. The setters run whether or not the caller gave a value.
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    // The lambda holds token by reference and this by pointer. The reference stays valid across
    // the suspension because token is a by-value parameter living in the coroutine frame; the
    // client itself must outlive the task. The request is moved in, so it must not be read after
    // this statement. The quoted name is plain text that the compiler does not compare with the
    // method given to MORLAN_GRPC_CALL, so change both together. The same pattern repeats in the
    // methods below.
    const auto reply = co_await _callRpc<morlan::ListWsOrgsResponse>(
        QStringLiteral("WsOrgsService.List"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, List));
    co_return ListWsOrgsResponseDto::fromProto(reply);
}

// Looks up one organisation by its inn, which is sent as given with no check for an empty text.
QCoro::Task<WsOrgModel> GrpcApiClient::getWsOrg(QString token, QString inn) {
    morlan::GetWsOrgRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::WsOrgResponse>(
        QStringLiteral("WsOrgsService.Get"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, Get));
    // If the reply carries no org, the protobuf getter returns a default instance rather than
    // null, so fromProto then works on empty fields and no error is raised here.
    co_return WsOrgModel::fromProto(reply.org());
}

// Sends only the inn and gets back the same reply type as getWsOrg, so the caller receives the
// resulting organisation directly and needs no second request to read it.
QCoro::Task<WsOrgModel> GrpcApiClient::copyGlobalOrg(QString token, QString inn) {
    morlan::CopyGlobalOrgRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::WsOrgResponse>(
        QStringLiteral("WsOrgsService.CopyGlobal"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, CopyGlobal));
    co_return WsOrgModel::fromProto(reply.org());
}

// Sends the whole set of fields on each call: the inn and fullName are required, and the setter of
// each optional field runs even when the caller left it out. A caller that means to change one
// field should therefore pass the current values of the others too. Most parameters are texts in
// alphabetical order, not in the order of the request, so a swapped pair still compiles.
QCoro::Task<QString> GrpcApiClient::updateWsOrg(QString token, std::optional<QString> actualAddress,
                                                std::optional<QString> addressFull, std::optional<QString> alias,
                                                QString fullName, QString inn, std::optional<bool> isOwn,
                                                std::optional<QString> managementFullName,
                                                std::optional<QString> managementPost,
                                                std::optional<QString> managementShortName,
                                                std::optional<QString> notes, std::optional<QString> shortName) {
    morlan::UpdateWsOrgRequest request;
    request.set_inn(inn.toStdString());
    request.set_fullname(fullName.toStdString());
    request.set_shortname(grpc_convert::text(shortName));
    request.set_managementfullname(grpc_convert::text(managementFullName));
    request.set_managementshortname(grpc_convert::text(managementShortName));
    request.set_managementpost(grpc_convert::text(managementPost));
    request.set_addressfull(grpc_convert::text(addressFull));
    request.set_actualaddress(grpc_convert::text(actualAddress));
    request.set_alias(grpc_convert::text(alias));
    // No value and an explicit false both reach the request as false, so the caller cannot express
    // "leave as it is" through this field.
    request.set_isown(isOwn.value_or(false));
    request.set_notes(grpc_convert::text(notes));
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.Update"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, Update));
    // The result is the message text of the reply, not the updated organisation; a caller that
    // needs the new state has to fetch it again, for instance with getWsOrg.
    co_return QString::fromStdString(reply.message());
}

// Deletes a single organisation by inn; deleteWsOrgBatch carries several in one call.
QCoro::Task<QString> GrpcApiClient::deleteWsOrg(QString token, QString inn) {
    morlan::DeleteWsOrgRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.Delete"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, Delete));
    co_return QString::fromStdString(reply.message());
}

// Puts all the inns into one request, so three inns cost one call and not three. The result comes
// back as a DTO rather than as a message text.
QCoro::Task<DeleteWsOrgBatchResultDto> GrpcApiClient::deleteWsOrgBatch(QString token, QStringList inns) {
    morlan::DeleteWsOrgBatchRequest request;
    // Entries are appended in list order, and duplicates are kept. An empty list skips the loop,
    // yet the call is still made with no inns.
    for (const QString &inn : inns)
        request.add_inns(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::DeleteWsOrgBatchResponse>(
        QStringLiteral("WsOrgsService.DeleteBatch"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, DeleteBatch));
    // The shared DeletedBatchResultDto does the conversion, and the outer braces wrap it in the
    // type that belongs to this call.
    co_return DeleteWsOrgBatchResultDto{DeletedBatchResultDto::fromProto(reply)};
}

// Lists the branches of the one organisation named by inn, with the same search and sort texts as
// listWsOrgs.
QCoro::Task<ListWsBranchesResponseDto> GrpcApiClient::listWsBranches(QString token, QString inn,
                                                                     std::optional<int> limit, std::optional<int> page,
                                                                     std::optional<QString> search,
                                                                     std::optional<QString> sortBy,
                                                                     std::optional<QString> sortOrder) {
    morlan::ListWsBranchesRequest request;
    request.set_inn(inn.toStdString());
    // Defaults replace only missing values: with neither given the request asks for page 1 with
    // limit 20, and with page 3 alone it asks for page 3 with limit 20. An explicit 0 is a value
    // and is passed on unchanged.
    request.set_page(page.value_or(1));
    request.set_limit(limit.value_or(20));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    const auto reply = co_await _callRpc<morlan::ListWsBranchesResponse>(
        QStringLiteral("WsOrgsService.ListBranches"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsOrgs, ListBranches));
    co_return ListWsBranchesResponseDto::fromProto(reply);
}

// The address comes first in the parameters although the request is filled from inn and kpp
// onwards. All are QString, so the compiler will not notice arguments given in the wrong order.
QCoro::Task<QString> GrpcApiClient::createWsBranch(QString token, QString addressFull, QString inn, QString kpp) {
    morlan::CreateWsBranchRequest request;
    request.set_inn(inn.toStdString());
    request.set_kpp(kpp.toStdString());
    request.set_addressfull(addressFull.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.CreateBranch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsOrgs, CreateBranch));
    co_return QString::fromStdString(reply.message());
}

// The request has the same three fields as for creation and holds a single kpp, with no separate
// old and new value as the phone and email updates have.
QCoro::Task<QString> GrpcApiClient::updateWsBranch(QString token, QString addressFull, QString inn, QString kpp) {
    morlan::UpdateWsBranchRequest request;
    request.set_inn(inn.toStdString());
    request.set_kpp(kpp.toStdString());
    request.set_addressfull(addressFull.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.UpdateBranch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsOrgs, UpdateBranch));
    co_return QString::fromStdString(reply.message());
}

// A branch is named by inn and kpp together, so both must be supplied.
QCoro::Task<QString> GrpcApiClient::deleteWsBranch(QString token, QString inn, QString kpp) {
    morlan::DeleteWsBranchRequest request;
    request.set_inn(inn.toStdString());
    request.set_kpp(kpp.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.DeleteBranch"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsOrgs, DeleteBranch));
    co_return QString::fromStdString(reply.message());
}

// Uses the same paging defaults as listWsBranches, page 1 and limit 20; keep the two in step if
// they should go on behaving alike.
QCoro::Task<ListWsBankAccountsResponseDto>
GrpcApiClient::listWsBankAccounts(QString token, QString inn, std::optional<int> limit, std::optional<int> page,
                                  std::optional<QString> search, std::optional<QString> sortBy,
                                  std::optional<QString> sortOrder) {
    morlan::ListWsBankAccountsRequest request;
    request.set_inn(inn.toStdString());
    request.set_page(page.value_or(1));
    request.set_limit(limit.value_or(20));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    const auto reply = co_await _callRpc<morlan::ListWsBankAccountsResponse>(
        QStringLiteral("WsOrgsService.ListBankAccounts"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsOrgs, ListBankAccounts));
    co_return ListWsBankAccountsResponseDto::fromProto(reply);
}

// Takes six texts in a row after the token, in alphabetical order of their names. Check each
// argument against the setters below, since a mix-up of two accounts compiles without complaint.
QCoro::Task<QString> GrpcApiClient::createWsBankAccount(QString token, QString bankName, QString bik,
                                                        QString correspondentAccount, QString inn, QString kpp,
                                                        QString settlementAccount) {
    morlan::CreateWsBankAccountRequest request;
    request.set_inn(inn.toStdString());
    request.set_kpp(kpp.toStdString());
    request.set_settlementaccount(settlementAccount.toStdString());
    request.set_bankname(bankName.toStdString());
    request.set_bik(bik.toStdString());
    request.set_correspondentaccount(correspondentAccount.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.CreateBankAccount"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsOrgs, CreateBankAccount));
    co_return QString::fromStdString(reply.message());
}

// Fills the same six fields as createWsBankAccount. Only one settlementAccount is sent, so the
// request has no place for a former account number.
QCoro::Task<QString> GrpcApiClient::updateWsBankAccount(QString token, QString bankName, QString bik,
                                                        QString correspondentAccount, QString inn, QString kpp,
                                                        QString settlementAccount) {
    morlan::UpdateWsBankAccountRequest request;
    request.set_inn(inn.toStdString());
    request.set_kpp(kpp.toStdString());
    request.set_settlementaccount(settlementAccount.toStdString());
    request.set_bankname(bankName.toStdString());
    request.set_bik(bik.toStdString());
    request.set_correspondentaccount(correspondentAccount.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.UpdateBankAccount"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsOrgs, UpdateBankAccount));
    co_return QString::fromStdString(reply.message());
}

// Needs only the inn and settlementAccount; the kpp and bik sent at creation are not part of this
// request.
QCoro::Task<QString> GrpcApiClient::deleteWsBankAccount(QString token, QString inn, QString settlementAccount) {
    morlan::DeleteWsBankAccountRequest request;
    request.set_inn(inn.toStdString());
    request.set_settlementaccount(settlementAccount.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.DeleteBankAccount"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(wsOrgs, DeleteBankAccount));
    co_return QString::fromStdString(reply.message());
}

// Returns the full list from the reply in one go, since this request has no page, limit or search.
QCoro::Task<QStringList> GrpcApiClient::getWsPhones(QString token, QString inn) {
    morlan::GetWsPhonesRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::GetWsPhonesResponse>(
        QStringLiteral("WsOrgsService.GetPhones"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, GetPhones));
    co_return DtoLists::stringList(reply.phones());
}

QCoro::Task<QString> GrpcApiClient::createWsPhone(QString token, QString inn, QString phone) {
    morlan::CreateWsPhoneRequest request;
    request.set_inn(inn.toStdString());
    request.set_phone(phone.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.CreatePhone"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, CreatePhone));
    co_return QString::fromStdString(reply.message());
}

// The new phone comes before the old one in the parameters, while the request is filled old first.
// To replace "A" with "B", pass "B" and then "A": oldphone becomes "A" and newphone becomes "B".
QCoro::Task<QString> GrpcApiClient::updateWsPhone(QString token, QString inn, QString newPhone, QString oldPhone) {
    morlan::UpdateWsPhoneRequest request;
    request.set_inn(inn.toStdString());
    request.set_oldphone(oldPhone.toStdString());
    request.set_newphone(newPhone.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.UpdatePhone"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, UpdatePhone));
    co_return QString::fromStdString(reply.message());
}

// The phone text itself identifies the entry within the organisation, as there is no separate id
// to send.
QCoro::Task<QString> GrpcApiClient::deleteWsPhone(QString token, QString inn, QString phone) {
    morlan::DeleteWsPhoneRequest request;
    request.set_inn(inn.toStdString());
    request.set_phone(phone.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.DeletePhone"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, DeletePhone));
    co_return QString::fromStdString(reply.message());
}

// Works as getWsPhones does, with the emails of the reply.
QCoro::Task<QStringList> GrpcApiClient::getWsEmails(QString token, QString inn) {
    morlan::GetWsEmailsRequest request;
    request.set_inn(inn.toStdString());
    const auto reply = co_await _callRpc<morlan::GetWsEmailsResponse>(
        QStringLiteral("WsOrgsService.GetEmails"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, GetEmails));
    co_return DtoLists::stringList(reply.emails());
}

// Here the email precedes the inn, whereas createWsPhone takes the inn first; do not copy an
// argument list from one to the other.
QCoro::Task<QString> GrpcApiClient::createWsEmail(QString token, QString email, QString inn) {
    morlan::CreateWsEmailRequest request;
    request.set_inn(inn.toStdString());
    request.set_email(email.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.CreateEmail"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, CreateEmail));
    co_return QString::fromStdString(reply.message());
}

// As in updateWsPhone, the new value is passed before the old one.
QCoro::Task<QString> GrpcApiClient::updateWsEmail(QString token, QString inn, QString newEmail, QString oldEmail) {
    morlan::UpdateWsEmailRequest request;
    request.set_inn(inn.toStdString());
    request.set_oldemail(oldEmail.toStdString());
    request.set_newemail(newEmail.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.UpdateEmail"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, UpdateEmail));
    co_return QString::fromStdString(reply.message());
}

// The order is email, then inn, the reverse of deleteWsPhone.
QCoro::Task<QString> GrpcApiClient::deleteWsEmail(QString token, QString email, QString inn) {
    morlan::DeleteWsEmailRequest request;
    request.set_inn(inn.toStdString());
    request.set_email(email.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("WsOrgsService.DeleteEmail"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(wsOrgs, DeleteEmail));
    co_return QString::fromStdString(reply.message());
}
