/*
 * Defines the transfer object of an organisation, with its branches and bank accounts nested
 * inside as optional lists.
 */
#pragma once

#include "data/orgs/org_bank_account_model.h"
#include "data/orgs/org_branch_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace morlan {
class Org;
}

// A directory organisation (morlan.Org). Only `inn`, `ogrn` and `fullName`
// are always present; an empty string, a zero branch count and an empty
// list read as none.
struct OrgModel {
    // A new field has to be added by hand to fromProto, toJson and both mapping directions in
    // orgs_mappers.h; one left out there is lost without a compile error.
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
    // Read from its own message field, not from the size of `branches`, so it can be 4 while the
    // list is none.
    std::optional<int> branchCount;
    // None as well in a model built by orgToModel, which does not fill the two nested lists.
    std::optional<QList<OrgBranchModel>> branches;
    std::optional<QList<OrgBankAccountModel>> bankAccounts;
    std::optional<QStringList> phones;
    std::optional<QStringList> emails;
    std::optional<QString> source;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static OrgModel fromProto(const morlan::Org &org);
    QVariantMap toJson() const;
};
