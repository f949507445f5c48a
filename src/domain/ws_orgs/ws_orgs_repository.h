/*
 * Declares the asynchronous storage contract for workspace organisations, which WsOrgsUseCases
 * calls through a shared pointer. An organisation is addressed by its INN, and what belongs to it
 * by the INN plus a value of its own: the KPP for a branch, the settlement account for a bank
 * account, the text itself for a phone or e-mail. Arguments are passed by value, so an
 * implementation's task can hold its own copies after the caller has returned.
 */
#pragma once

#include "domain/ws_orgs/delete_ws_org_batch_result.h"
#include "domain/ws_orgs/paginated_ws_bank_accounts.h"
#include "domain/ws_orgs/paginated_ws_branches.h"
#include "domain/ws_orgs/paginated_ws_orgs.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The organisations of the connected workspace, copied from the directory,
// with their branches, bank accounts, phone numbers and e-mail addresses.
class WsOrgsRepository {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~WsOrgsRepository() = default;

    // Default arguments of a virtual method come from the static type of the call. WsOrgsUseCases
    // calls through this interface, so its omitted sort values are the std::nullopt given here,
    // whatever an override declares.
    virtual QCoro::Task<PaginatedWsOrgs> listWsOrgs(int limit, int page, std::optional<QString> search,
                                                    std::optional<QString> sortBy = std::nullopt,
                                                    std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<WsOrg> getWsOrg(QString inn) = 0;
    virtual QCoro::Task<WsOrg> copyGlobalOrg(QString inn) = 0;
    // Carries the alias, mark and notes beside the requisites, so a caller changing only
    // requisites has to supply the held values too. The INN selects the organisation; there is no
    // argument for a new one.
    virtual QCoro::Task<QString> updateWsOrg(std::optional<QString> actualAddress, std::optional<QString> addressFull,
                                             std::optional<QString> alias, QString fullName, QString inn,
                                             std::optional<bool> isOwn, std::optional<QString> managementFullName,
                                             std::optional<QString> managementPost,
                                             std::optional<QString> managementShortName,
                                             std::optional<QString> notes, std::optional<QString> shortName) = 0;
    virtual QCoro::Task<QString> deleteWsOrg(QString inn) = 0;
    // The outcome may be partial, so a completed task does not mean that everything was deleted:
    // for 5 INNs, a result of 3 deleted comes with 2 error texts. Callers need to look at errors.
    virtual QCoro::Task<DeleteWsOrgBatchResult> deleteWsOrgBatch(QStringList inns) = 0;

    virtual QCoro::Task<PaginatedWsBranches> listWsBranches(QString inn, std::optional<int> limit,
                                                            std::optional<int> page, std::optional<QString> search,
                                                            std::optional<QString> sortBy = std::nullopt,
                                                            std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<QString> createWsBranch(QString addressFull, QString inn, QString kpp) = 0;
    // The KPP picks the branch and the address is the new value. With no argument for a new KPP,
    // this call cannot express moving a branch to another one.
    virtual QCoro::Task<QString> updateWsBranch(QString addressFull, QString inn, QString kpp) = 0;
    virtual QCoro::Task<QString> deleteWsBranch(QString inn, QString kpp) = 0;

    virtual QCoro::Task<PaginatedWsBankAccounts> listWsBankAccounts(
        QString inn, std::optional<int> limit, std::optional<int> page, std::optional<QString> search,
        std::optional<QString> sortBy = std::nullopt, std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<QString> createWsBankAccount(QString bankName, QString bik, QString correspondentAccount,
                                                     QString inn, QString kpp, QString settlementAccount) = 0;
    // The settlement account picks the account within the organisation, so it is the one value
    // here that cannot be changed by an update.
    virtual QCoro::Task<QString> updateWsBankAccount(QString bankName, QString bik, QString correspondentAccount,
                                                     QString inn, QString kpp, QString settlementAccount) = 0;
    virtual QCoro::Task<QString> deleteWsBankAccount(QString inn, QString settlementAccount) = 0;

    virtual QCoro::Task<QStringList> getWsPhones(QString inn) = 0;
    virtual QCoro::Task<QString> createWsPhone(QString inn, QString phone) = 0;
    // Phones are plain strings without an id, so the old text names the entry to replace. The new
    // value comes before the old one, and swapping them still compiles.
    virtual QCoro::Task<QString> updateWsPhone(QString inn, QString newPhone, QString oldPhone) = 0;
    virtual QCoro::Task<QString> deleteWsPhone(QString inn, QString phone) = 0;
    virtual QCoro::Task<QStringList> getWsEmails(QString inn) = 0;
    // Here the e-mail comes before the INN, whereas createWsPhone takes the INN first; both are
    // strings, so the compiler does not catch a mix-up.
    virtual QCoro::Task<QString> createWsEmail(QString email, QString inn) = 0;
    virtual QCoro::Task<QString> updateWsEmail(QString inn, QString newEmail, QString oldEmail) = 0;
    virtual QCoro::Task<QString> deleteWsEmail(QString email, QString inn) = 0;
};
