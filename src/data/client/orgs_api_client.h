/*
 * Declares the calls for organisations and their branches, bank accounts, phones and emails as one
 * macro list, then builds an interface class from it. The list takes another macro, OP, and
 * applies it to each signature in turn, so the same text can yield different kinds of declaration.
 * Each call takes the access token first and returns a QCoro task, so the caller gets the reply,
 * or the exception, by awaiting it.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/orgs/bank_accounts_list_paginated_dto.h"
#include "data/orgs/branches_list_paginated_dto.h"
#include "data/orgs/delete_org_batch_result_dto.h"
#include "data/orgs/fetch_update_batch_result_dto.h"
#include "data/orgs/org_model.h"
#include "data/orgs/orgs_list_paginated_dto.h"
#include "data/orgs/search_orgs_result_dto.h"

#include <QStringList>
#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of OrgsService.
#define MORLAN_ORGS_API_OPERATIONS(OP) \
    OP(QCoro::Task<OrgsListPaginatedDto> listOrgs(QString token, int limit, int page, std::optional<QString> search, \
                                                  std::optional<QString> sortBy, std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QStringList> listINNs(QString token)) \
    OP(QCoro::Task<SearchOrgsResultDto> searchOrgs(QString token, std::optional<int> limit, std::optional<int> page, \
                                                   QString query, std::optional<QString> sortBy, \
                                                   std::optional<QString> sortOrder, QStringList status, \
                                                   std::optional<QString> type)) \
    OP(QCoro::Task<OrgModel> getOrg(QString token, QString inn)) \
    OP(QCoro::Task<QString> createOrg(QString token, OrgModel org)) \
    OP(QCoro::Task<QString> updateOrg(QString token, OrgModel org)) \
    OP(QCoro::Task<QString> deleteOrg(QString token, QString inn)) \
    OP(QCoro::Task<DeleteOrgBatchResultDto> deleteOrgBatch(QString token, QStringList inns)) \
    OP(QCoro::Task<QString> fetchCreate(QString token, QString inn)) \
    OP(QCoro::Task<QString> fetchUpdate(QString token, QString inn)) \
    OP(QCoro::Task<FetchUpdateBatchResultDto> fetchUpdateBatch(QString token, QStringList inns)) \
    OP(QCoro::Task<BranchesListPaginatedDto> listBranches(QString token, QString inn, std::optional<int> limit, \
                                                          std::optional<int> page, std::optional<QString> search, \
                                                          std::optional<QString> sortBy, \
                                                          std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QString> createBranch(QString token, OrgBranchModel branch, QString inn)) \
    OP(QCoro::Task<QString> updateBranch(QString token, OrgBranchModel branch, QString inn)) \
    OP(QCoro::Task<QString> deleteBranch(QString token, QString inn, QString kpp)) \
    OP(QCoro::Task<BankAccountsListPaginatedDto> listBankAccounts( \
        QString token, QString inn, std::optional<int> limit, std::optional<int> page, std::optional<QString> search, \
        std::optional<QString> sortBy, std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QString> createBankAccount(QString token, OrgBankAccountModel bankAccount, QString inn)) \
    OP(QCoro::Task<QString> updateBankAccount(QString token, OrgBankAccountModel bankAccount, QString inn)) \
    OP(QCoro::Task<QString> deleteBankAccount(QString token, QString inn, QString settlementAccount)) \
    OP(QCoro::Task<QStringList> getPhones(QString token, QString inn)) \
    OP(QCoro::Task<QString> createPhone(QString token, QString inn, QString phone)) \
    OP(QCoro::Task<QString> updatePhone(QString token, QString inn, QString newPhone, QString oldPhone)) \
    OP(QCoro::Task<QString> deletePhone(QString token, QString inn, QString phone)) \
    OP(QCoro::Task<QStringList> getEmails(QString token, QString inn)) \
    OP(QCoro::Task<QString> createEmail(QString token, QString email, QString inn)) \
    OP(QCoro::Task<QString> updateEmail(QString token, QString inn, QString newEmail, QString oldEmail)) \
    OP(QCoro::Task<QString> deleteEmail(QString token, QString email, QString inn))

// Neighbouring arguments often share the type QString, so the compiler accepts them in the wrong
// order, and the order differs between similar calls. createPhone and deletePhone take inn and
// then the phone, while createEmail and deleteEmail take the email and then inn. updatePhone and
// updateEmail both take the new value before the old one.
class OrgsApiClient {
public:
    // Virtual, so that deleting an implementation through a pointer to this class also runs the
    // implementation's own destructor.
    virtual ~OrgsApiClient() = default;

    // Arguments go by value: a coroutine may still be suspended when the calling expression ends,
    // and a reference to a temporary would dangle by then. The commas of an entry all lie inside
    // its parameter parentheses, so the preprocessor passes the signature on as one argument.
    MORLAN_ORGS_API_OPERATIONS(MORLAN_API_PURE)
};
