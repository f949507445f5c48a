/*
 * Declares the asynchronous contract for reading and changing the organisation directory. Apart
 * from the destructor, its methods are pure virtual and return QCoro tasks, so a caller awaits the
 * task to get the page, record or text it yields. Nested records do not stand alone: their methods
 * take the INN of the organisation they belong to. OrgsUseCases holds an implementation through
 * this type and adds no checks before calling it.
 */
#pragma once

#include "domain/orgs/delete_org_batch_result.h"
#include "domain/orgs/fetch_update_batch_result.h"
#include "domain/orgs/paginated_bank_accounts.h"
#include "domain/orgs/paginated_branches.h"
#include "domain/orgs/paginated_orgs.h"
#include "domain/orgs/search_orgs_result.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The global organisation directory: organisations by INN, their branches,
// bank accounts, phone numbers and e-mail addresses.
class OrgsRepository {
public:
    // Virtual so that deleting an implementation through a base pointer runs its own destructor.
    virtual ~OrgsRepository() = default;

    // Default arguments of a virtual method come from the static type used in the call. A call
    // through OrgsRepository therefore sends nullopt for both sort fields, whatever defaults an
    // override declares.
    virtual QCoro::Task<PaginatedOrgs> listOrgs(int limit, int page, std::optional<QString> search,
                                                std::optional<QString> sortBy = std::nullopt,
                                                std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<QStringList> listINNs() = 0;
    // Here limit comes before page, and both have the same type, so a swapped pair would still
    // compile.
    virtual QCoro::Task<SearchOrgsResult> searchOrgs(QString query, QStringList status,
                                                     std::optional<int> limit = std::nullopt,
                                                     std::optional<int> page = std::nullopt,
                                                     std::optional<QString> sortBy = std::nullopt,
                                                     std::optional<QString> sortOrder = std::nullopt,
                                                     std::optional<QString> type = std::nullopt) = 0;
    virtual QCoro::Task<Org> getOrg(QString inn) = 0;
    virtual QCoro::Task<QString> createOrg(Org org) = 0;
    // No separate key is passed, so a changed inn arrives without the former one.
    virtual QCoro::Task<QString> updateOrg(Org org) = 0;
    virtual QCoro::Task<QString> deleteOrg(QString inn) = 0;
    virtual QCoro::Task<DeleteOrgBatchResult> deleteOrgBatch(QStringList inns) = 0;
    virtual QCoro::Task<QString> fetchCreate(QString inn) = 0;
    virtual QCoro::Task<QString> fetchUpdate(QString inn) = 0;
    virtual QCoro::Task<FetchUpdateBatchResult> fetchUpdateBatch(QStringList inns) = 0;

    virtual QCoro::Task<PaginatedBranches> listBranches(QString inn, std::optional<int> limit,
                                                        std::optional<int> page, std::optional<QString> search,
                                                        std::optional<QString> sortBy = std::nullopt,
                                                        std::optional<QString> sortOrder = std::nullopt) = 0;
    // The INN is a separate argument because OrgBranch has no field for its organisation.
    virtual QCoro::Task<QString> createBranch(OrgBranch branch, QString inn) = 0;
    virtual QCoro::Task<QString> updateBranch(OrgBranch branch, QString inn) = 0;
    // Unlike the two calls above, the INN comes first here.
    virtual QCoro::Task<QString> deleteBranch(QString inn, QString kpp) = 0;

    virtual QCoro::Task<PaginatedBankAccounts> listBankAccounts(QString inn, std::optional<int> limit,
                                                                std::optional<int> page,
                                                                std::optional<QString> search,
                                                                std::optional<QString> sortBy = std::nullopt,
                                                                std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<QString> createBankAccount(OrgBankAccount bankAccount, QString inn) = 0;
    virtual QCoro::Task<QString> updateBankAccount(OrgBankAccount bankAccount, QString inn) = 0;
    virtual QCoro::Task<QString> deleteBankAccount(QString inn, QString settlementAccount) = 0;

    virtual QCoro::Task<QStringList> getPhones(QString inn) = 0;
    virtual QCoro::Task<QString> createPhone(QString inn, QString phone) = 0;
    // The new number precedes the old one: updatePhone(inn, B, A) asks for A to become B. With
    // three QString arguments, a swapped call compiles.
    virtual QCoro::Task<QString> updatePhone(QString inn, QString newPhone, QString oldPhone) = 0;
    virtual QCoro::Task<QString> deletePhone(QString inn, QString phone) = 0;
    virtual QCoro::Task<QStringList> getEmails(QString inn) = 0;
    // The address leads here and in deleteEmail, whereas the phone methods and updateEmail put the
    // INN first.
    virtual QCoro::Task<QString> createEmail(QString email, QString inn) = 0;
    virtual QCoro::Task<QString> updateEmail(QString inn, QString newEmail, QString oldEmail) = 0;
    virtual QCoro::Task<QString> deleteEmail(QString email, QString inn) = 0;
};
