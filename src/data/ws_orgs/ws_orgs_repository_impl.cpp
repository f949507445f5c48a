#include "data/ws_orgs/ws_orgs_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/tokens/auth_token_manager.h"
#include "data/ws_orgs/ws_orgs_mappers.h"

// Both pointers are later dereferenced without a check, so neither may be null.
WsOrgsRepositoryImpl::WsOrgsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client)), _tokens(std::move(tokens)) {
}

// Read anew for each call rather than kept in a field, so a token replaced in the manager is
// picked up by the next call. It runs inside the coroutine body, so an exception raised here
// surfaces through the task.
QString WsOrgsRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

// Parameters are taken by value here and in the other coroutines because the frame then owns them
// across the suspension; a reference could outlive the caller's variable. The repository itself is
// held only through `this`, not copied into the frame.
QCoro::Task<PaginatedWsOrgs> WsOrgsRepositoryImpl::listWsOrgs(int limit, int page, std::optional<QString> search,
                                                              std::optional<QString> sortBy,
                                                              std::optional<QString> sortOrder) {
    co_return toDomain(co_await _client->listWsOrgs(_token(), limit, page, search, sortBy, sortOrder));
}

QCoro::Task<WsOrg> WsOrgsRepositoryImpl::getWsOrg(QString inn) {
    co_return toDomain(co_await _client->getWsOrg(_token(), inn));
}

QCoro::Task<WsOrg> WsOrgsRepositoryImpl::copyGlobalOrg(QString inn) {
    // Returns the organisation from the client's answer, so no getWsOrg call is needed to obtain
    // it.
    co_return toDomain(co_await _client->copyGlobalOrg(_token(), inn));
}

// fullName and inn are the two values a caller must supply; the rest may be none and are handed on
// as none. For isOwn this keeps "not given" apart from an explicit false.
QCoro::Task<QString> WsOrgsRepositoryImpl::updateWsOrg(std::optional<QString> actualAddress,
                                                       std::optional<QString> addressFull, std::optional<QString> alias,
                                                       QString fullName, QString inn, std::optional<bool> isOwn,
                                                       std::optional<QString> managementFullName,
                                                       std::optional<QString> managementPost,
                                                       std::optional<QString> managementShortName,
                                                       std::optional<QString> notes, std::optional<QString> shortName) {
    // The parameters run alphabetically, which puts managementPost between the full and the short
    // name; several neighbours share a type, so a misplaced one would not be caught by the
    // compiler.
    co_return co_await _client->updateWsOrg(_token(), actualAddress, addressFull, alias, fullName, inn, isOwn,
                                            managementFullName, managementPost, managementShortName, notes, shortName);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::deleteWsOrg(QString inn) {
    co_return co_await _client->deleteWsOrg(_token(), inn);
}

QCoro::Task<DeleteWsOrgBatchResult> WsOrgsRepositoryImpl::deleteWsOrgBatch(QStringList inns) {
    // Gives the batch's errors together with its deleted value, where the single delete returns
    // the client's string.
    co_return toDomain(co_await _client->deleteWsOrgBatch(_token(), inns));
}

QCoro::Task<PaginatedWsBranches> WsOrgsRepositoryImpl::listWsBranches(QString inn, std::optional<int> limit,
                                                                      std::optional<int> page,
                                                                      std::optional<QString> search,
                                                                      std::optional<QString> sortBy,
                                                                      std::optional<QString> sortOrder) {
    // Unlike in listWsOrgs, limit and page are optional and are passed on as none when not given,
    // with no default filled in here. inn comes right after the token and picks the organisation.
    co_return toDomain(co_await _client->listWsBranches(_token(), inn, limit, page, search, sortBy, sortOrder));
}

QCoro::Task<QString> WsOrgsRepositoryImpl::createWsBranch(QString addressFull, QString inn, QString kpp) {
    // Three strings in a row: address, inn, kpp. The delete below takes inn, kpp, so the position
    // of inn shifts between these calls.
    co_return co_await _client->createWsBranch(_token(), addressFull, inn, kpp);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::updateWsBranch(QString addressFull, QString inn, QString kpp) {
    co_return co_await _client->updateWsBranch(_token(), addressFull, inn, kpp);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::deleteWsBranch(QString inn, QString kpp) {
    // The branch is named by the organisation's inn and its own kpp; no separate branch id is
    // passed.
    co_return co_await _client->deleteWsBranch(_token(), inn, kpp);
}

QCoro::Task<PaginatedWsBankAccounts> WsOrgsRepositoryImpl::listWsBankAccounts(QString inn, std::optional<int> limit,
                                                                              std::optional<int> page,
                                                                              std::optional<QString> search,
                                                                              std::optional<QString> sortBy,
                                                                              std::optional<QString> sortOrder) {
    co_return toDomain(co_await _client->listWsBankAccounts(_token(), inn, limit, page, search, sortBy, sortOrder));
}

QCoro::Task<QString> WsOrgsRepositoryImpl::createWsBankAccount(QString bankName, QString bik,
                                                               QString correspondentAccount, QString inn, QString kpp,
                                                               QString settlementAccount) {
    // Six strings in alphabetical order, which is not the order of WsOrgBankAccountModel: there
    // kpp and settlementAccount come first, here they are last. Copying the model's order into a
    // call would compile and send the values under wrong names.
    co_return co_await _client->createWsBankAccount(_token(), bankName, bik, correspondentAccount, inn, kpp,
                                                    settlementAccount);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::updateWsBankAccount(QString bankName, QString bik,
                                                               QString correspondentAccount, QString inn, QString kpp,
                                                               QString settlementAccount) {
    // Takes the same six values as the create call, with no separate old and new account number,
    // unlike the phone and e-mail updates.
    co_return co_await _client->updateWsBankAccount(_token(), bankName, bik, correspondentAccount, inn, kpp,
                                                    settlementAccount);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::deleteWsBankAccount(QString inn, QString settlementAccount) {
    // Names the account by inn and settlementAccount alone; bik and kpp are not passed.
    co_return co_await _client->deleteWsBankAccount(_token(), inn, settlementAccount);
}

QCoro::Task<QStringList> WsOrgsRepositoryImpl::getWsPhones(QString inn) {
    // Phones are plain strings in the domain too, so the client's list needs no mapping; the same
    // goes for e-mails.
    co_return co_await _client->getWsPhones(_token(), inn);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::createWsPhone(QString inn, QString phone) {
    co_return co_await _client->createWsPhone(_token(), inn, phone);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::updateWsPhone(QString inn, QString newPhone, QString oldPhone) {
    // The new number comes before the old one. To change A into B the call is inn, B, A; the
    // reverse order compiles and asks for the opposite change.
    co_return co_await _client->updateWsPhone(_token(), inn, newPhone, oldPhone);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::deleteWsPhone(QString inn, QString phone) {
    // inn comes first for phones, while the matching e-mail call takes it last.
    co_return co_await _client->deleteWsPhone(_token(), inn, phone);
}

QCoro::Task<QStringList> WsOrgsRepositoryImpl::getWsEmails(QString inn) {
    co_return co_await _client->getWsEmails(_token(), inn);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::createWsEmail(QString email, QString inn) {
    // The e-mail precedes inn here, the reverse of createWsPhone, so a call copied from the phone
    // version needs its arguments swapped.
    co_return co_await _client->createWsEmail(_token(), email, inn);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::updateWsEmail(QString inn, QString newEmail, QString oldEmail) {
    // inn leads again in the update, then the new address, then the old one.
    co_return co_await _client->updateWsEmail(_token(), inn, newEmail, oldEmail);
}

QCoro::Task<QString> WsOrgsRepositoryImpl::deleteWsEmail(QString email, QString inn) {
    // Back to e-mail first, then inn, as in createWsEmail.
    co_return co_await _client->deleteWsEmail(_token(), email, inn);
}
