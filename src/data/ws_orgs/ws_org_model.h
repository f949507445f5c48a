#pragma once

#include "data/ws_orgs/ws_org_bank_account_model.h"
#include "data/ws_orgs/ws_org_branch_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WsOrg;
}

// An organisation of the workspace (morlan.WsOrg): the requisites of the
// directory's organisation and the workspace's alias, own-organisation mark
// and notes. An empty string, a zero branch count and an empty list read as none.
struct WsOrgModel {
    QString id;
    QString workspaceId;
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
    std::optional<QList<WsOrgBranchModel>> branches;
    std::optional<QList<WsOrgBankAccountModel>> bankAccounts;
    std::optional<QStringList> phones;
    std::optional<QStringList> emails;
    std::optional<QString> alias;
    bool isOwn = false;
    std::optional<QString> notes;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static WsOrgModel fromProto(const morlan::WsOrg &org);
    QVariantMap toJson() const;
};
