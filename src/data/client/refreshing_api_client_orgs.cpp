/*
 * Exposes organisation records and their branches, bank accounts, phones and emails, each method
 * making one call with a label, an ApiClient member and the caller's arguments minus the unnamed
 * token. Nothing is cached or kept between methods, so a change made through one is visible
 * through another only by asking again. Nested items are addressed by the organisation's inn plus
 * a key of their own, and the position of inn among the arguments varies from method to method.
 */
#include "data/client/refreshing_api_client.h"

// OrgsService: every operation carries the global token.

QCoro::Task<OrgsListPaginatedDto> RefreshingApiClient::listOrgs(QString, int limit, int page,
                                                                std::optional<QString> search,
                                                                std::optional<QString> sortBy,
                                                                std::optional<QString> sortOrder) {
    // limit and page are mandatory here but optional in searchOrgs and listBranches, so code moved
    // between them may need to supply real numbers.
    return call(QStringLiteral("listOrgs"), &ApiClient::listOrgs, limit, page, search, sortBy, sortOrder);
}

QCoro::Task<QStringList> RefreshingApiClient::listINNs(QString) {
    return call(QStringLiteral("listINNs"), &ApiClient::listINNs);
}

QCoro::Task<SearchOrgsResultDto> RefreshingApiClient::searchOrgs(QString, std::optional<int> limit,
                                                                 std::optional<int> page, QString query,
                                                                 std::optional<QString> sortBy,
                                                                 std::optional<QString> sortOrder, QStringList status,
                                                                 std::optional<QString> type) {
    // The query sits after the paging values and is required, though an empty string is not
    // rejected here. status is a list and not an optional, so "no status filter" can only be
    // expressed as an empty list, which is passed on as such.
    return call(QStringLiteral("searchOrgs"), &ApiClient::searchOrgs, limit, page, query, sortBy, sortOrder, status,
                type);
}

QCoro::Task<OrgModel> RefreshingApiClient::getOrg(QString, QString inn) {
    return call(QStringLiteral("getOrg"), &ApiClient::getOrg, inn);
}

QCoro::Task<QString> RefreshingApiClient::createOrg(QString, OrgModel org) {
    return call(QStringLiteral("createOrg"), &ApiClient::createOrg, org);
}

QCoro::Task<QString> RefreshingApiClient::updateOrg(QString, OrgModel org) {
    // There is no separate inn argument: the record to change can only be identified by what the
    // model itself holds, so it must be filled in before the call.
    return call(QStringLiteral("updateOrg"), &ApiClient::updateOrg, org);
}

QCoro::Task<QString> RefreshingApiClient::deleteOrg(QString, QString inn) {
    return call(QStringLiteral("deleteOrg"), &ApiClient::deleteOrg, inn);
}

QCoro::Task<DeleteOrgBatchResultDto> RefreshingApiClient::deleteOrgBatch(QString, QStringList inns) {
    return call(QStringLiteral("deleteOrgBatch"), &ApiClient::deleteOrgBatch, inns);
}

QCoro::Task<QString> RefreshingApiClient::fetchCreate(QString, QString inn) {
    // Takes just the inn, in contrast to createOrg, so the caller supplies no record data.
    // fetchUpdate has the same signature and differs only in the member it invokes.
    return call(QStringLiteral("fetchCreate"), &ApiClient::fetchCreate, inn);
}

QCoro::Task<QString> RefreshingApiClient::fetchUpdate(QString, QString inn) {
    return call(QStringLiteral("fetchUpdate"), &ApiClient::fetchUpdate, inn);
}

QCoro::Task<FetchUpdateBatchResultDto> RefreshingApiClient::fetchUpdateBatch(QString, QStringList inns) {
    // The list goes out in one request; it is not split into chunks, and repeated inns are not
    // merged.
    return call(QStringLiteral("fetchUpdateBatch"), &ApiClient::fetchUpdateBatch, inns);
}

QCoro::Task<BranchesListPaginatedDto> RefreshingApiClient::listBranches(QString, QString inn, std::optional<int> limit,
                                                                        std::optional<int> page,
                                                                        std::optional<QString> search,
                                                                        std::optional<QString> sortBy,
                                                                        std::optional<QString> sortOrder) {
    return call(QStringLiteral("listBranches"), &ApiClient::listBranches, inn, limit, page, search, sortBy, sortOrder);
}

QCoro::Task<QString> RefreshingApiClient::createBranch(QString, OrgBranchModel branch, QString inn) {
    return call(QStringLiteral("createBranch"), &ApiClient::createBranch, branch, inn);
}

QCoro::Task<QString> RefreshingApiClient::updateBranch(QString, OrgBranchModel branch, QString inn) {
    // Only the branch model and the inn are sent, with no argument for a previous key. The model
    // therefore has to carry whatever tells this branch from the others.
    return call(QStringLiteral("updateBranch"), &ApiClient::updateBranch, branch, inn);
}

QCoro::Task<QString> RefreshingApiClient::deleteBranch(QString, QString inn, QString kpp) {
    // A branch is named by two strings, inn first and then kpp; swapped, they would still compile.
    return call(QStringLiteral("deleteBranch"), &ApiClient::deleteBranch, inn, kpp);
}

QCoro::Task<BankAccountsListPaginatedDto>
RefreshingApiClient::listBankAccounts(QString, QString inn, std::optional<int> limit, std::optional<int> page,
                                      std::optional<QString> search, std::optional<QString> sortBy,
                                      std::optional<QString> sortOrder) {
    // Paging and sorting values may each be absent on their own: for example, page 2 without a
    // limit is passed on as 2 and nullopt, with no default added.
    return call(QStringLiteral("listBankAccounts"), &ApiClient::listBankAccounts, inn, limit, page, search, sortBy,
                sortOrder);
}

QCoro::Task<QString> RefreshingApiClient::createBankAccount(QString, OrgBankAccountModel bankAccount, QString inn) {
    return call(QStringLiteral("createBankAccount"), &ApiClient::createBankAccount, bankAccount, inn);
}

QCoro::Task<QString> RefreshingApiClient::updateBankAccount(QString, OrgBankAccountModel bankAccount, QString inn) {
    return call(QStringLiteral("updateBankAccount"), &ApiClient::updateBankAccount, bankAccount, inn);
}

QCoro::Task<QString> RefreshingApiClient::deleteBankAccount(QString, QString inn, QString settlementAccount) {
    // The inn comes first here, whereas createBankAccount and updateBankAccount put the account
    // model first and the inn last.
    return call(QStringLiteral("deleteBankAccount"), &ApiClient::deleteBankAccount, inn, settlementAccount);
}

QCoro::Task<QStringList> RefreshingApiClient::getPhones(QString, QString inn) {
    // There is no limit or page, so the caller gets one list and has to handle whatever size it
    // has.
    return call(QStringLiteral("getPhones"), &ApiClient::getPhones, inn);
}

QCoro::Task<QString> RefreshingApiClient::createPhone(QString, QString inn, QString phone) {
    return call(QStringLiteral("createPhone"), &ApiClient::createPhone, inn, phone);
}

QCoro::Task<QString> RefreshingApiClient::updatePhone(QString, QString inn, QString newPhone, QString oldPhone) {
    // The new number comes before the old one. To change 111 to 222 for an organisation, pass
    // (inn, "222", "111"); the natural old-then-new order compiles and asks for the opposite
    // change.
    return call(QStringLiteral("updatePhone"), &ApiClient::updatePhone, inn, newPhone, oldPhone);
}

QCoro::Task<QString> RefreshingApiClient::deletePhone(QString, QString inn, QString phone) {
    return call(QStringLiteral("deletePhone"), &ApiClient::deletePhone, inn, phone);
}

QCoro::Task<QStringList> RefreshingApiClient::getEmails(QString, QString inn) {
    return call(QStringLiteral("getEmails"), &ApiClient::getEmails, inn);
}

QCoro::Task<QString> RefreshingApiClient::createEmail(QString, QString email, QString inn) {
    // The email precedes the inn, while createPhone takes the inn first. Copying a phone call and
    // changing just the method name would send the inn as the email.
    return call(QStringLiteral("createEmail"), &ApiClient::createEmail, email, inn);
}

QCoro::Task<QString> RefreshingApiClient::updateEmail(QString, QString inn, QString newEmail, QString oldEmail) {
    // Here the inn comes first again, followed by the new address and then the old one, as in
    // updatePhone.
    return call(QStringLiteral("updateEmail"), &ApiClient::updateEmail, inn, newEmail, oldEmail);
}

QCoro::Task<QString> RefreshingApiClient::deleteEmail(QString, QString email, QString inn) {
    // Same order as createEmail and the reverse of deletePhone, which starts with the inn.
    return call(QStringLiteral("deleteEmail"), &ApiClient::deleteEmail, email, inn);
}
