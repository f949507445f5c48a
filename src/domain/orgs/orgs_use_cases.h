/*
 * Gives callers a narrower face of the organisation repository: sort fields are left out, and the
 * organisation list takes no page size. One shared repository serves the calls, and it is the only
 * state kept, so nothing is cached between calls and this class imposes no order on them.
 */
#pragma once

#include "domain/orgs/orgs_repository.h"

#include <memory>

// The global organisation directory: pages of 20 with a search, the search
// in and beyond the directory, creation and refresh from a tax number,
// editing, deleting, and an organisation's branches, bank accounts, phone
// numbers and e-mail addresses.
class OrgsUseCases {
public:
    // The pointer must not be null, because the methods dereference it without a check. Being
    // explicit, the constructor keeps a bare shared pointer from turning into this class
    // implicitly.
    explicit OrgsUseCases(std::shared_ptr<OrgsRepository> repository);

    // Leaving out the search sends nullopt, which is a different value from an empty string.
    QCoro::Task<PaginatedOrgs> listOrgs(int page, std::optional<QString> search = std::nullopt);
    QCoro::Task<QStringList> listINNs();
    QCoro::Task<SearchOrgsResult> searchOrgs(QString query, QStringList status);
    QCoro::Task<Org> getOrg(QString inn);
    QCoro::Task<QString> createOrg(Org org);
    QCoro::Task<QString> updateOrg(Org org);
    QCoro::Task<QString> deleteOrg(QString inn);
    QCoro::Task<DeleteOrgBatchResult> deleteOrgBatch(QStringList inns);
    QCoro::Task<QString> fetchCreate(QString inn);
    QCoro::Task<QString> fetchUpdate(QString inn);
    QCoro::Task<FetchUpdateBatchResult> fetchUpdateBatch(QStringList inns);

    // These defaults exist only at this level: listBranches(inn) sends three nullopt values, while
    // the repository method requires limit, page and search to be written out.
    QCoro::Task<PaginatedBranches> listBranches(QString inn, std::optional<int> limit = std::nullopt,
                                                std::optional<int> page = std::nullopt,
                                                std::optional<QString> search = std::nullopt);
    QCoro::Task<QString> createBranch(OrgBranch branch, QString inn);
    QCoro::Task<QString> updateBranch(OrgBranch branch, QString inn);
    QCoro::Task<QString> deleteBranch(QString inn, QString kpp);

    QCoro::Task<PaginatedBankAccounts> listBankAccounts(QString inn, std::optional<int> limit = std::nullopt,
                                                        std::optional<int> page = std::nullopt,
                                                        std::optional<QString> search = std::nullopt);
    QCoro::Task<QString> createBankAccount(OrgBankAccount bankAccount, QString inn);
    QCoro::Task<QString> updateBankAccount(OrgBankAccount bankAccount, QString inn);
    QCoro::Task<QString> deleteBankAccount(QString inn, QString settlementAccount);

    QCoro::Task<QStringList> getPhones(QString inn);
    QCoro::Task<QString> createPhone(QString inn, QString phone);
    QCoro::Task<QString> updatePhone(QString inn, QString newPhone, QString oldPhone);
    QCoro::Task<QString> deletePhone(QString inn, QString phone);
    QCoro::Task<QStringList> getEmails(QString inn);
    QCoro::Task<QString> createEmail(QString email, QString inn);
    // The new address comes before the old one, as in updatePhone.
    QCoro::Task<QString> updateEmail(QString inn, QString newEmail, QString oldEmail);
    QCoro::Task<QString> deleteEmail(QString email, QString inn);

private:
    // Shared ownership keeps the repository alive for as long as this object exists, even if other
    // holders release it.
    std::shared_ptr<OrgsRepository> _repository;
};
