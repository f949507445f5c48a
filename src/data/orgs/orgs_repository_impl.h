/*
 * Declares the data-layer side of the organisation directory: organisations addressed by INN and,
 * under each, branches, bank accounts, phones and e-mails. Callers work through the domain
 * interface and await the returned tasks, while the object keeps the two shared helpers its calls
 * depend on, a client and a token manager. Every argument is taken by value, so a coroutine body
 * can go on using its own copy after it suspends, when the caller's variables may be gone.
 */
#pragma once

#include "domain/orgs/orgs_repository.h"

#include <memory>

// Only shared pointers to these two are held, so incomplete types are enough and includers do not
// pull in their headers.
class ApiClient;
class AuthTokenManager;

// The organisation directory over "authorizedClient" with the global token.
class OrgsRepositoryImpl : public OrgsRepository {
public:
    OrgsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    QCoro::Task<PaginatedOrgs> listOrgs(int limit, int page, std::optional<QString> search,
                                        std::optional<QString> sortBy, std::optional<QString> sortOrder) override;
    QCoro::Task<QStringList> listINNs() override;
    QCoro::Task<SearchOrgsResult> searchOrgs(QString query, QStringList status, std::optional<int> limit,
                                             std::optional<int> page, std::optional<QString> sortBy,
                                             std::optional<QString> sortOrder,
                                             std::optional<QString> type) override;
    QCoro::Task<Org> getOrg(QString inn) override;
    QCoro::Task<QString> createOrg(Org org) override;
    QCoro::Task<QString> updateOrg(Org org) override;
    QCoro::Task<QString> deleteOrg(QString inn) override;
    QCoro::Task<DeleteOrgBatchResult> deleteOrgBatch(QStringList inns) override;
    QCoro::Task<QString> fetchCreate(QString inn) override;
    QCoro::Task<QString> fetchUpdate(QString inn) override;
    QCoro::Task<FetchUpdateBatchResult> fetchUpdateBatch(QStringList inns) override;

    QCoro::Task<PaginatedBranches> listBranches(QString inn, std::optional<int> limit, std::optional<int> page,
                                                std::optional<QString> search, std::optional<QString> sortBy,
                                                std::optional<QString> sortOrder) override;
    QCoro::Task<QString> createBranch(OrgBranch branch, QString inn) override;
    QCoro::Task<QString> updateBranch(OrgBranch branch, QString inn) override;
    // Both arguments are QString, so the compiler accepts them swapped: the INN goes first, then
    // the KPP.
    QCoro::Task<QString> deleteBranch(QString inn, QString kpp) override;

    QCoro::Task<PaginatedBankAccounts> listBankAccounts(QString inn, std::optional<int> limit,
                                                        std::optional<int> page, std::optional<QString> search,
                                                        std::optional<QString> sortBy,
                                                        std::optional<QString> sortOrder) override;
    QCoro::Task<QString> createBankAccount(OrgBankAccount bankAccount, QString inn) override;
    QCoro::Task<QString> updateBankAccount(OrgBankAccount bankAccount, QString inn) override;
    QCoro::Task<QString> deleteBankAccount(QString inn, QString settlementAccount) override;

    QCoro::Task<QStringList> getPhones(QString inn) override;
    QCoro::Task<QString> createPhone(QString inn, QString phone) override;
    // The new number stands before the old one, and a swapped call still compiles.
    QCoro::Task<QString> updatePhone(QString inn, QString newPhone, QString oldPhone) override;
    QCoro::Task<QString> deletePhone(QString inn, QString phone) override;
    QCoro::Task<QStringList> getEmails(QString inn) override;
    // Unlike createPhone, the e-mail precedes the INN here and in deleteEmail, yet updateEmail
    // starts with the INN.
    QCoro::Task<QString> createEmail(QString email, QString inn) override;
    QCoro::Task<QString> updateEmail(QString inn, QString newEmail, QString oldEmail) override;
    QCoro::Task<QString> deleteEmail(QString email, QString inn) override;

private:
    QString _token() const;

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
