#pragma once

#include "domain/ws_orgs/ws_org_bank_account.h"
#include "domain/ws_orgs/ws_org_branch.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An organisation of the connected workspace: a copy of a directory
// organisation, named by its INN, with the workspace's own alias, the mark
// that it is one of the workspace's own companies, and notes. The three are
// kept so that an edit of the requisites sends them back unchanged.
struct WsOrg {
    QString inn;
    QString ogrn;
    std::optional<QString> kpp;
    QString fullName;
    std::optional<QString> shortName;
    std::optional<QString> managementFullName;
    std::optional<QString> managementShortName;
    std::optional<QString> managementPost;
    std::optional<QDateTime> registrationDate;
    std::optional<QDateTime> ogrnDate;
    std::optional<QString> addressFull;
    std::optional<QString> actualAddress;
    std::optional<QString> okved;
    std::optional<QString> okvedType;
    std::optional<QString> okpo;
    std::optional<QString> okato;
    std::optional<QString> oktmo;
    std::optional<QString> okogu;
    std::optional<QString> okfs;
    std::optional<int> branchCount;
    std::optional<QList<WsOrgBranch>> branches;
    std::optional<QList<WsOrgBankAccount>> bankAccounts;
    std::optional<QStringList> phones;
    std::optional<QStringList> emails;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> alias;
    bool isOwn = false;
    std::optional<QString> notes;
};
