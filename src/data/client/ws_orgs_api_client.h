/*
 * Declares the operations on a workspace's organizations and on the branches, bank accounts,
 * phones and emails that belong to them. The inn ties these together: each record below an
 * organization is addressed by the inn plus its own value, such as the kpp of a branch or the
 * settlementAccount of a bank account. It travels as text, so leading zeros survive.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/ws_orgs/delete_ws_org_batch_result_dto.h"
#include "data/ws_orgs/list_ws_bank_accounts_response_dto.h"
#include "data/ws_orgs/list_ws_branches_response_dto.h"
#include "data/ws_orgs/list_ws_orgs_response_dto.h"
#include "data/ws_orgs/ws_org_model.h"

#include <QStringList>
#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of WsOrgsService.
#define MORLAN_WS_ORGS_API_OPERATIONS(OP) \
    OP(QCoro::Task<ListWsOrgsResponseDto> listWsOrgs(QString token, int limit, int page, std::optional<QString> search, \
                                                     std::optional<QString> sortBy, std::optional<QString> sortOrder)) \
    OP(QCoro::Task<WsOrgModel> getWsOrg(QString token, QString inn)) \
    OP(QCoro::Task<WsOrgModel> copyGlobalOrg(QString token, QString inn)) \
    OP(QCoro::Task<QString> updateWsOrg(QString token, std::optional<QString> actualAddress, \
                                        std::optional<QString> addressFull, std::optional<QString> alias, \
                                        QString fullName, QString inn, std::optional<bool> isOwn, \
                                        std::optional<QString> managementFullName, \
                                        std::optional<QString> managementPost, \
                                        std::optional<QString> managementShortName, std::optional<QString> notes, \
                                        std::optional<QString> shortName)) \
    OP(QCoro::Task<QString> deleteWsOrg(QString token, QString inn)) \
    OP(QCoro::Task<DeleteWsOrgBatchResultDto> deleteWsOrgBatch(QString token, QStringList inns)) \
    OP(QCoro::Task<ListWsBranchesResponseDto> listWsBranches(QString token, QString inn, std::optional<int> limit, \
                                                             std::optional<int> page, std::optional<QString> search, \
                                                             std::optional<QString> sortBy, \
                                                             std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QString> createWsBranch(QString token, QString addressFull, QString inn, QString kpp)) \
    OP(QCoro::Task<QString> updateWsBranch(QString token, QString addressFull, QString inn, QString kpp)) \
    OP(QCoro::Task<QString> deleteWsBranch(QString token, QString inn, QString kpp)) \
    OP(QCoro::Task<ListWsBankAccountsResponseDto> listWsBankAccounts( \
        QString token, QString inn, std::optional<int> limit, std::optional<int> page, std::optional<QString> search, \
        std::optional<QString> sortBy, std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QString> createWsBankAccount(QString token, QString bankName, QString bik, \
                                                QString correspondentAccount, QString inn, QString kpp, \
                                                QString settlementAccount)) \
    OP(QCoro::Task<QString> updateWsBankAccount(QString token, QString bankName, QString bik, \
                                                QString correspondentAccount, QString inn, QString kpp, \
                                                QString settlementAccount)) \
    OP(QCoro::Task<QString> deleteWsBankAccount(QString token, QString inn, QString settlementAccount)) \
    OP(QCoro::Task<QStringList> getWsPhones(QString token, QString inn)) \
    OP(QCoro::Task<QString> createWsPhone(QString token, QString inn, QString phone)) \
    OP(QCoro::Task<QString> updateWsPhone(QString token, QString inn, QString newPhone, QString oldPhone)) \
    OP(QCoro::Task<QString> deleteWsPhone(QString token, QString inn, QString phone)) \
    OP(QCoro::Task<QStringList> getWsEmails(QString token, QString inn)) \
    OP(QCoro::Task<QString> createWsEmail(QString token, QString email, QString inn)) \
    OP(QCoro::Task<QString> updateWsEmail(QString token, QString inn, QString newEmail, QString oldEmail)) \
    OP(QCoro::Task<QString> deleteWsEmail(QString token, QString email, QString inn))

// Argument order differs between near twins: createWsPhone and deleteWsPhone take the inn first,
// createWsEmail and deleteWsEmail take the email first. updateWsPhone and updateWsEmail both take
// the inn, then the new value, then the old one. With ("77", "b", "a") the entry "a" is the one to
// be replaced by "b". All are QString, so a wrong order still compiles.
class WsOrgsApiClient {
public:
    virtual ~WsOrgsApiClient() = default;

    // In updateWsOrg only fullName and inn are required. An empty optional differs from one that
    // holds an empty string, and isOwn has three states, so testing it as a condition tells
    // whether it is set, not whether it is true. updateWsBranch and updateWsBankAccount have no
    // old and new pair, so they cannot express a change of the kpp or settlementAccount itself.
    MORLAN_WS_ORGS_API_OPERATIONS(MORLAN_API_PURE)
};
