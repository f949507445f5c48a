#pragma once

#include "domain/orgs/org_bank_account.h"
#include "domain/orgs/org_branch.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An organisation of the global directory, keyed by its taxpayer number (INN).
struct Org {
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
    std::optional<QList<OrgBranch>> branches;
    std::optional<QList<OrgBankAccount>> bankAccounts;
    std::optional<QStringList> phones;
    std::optional<QStringList> emails;
    std::optional<QString> source; // "db" for an entry of the directory
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // The values to replace; a value left out keeps the current one.
    struct Changes {
        std::optional<QStringList> emails{};
        std::optional<QString> fullName{};
        std::optional<QString> inn{};
        std::optional<QString> ogrn{};
        std::optional<QStringList> phones{};
    };
    Org copyWith(const Changes &c) const {
        Org o = *this;
        if (c.emails)
            o.emails = c.emails;
        if (c.fullName)
            o.fullName = *c.fullName;
        if (c.inn)
            o.inn = *c.inn;
        if (c.ogrn)
            o.ogrn = *c.ogrn;
        if (c.phones)
            o.phones = c.phones;
        return o;
    }

    // An organisation found outside the directory (a search of the outside registry).
    bool isExternal() const { return source.has_value() && *source != QStringLiteral("db"); }
};
