/*
 * Copies a workspace organisation, with its nested branches and bank accounts, into the
 * directory's types. The alias, the own-company mark and the notes are not carried over, so an
 * edit has to start from the WsOrg and not from the converted Org.
 */
#pragma once

// Workspace organisations as directory entities, for the screens that the
// directory and the workspace share.

#include "domain/orgs/org.h"
#include "domain/ws_orgs/ws_org.h"

namespace WsOrgToOrg {

// Filled by position, so the values must follow the member order of OrgBranch; exchanging two
// members of the same type there would still compile.
inline OrgBranch toOrgBranch(const WsOrgBranch &b) { return OrgBranch{b.kpp, b.addressFull, b.createdAt, b.updatedAt}; }

inline OrgBankAccount toOrgBankAccount(const WsOrgBankAccount &a) {
    return OrgBankAccount{a.kpp, a.settlementAccount, a.bankName, a.bik, a.correspondentAccount, a.createdAt,
                          a.updatedAt};
}

// Every requisite by name; no source.
inline Org toOrg(const WsOrg &w) {
    Org o;
    o.inn = w.inn;
    o.ogrn = w.ogrn;
    o.kpp = w.kpp;
    o.fullName = w.fullName;
    o.shortName = w.shortName;
    o.managementFullName = w.managementFullName;
    o.managementShortName = w.managementShortName;
    o.managementPost = w.managementPost;
    o.registrationDate = w.registrationDate;
    o.ogrnDate = w.ogrnDate;
    o.addressFull = w.addressFull;
    o.actualAddress = w.actualAddress;
    o.okved = w.okved;
    o.okvedType = w.okvedType;
    o.okpo = w.okpo;
    o.okato = w.okato;
    o.oktmo = w.oktmo;
    o.okogu = w.okogu;
    o.okfs = w.okfs;
    o.branchCount = w.branchCount;
    // Keeps absent apart from empty: no list stays std::nullopt, while a list of zero branches
    // becomes a present, empty one. The list must be created before the loop appends through the
    // optional.
    if (w.branches) {
        o.branches = QList<OrgBranch>();
        for (const WsOrgBranch &b : *w.branches)
            o.branches->append(toOrgBranch(b));
    }
    if (w.bankAccounts) {
        o.bankAccounts = QList<OrgBankAccount>();
        for (const WsOrgBankAccount &a : *w.bankAccounts)
            o.bankAccounts->append(toOrgBankAccount(a));
    }
    o.phones = w.phones;
    o.emails = w.emails;
    o.createdAt = w.createdAt;
    o.updatedAt = w.updatedAt;
    return o;
}

} // namespace WsOrgToOrg
