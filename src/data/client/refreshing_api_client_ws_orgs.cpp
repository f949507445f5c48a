/*
 * Forwards the operations on a workspace's organizations and on their branches, bank accounts,
 * phones and emails to ApiClient through call(). The organization is addressed by its inn, and the
 * nested records by the inn together with a second value such as a kpp, a settlement account, a
 * phone or an email. Argument order is largely alphabetical rather than by importance, so the inn
 * is not always first. Since nearly all parameters are strings, a wrong order compiles, and
 * callers must check it against the declaration.
 */
#include "data/client/refreshing_api_client.h"

// WsOrgsService: the workspace token while a workspace pair is held, else
// the global one.

QCoro::Task<ListWsOrgsResponseDto> RefreshingApiClient::listWsOrgs(QString, int limit, int page,
                                                                   std::optional<QString> search,
                                                                   std::optional<QString> sortBy,
                                                                   std::optional<QString> sortOrder) {
    return call(QStringLiteral("listWsOrgs"), &ApiClient::listWsOrgs, limit, page, search, sortBy, sortOrder);
}

QCoro::Task<WsOrgModel> RefreshingApiClient::getWsOrg(QString, QString inn) {
    return call(QStringLiteral("getWsOrg"), &ApiClient::getWsOrg, inn);
}

// The inn is the sole input; no organization fields are taken from the caller, and the result is
// the WsOrgModel that the operation yields.
QCoro::Task<WsOrgModel> RefreshingApiClient::copyGlobalOrg(QString, QString inn) {
    return call(QStringLiteral("copyGlobalOrg"), &ApiClient::copyGlobalOrg, inn);
}

// fullName and inn are required, the other nine values optional. An unset field is forwarded as
// unset, which differs from a set but empty string. isOwn has three states, unset, false and true,
// so testing the optional itself would tell presence and not the value.
QCoro::Task<QString> RefreshingApiClient::updateWsOrg(QString, std::optional<QString> actualAddress,
                                                      std::optional<QString> addressFull, std::optional<QString> alias,
                                                      QString fullName, QString inn, std::optional<bool> isOwn,
                                                      std::optional<QString> managementFullName,
                                                      std::optional<QString> managementPost,
                                                      std::optional<QString> managementShortName,
                                                      std::optional<QString> notes, std::optional<QString> shortName) {
    return call(QStringLiteral("updateWsOrg"), &ApiClient::updateWsOrg, actualAddress, addressFull, alias, fullName,
                inn, isOwn, managementFullName, managementPost, managementShortName, notes, shortName);
}

QCoro::Task<QString> RefreshingApiClient::deleteWsOrg(QString, QString inn) {
    return call(QStringLiteral("deleteWsOrg"), &ApiClient::deleteWsOrg, inn);
}

// Takes a list of inns in one call() and yields a batch DTO instead of the QString of deleteWsOrg.
QCoro::Task<DeleteWsOrgBatchResultDto> RefreshingApiClient::deleteWsOrgBatch(QString, QStringList inns) {
    return call(QStringLiteral("deleteWsOrgBatch"), &ApiClient::deleteWsOrgBatch, inns);
}

// The inn leads, and limit and page are both optional, whereas listWsOrgs requires them. An unset
// limit is not replaced by a default page size here.
QCoro::Task<ListWsBranchesResponseDto>
RefreshingApiClient::listWsBranches(QString, QString inn, std::optional<int> limit, std::optional<int> page,
                                    std::optional<QString> search, std::optional<QString> sortBy,
                                    std::optional<QString> sortOrder) {
    return call(QStringLiteral("listWsBranches"), &ApiClient::listWsBranches, inn, limit, page, search, sortBy,
                sortOrder);
}

// The address comes before the two keys, so the order is address, inn, kpp; deleteWsBranch starts
// with the inn.
QCoro::Task<QString> RefreshingApiClient::createWsBranch(QString, QString addressFull, QString inn, QString kpp) {
    return call(QStringLiteral("createWsBranch"), &ApiClient::createWsBranch, addressFull, inn, kpp);
}

// Carries a single kpp, with no old and new pair as in updateWsPhone, so a caller can't express a
// change of kpp through this method.
QCoro::Task<QString> RefreshingApiClient::updateWsBranch(QString, QString addressFull, QString inn, QString kpp) {
    return call(QStringLiteral("updateWsBranch"), &ApiClient::updateWsBranch, addressFull, inn, kpp);
}

QCoro::Task<QString> RefreshingApiClient::deleteWsBranch(QString, QString inn, QString kpp) {
    return call(QStringLiteral("deleteWsBranch"), &ApiClient::deleteWsBranch, inn, kpp);
}

QCoro::Task<ListWsBankAccountsResponseDto>
RefreshingApiClient::listWsBankAccounts(QString, QString inn, std::optional<int> limit, std::optional<int> page,
                                        std::optional<QString> search, std::optional<QString> sortBy,
                                        std::optional<QString> sortOrder) {
    return call(QStringLiteral("listWsBankAccounts"), &ApiClient::listWsBankAccounts, inn, limit, page, search, sortBy,
                sortOrder);
}

// Six strings follow the token, in alphabetical order of their names. correspondentAccount is
// third and settlementAccount last; exchanging these two accounts would compile without a warning.
QCoro::Task<QString> RefreshingApiClient::createWsBankAccount(QString, QString bankName, QString bik,
                                                              QString correspondentAccount, QString inn, QString kpp,
                                                              QString settlementAccount) {
    return call(QStringLiteral("createWsBankAccount"), &ApiClient::createWsBankAccount, bankName, bik,
                correspondentAccount, inn, kpp, settlementAccount);
}

// Same parameters in the same order as createWsBankAccount, so the member pointer and name string
// decide between creating and updating.
QCoro::Task<QString> RefreshingApiClient::updateWsBankAccount(QString, QString bankName, QString bik,
                                                              QString correspondentAccount, QString inn, QString kpp,
                                                              QString settlementAccount) {
    return call(QStringLiteral("updateWsBankAccount"), &ApiClient::updateWsBankAccount, bankName, bik,
                correspondentAccount, inn, kpp, settlementAccount);
}

// The account is named by inn and settlement account alone; bik and kpp are not needed to delete
// it.
QCoro::Task<QString> RefreshingApiClient::deleteWsBankAccount(QString, QString inn, QString settlementAccount) {
    return call(QStringLiteral("deleteWsBankAccount"), &ApiClient::deleteWsBankAccount, inn, settlementAccount);
}

QCoro::Task<QStringList> RefreshingApiClient::getWsPhones(QString, QString inn) {
    return call(QStringLiteral("getWsPhones"), &ApiClient::getWsPhones, inn);
}

QCoro::Task<QString> RefreshingApiClient::createWsPhone(QString, QString inn, QString phone) {
    return call(QStringLiteral("createWsPhone"), &ApiClient::createWsPhone, inn, phone);
}

// The new number stands before the old one. To change A to B a caller passes the token, the inn,
// B, then A; the reverse order would ask for B to be replaced by A.
QCoro::Task<QString> RefreshingApiClient::updateWsPhone(QString, QString inn, QString newPhone, QString oldPhone) {
    return call(QStringLiteral("updateWsPhone"), &ApiClient::updateWsPhone, inn, newPhone, oldPhone);
}

QCoro::Task<QString> RefreshingApiClient::deleteWsPhone(QString, QString inn, QString phone) {
    return call(QStringLiteral("deleteWsPhone"), &ApiClient::deleteWsPhone, inn, phone);
}

QCoro::Task<QStringList> RefreshingApiClient::getWsEmails(QString, QString inn) {
    return call(QStringLiteral("getWsEmails"), &ApiClient::getWsEmails, inn);
}

// email precedes inn here and in deleteWsEmail, the opposite of createWsPhone, where the inn comes
// first.
QCoro::Task<QString> RefreshingApiClient::createWsEmail(QString, QString email, QString inn) {
    return call(QStringLiteral("createWsEmail"), &ApiClient::createWsEmail, email, inn);
}

// The inn is first again, unlike in the create and delete calls for emails, and the new address
// comes before the old one.
QCoro::Task<QString> RefreshingApiClient::updateWsEmail(QString, QString inn, QString newEmail, QString oldEmail) {
    return call(QStringLiteral("updateWsEmail"), &ApiClient::updateWsEmail, inn, newEmail, oldEmail);
}

QCoro::Task<QString> RefreshingApiClient::deleteWsEmail(QString, QString email, QString inn) {
    return call(QStringLiteral("deleteWsEmail"), &ApiClient::deleteWsEmail, email, inn);
}
