#include "data/orgs/orgs_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/orgs/orgs_mappers.h"
#include "data/tokens/auth_token_manager.h"

OrgsRepositoryImpl::OrgsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
{
}

// Asked for anew on each call instead of being cached here, so a request uses what the manager
// gives at that moment. `_tokens` is dereferenced and must not be null.
QString OrgsRepositoryImpl::_token() const { return RepositoryTokens::global(*_tokens); }

QCoro::Task<PaginatedOrgs> OrgsRepositoryImpl::listOrgs(int limit, int page, std::optional<QString> search,
                                                        std::optional<QString> sortBy,
                                                        std::optional<QString> sortOrder) {
    co_return toDomain(co_await _client->listOrgs(_token(), limit, page, search, sortBy, sortOrder));
}

QCoro::Task<QStringList> OrgsRepositoryImpl::listINNs() { co_return co_await _client->listINNs(_token()); }

QCoro::Task<SearchOrgsResult> OrgsRepositoryImpl::searchOrgs(QString query, QStringList status,
                                                             std::optional<int> limit, std::optional<int> page,
                                                             std::optional<QString> sortBy,
                                                             std::optional<QString> sortOrder,
                                                             std::optional<QString> type) {
    // The client takes these arguments in another order than this method: `limit` and `page` come
    // before `query`, and `status` moves behind the sorting values.
    co_return toDomain(co_await _client->searchOrgs(_token(), limit, page, query, sortBy, sortOrder, status, type));
}

QCoro::Task<Org> OrgsRepositoryImpl::getOrg(QString inn) { co_return toDomain(co_await _client->getOrg(_token(), inn)); }

QCoro::Task<QString> OrgsRepositoryImpl::createOrg(Org org) {
    // Branches and bank accounts inside `org` do not reach the client, since orgToModel leaves
    // them out; they have to be added through createBranch and createBankAccount.
    co_return co_await _client->createOrg(_token(), orgToModel(org));
}

QCoro::Task<QString> OrgsRepositoryImpl::updateOrg(Org org) {
    // Changes made to the nested lists of `org` are likewise not passed on; use the branch and
    // bank account methods for them.
    co_return co_await _client->updateOrg(_token(), orgToModel(org));
}

QCoro::Task<QString> OrgsRepositoryImpl::deleteOrg(QString inn) { co_return co_await _client->deleteOrg(_token(), inn); }

QCoro::Task<DeleteOrgBatchResult> OrgsRepositoryImpl::deleteOrgBatch(QStringList inns) {
    // Check `errors` in the result as well: the task can complete normally while it lists
    // failures.
    co_return toDomain(co_await _client->deleteOrgBatch(_token(), inns));
}

// Passes on only the INN, whereas createOrg needs the whole organisation from the caller.
QCoro::Task<QString> OrgsRepositoryImpl::fetchCreate(QString inn) {
    co_return co_await _client->fetchCreate(_token(), inn);
}

QCoro::Task<QString> OrgsRepositoryImpl::fetchUpdate(QString inn) {
    co_return co_await _client->fetchUpdate(_token(), inn);
}

QCoro::Task<FetchUpdateBatchResult> OrgsRepositoryImpl::fetchUpdateBatch(QStringList inns) {
    // With three INNs of which one cannot be refreshed, the result is `updated` = 2 and one text
    // in `errors`.
    co_return toDomain(co_await _client->fetchUpdateBatch(_token(), inns));
}

QCoro::Task<PaginatedBranches> OrgsRepositoryImpl::listBranches(QString inn, std::optional<int> limit,
                                                                std::optional<int> page,
                                                                std::optional<QString> search,
                                                                std::optional<QString> sortBy,
                                                                std::optional<QString> sortOrder) {
    // `limit` and `page` are optional here, unlike in listOrgs, and none is handed on as none,
    // with no default filled in.
    co_return toDomain(co_await _client->listBranches(_token(), inn, limit, page, search, sortBy, sortOrder));
}

QCoro::Task<QString> OrgsRepositoryImpl::createBranch(OrgBranch branch, QString inn) {
    // The branch carries no reference to its organisation, so `inn` is passed beside it; the dates
    // of `branch` are dropped.
    co_return co_await _client->createBranch(_token(), branchToModel(branch), inn);
}

QCoro::Task<QString> OrgsRepositoryImpl::updateBranch(OrgBranch branch, QString inn) {
    // No separate old key is passed, unlike in updatePhone: the `kpp` inside the branch is the
    // only one the client gets.
    co_return co_await _client->updateBranch(_token(), branchToModel(branch), inn);
}

QCoro::Task<QString> OrgsRepositoryImpl::deleteBranch(QString inn, QString kpp) {
    // A branch is named by the pair of organisation INN and its own `kpp`.
    co_return co_await _client->deleteBranch(_token(), inn, kpp);
}

QCoro::Task<PaginatedBankAccounts> OrgsRepositoryImpl::listBankAccounts(QString inn, std::optional<int> limit,
                                                                        std::optional<int> page,
                                                                        std::optional<QString> search,
                                                                        std::optional<QString> sortBy,
                                                                        std::optional<QString> sortOrder) {
    co_return toDomain(co_await _client->listBankAccounts(_token(), inn, limit, page, search, sortBy, sortOrder));
}

QCoro::Task<QString> OrgsRepositoryImpl::createBankAccount(OrgBankAccount bankAccount, QString inn) {
    // branchToModel's counterpart for accounts applies: both dates are dropped before the request.
    co_return co_await _client->createBankAccount(_token(), bankAccountToModel(bankAccount), inn);
}

QCoro::Task<QString> OrgsRepositoryImpl::updateBankAccount(OrgBankAccount bankAccount, QString inn) {
    // The client receives one settlement account number, the one in `bankAccount`, with no former
    // value beside it.
    co_return co_await _client->updateBankAccount(_token(), bankAccountToModel(bankAccount), inn);
}

QCoro::Task<QString> OrgsRepositoryImpl::deleteBankAccount(QString inn, QString settlementAccount) {
    // Both arguments are strings, so swapping them compiles; the organisation comes first.
    co_return co_await _client->deleteBankAccount(_token(), inn, settlementAccount);
}

QCoro::Task<QStringList> OrgsRepositoryImpl::getPhones(QString inn) {
    co_return co_await _client->getPhones(_token(), inn);
}

QCoro::Task<QString> OrgsRepositoryImpl::createPhone(QString inn, QString phone) {
    co_return co_await _client->createPhone(_token(), inn, phone);
}

QCoro::Task<QString> OrgsRepositoryImpl::updatePhone(QString inn, QString newPhone, QString oldPhone) {
    // The new number comes before the old one, here and in the client; reversed arguments would
    // compile and ask for the opposite change.
    co_return co_await _client->updatePhone(_token(), inn, newPhone, oldPhone);
}

QCoro::Task<QString> OrgsRepositoryImpl::deletePhone(QString inn, QString phone) {
    co_return co_await _client->deletePhone(_token(), inn, phone);
}

QCoro::Task<QStringList> OrgsRepositoryImpl::getEmails(QString inn) {
    co_return co_await _client->getEmails(_token(), inn);
}

QCoro::Task<QString> OrgsRepositoryImpl::createEmail(QString email, QString inn) {
    // The address comes before the INN, the reverse of createPhone.
    co_return co_await _client->createEmail(_token(), email, inn);
}

QCoro::Task<QString> OrgsRepositoryImpl::updateEmail(QString inn, QString newEmail, QString oldEmail) {
    // Same order as updatePhone: organisation, new value, old value.
    co_return co_await _client->updateEmail(_token(), inn, newEmail, oldEmail);
}

QCoro::Task<QString> OrgsRepositoryImpl::deleteEmail(QString email, QString inn) {
    // Takes the address first, while deletePhone takes the INN first; both are strings, so a
    // mix-up compiles.
    co_return co_await _client->deleteEmail(_token(), email, inn);
}
