/*
 * Declares the repository that answers workspace organisation requests through the API client.
 * Callers await the returned tasks and receive domain entities, plain strings or string lists,
 * never the transfer objects. An organisation is addressed by its inn throughout; its branches are
 * further named by kpp, its bank accounts by settlement account, and its phones and e-mails by
 * their own text. The object holds no cached rows, so each read goes to the client again.
 */
#pragma once

#include "domain/ws_orgs/ws_orgs_repository.h"

#include <memory>

// Forward declarations are enough because shared_ptr members do not need the complete type here;
// the source file, which dereferences them, includes the full headers.
class ApiClient;
class AuthTokenManager;

// The connected workspace's organisations over "authorizedClient". The global
// token must be held; the client sends the workspace token while a
// workspace pair is held.
class WsOrgsRepositoryImpl : public WsOrgsRepository {
  public:
    // Shares ownership of both objects, so they live at least as long as the repository. Neither
    // pointer may be null.
    WsOrgsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    // limit and page are required here but optional in the branch and bank account lists; limit
    // comes first in each of them.
    QCoro::Task<PaginatedWsOrgs> listWsOrgs(int limit, int page, std::optional<QString> search,
                                            std::optional<QString> sortBy, std::optional<QString> sortOrder) override;
    QCoro::Task<WsOrg> getWsOrg(QString inn) override;
    QCoro::Task<WsOrg> copyGlobalOrg(QString inn) override;
    // The optional values may be left as none, while fullName has to be passed even when only
    // another field, such as notes, is to change.
    QCoro::Task<QString> updateWsOrg(std::optional<QString> actualAddress, std::optional<QString> addressFull,
                                     std::optional<QString> alias, QString fullName, QString inn,
                                     std::optional<bool> isOwn, std::optional<QString> managementFullName,
                                     std::optional<QString> managementPost, std::optional<QString> managementShortName,
                                     std::optional<QString> notes, std::optional<QString> shortName) override;
    QCoro::Task<QString> deleteWsOrg(QString inn) override;
    // Takes many inns in one request; read the errors in the result as well, since it has room for
    // them beside the deleted value.
    QCoro::Task<DeleteWsOrgBatchResult> deleteWsOrgBatch(QStringList inns) override;
    QCoro::Task<PaginatedWsBranches> listWsBranches(QString inn, std::optional<int> limit, std::optional<int> page,
                                                    std::optional<QString> search, std::optional<QString> sortBy,
                                                    std::optional<QString> sortOrder) override;
    QCoro::Task<QString> createWsBranch(QString addressFull, QString inn, QString kpp) override;
    // inn and kpp name the branch, and there is no parameter for a new kpp, so addressFull is the
    // value this call can change.
    QCoro::Task<QString> updateWsBranch(QString addressFull, QString inn, QString kpp) override;
    QCoro::Task<QString> deleteWsBranch(QString inn, QString kpp) override;
    QCoro::Task<PaginatedWsBankAccounts> listWsBankAccounts(QString inn, std::optional<int> limit,
                                                            std::optional<int> page, std::optional<QString> search,
                                                            std::optional<QString> sortBy,
                                                            std::optional<QString> sortOrder) override;
    // All six parameters are strings in alphabetical order, so the compiler cannot catch a swapped
    // pair; the update below has the same list.
    QCoro::Task<QString> createWsBankAccount(QString bankName, QString bik, QString correspondentAccount, QString inn,
                                             QString kpp, QString settlementAccount) override;
    QCoro::Task<QString> updateWsBankAccount(QString bankName, QString bik, QString correspondentAccount, QString inn,
                                             QString kpp, QString settlementAccount) override;
    QCoro::Task<QString> deleteWsBankAccount(QString inn, QString settlementAccount) override;
    QCoro::Task<QStringList> getWsPhones(QString inn) override;
    QCoro::Task<QString> createWsPhone(QString inn, QString phone) override;
    // New value before old, for phones and for e-mails alike.
    QCoro::Task<QString> updateWsPhone(QString inn, QString newPhone, QString oldPhone) override;
    QCoro::Task<QString> deleteWsPhone(QString inn, QString phone) override;
    QCoro::Task<QStringList> getWsEmails(QString inn) override;
    // Create and delete take email before inn, unlike the phone calls, where inn comes first.
    QCoro::Task<QString> createWsEmail(QString email, QString inn) override;
    QCoro::Task<QString> updateWsEmail(QString inn, QString newEmail, QString oldEmail) override;
    QCoro::Task<QString> deleteWsEmail(QString email, QString inn) override;

  private:
    // Gives the global token for one call; being const, it reads the manager through the pointer
    // without changing the repository.
    QString _token() const;

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
