/*
 * Offers screens the operations on workspace organisations while hiding the repository's sort
 * options and the resending of unedited values. A typical edit reads an organisation with
 * getWsOrg, keeps that object and passes it back to updateWsOrg with the new requisites. Each call
 * returns a task whose value is available once awaited.
 */
#pragma once

#include "domain/ws_orgs/ws_orgs_repository.h"

#include <memory>

// The organisations of the connected workspace: pages of 20 with a search,
// a card, copying from the directory, editing, deleting, and an
// organisation's branches, bank accounts, phone numbers and e-mail addresses.
class WsOrgsUseCases {
public:
    // Must be non-null, as the methods call through it directly. Ownership is shared with whoever
    // else holds the repository.
    explicit WsOrgsUseCases(std::shared_ptr<WsOrgsRepository> repository);

    // The page size cannot be chosen here, unlike in the branch and bank account lists, where the
    // limit is an argument.
    QCoro::Task<PaginatedWsOrgs> listWsOrgs(int page, std::optional<QString> search = std::nullopt);
    QCoro::Task<WsOrg> getWsOrg(QString inn);
    // Names the directory organisation by its INN and yields a WsOrg, the type that updateWsOrg
    // accepts as held.
    QCoro::Task<WsOrg> copyGlobalOrg(QString inn);
    // Changes the requisites of `held` (the organisation as last read) to the
    // given values; its alias, own-organisation mark and notes go back as held.
    QCoro::Task<QString> updateWsOrg(WsOrg held, std::optional<QString> actualAddress,
                                     std::optional<QString> addressFull, QString fullName,
                                     std::optional<QString> managementFullName, std::optional<QString> managementPost,
                                     std::optional<QString> managementShortName, std::optional<QString> shortName);
    QCoro::Task<QString> deleteWsOrg(QString inn);
    // Report both parts of the result: some organisations may be deleted while others leave an
    // error text.
    QCoro::Task<DeleteWsOrgBatchResult> deleteWsOrgBatch(QStringList inns);

    // With only the INN given, limit, page and search all go on as absent.
    QCoro::Task<PaginatedWsBranches> listWsBranches(QString inn, std::optional<int> limit = std::nullopt,
                                                    std::optional<int> page = std::nullopt,
                                                    std::optional<QString> search = std::nullopt);
    QCoro::Task<QString> createWsBranch(QString addressFull, QString inn, QString kpp);
    // The KPP identifies the branch, so only its address can change.
    QCoro::Task<QString> updateWsBranch(QString addressFull, QString inn, QString kpp);
    QCoro::Task<QString> deleteWsBranch(QString inn, QString kpp);

    QCoro::Task<PaginatedWsBankAccounts> listWsBankAccounts(QString inn, std::optional<int> limit = std::nullopt,
                                                            std::optional<int> page = std::nullopt,
                                                            std::optional<QString> search = std::nullopt);
    QCoro::Task<QString> createWsBankAccount(QString bankName, QString bik, QString correspondentAccount, QString inn,
                                             QString kpp, QString settlementAccount);
    // Takes the full set of bank details, none of them optional, so unchanged values must be
    // passed again.
    QCoro::Task<QString> updateWsBankAccount(QString bankName, QString bik, QString correspondentAccount, QString inn,
                                             QString kpp, QString settlementAccount);
    QCoro::Task<QString> deleteWsBankAccount(QString inn, QString settlementAccount);

    QCoro::Task<QStringList> getWsPhones(QString inn);
    QCoro::Task<QString> createWsPhone(QString inn, QString phone);
    // The old number identifies the entry, as there is no separate id.
    QCoro::Task<QString> updateWsPhone(QString inn, QString newPhone, QString oldPhone);
    QCoro::Task<QString> deleteWsPhone(QString inn, QString phone);
    QCoro::Task<QStringList> getWsEmails(QString inn);
    // The e-mail methods do not share one argument order: here and in deleteWsEmail the address
    // comes first, in updateWsEmail the INN does.
    QCoro::Task<QString> createWsEmail(QString email, QString inn);
    QCoro::Task<QString> updateWsEmail(QString inn, QString newEmail, QString oldEmail);
    QCoro::Task<QString> deleteWsEmail(QString email, QString inn);

private:
    std::shared_ptr<WsOrgsRepository> _repository;
};
