#pragma once

// Organisation-directory transfer objects to their entities and back.

#include "data/orgs/bank_accounts_list_paginated_dto.h"
#include "data/orgs/branches_list_paginated_dto.h"
#include "data/orgs/delete_org_batch_result_dto.h"
#include "data/orgs/fetch_update_batch_result_dto.h"
#include "data/orgs/org_model.h"
#include "data/orgs/orgs_list_paginated_dto.h"
#include "data/orgs/search_orgs_result_dto.h"
#include "domain/orgs/delete_org_batch_result.h"
#include "domain/orgs/fetch_update_batch_result.h"
#include "domain/orgs/paginated_bank_accounts.h"
#include "domain/orgs/paginated_branches.h"
#include "domain/orgs/paginated_orgs.h"
#include "domain/orgs/search_orgs_result.h"

// Filled by position, so the field order of entity and model must stay in step.
inline OrgBranch toDomain(const OrgBranchModel &m) { return OrgBranch{m.kpp, m.addressFull, m.createdAt, m.updatedAt}; }

inline OrgBankAccount toDomain(const OrgBankAccountModel &m) {
    // The first five values share one type, so the compiler would not notice two of them swapped.
    return OrgBankAccount{m.kpp, m.settlementAccount, m.bankName, m.bik, m.correspondentAccount, m.createdAt,
                          m.updatedAt};
}

// A list of transfer objects item by item, in order; none stays none.
template <typename Entity, typename Model>
std::optional<QList<Entity>> toDomainOptionalList(const std::optional<QList<Model>> &models) {
    // None and empty stay distinct: a list that is present but has no items comes out present and
    // empty.
    if (!models)
        return std::nullopt;
    QList<Entity> out;
    out.reserve(models->size());
    for (const Model &m : *models)
        out.append(toDomain(m));
    return out;
}

inline Org toDomain(const OrgModel &m) {
    Org o;
    o.inn = m.inn;
    o.ogrn = m.ogrn;
    o.kpp = m.kpp;
    o.fullName = m.fullName;
    o.shortName = m.shortName;
    o.managementFullName = m.managementFullName;
    o.managementShortName = m.managementShortName;
    o.managementPost = m.managementPost;
    o.registrationDate = m.registrationDate;
    o.ogrnDate = m.ogrnDate;
    o.addressFull = m.addressFull;
    o.actualAddress = m.actualAddress;
    o.okved = m.okved;
    o.okvedType = m.okvedType;
    o.okpo = m.okpo;
    o.okato = m.okato;
    o.oktmo = m.oktmo;
    o.okogu = m.okogu;
    o.okfs = m.okfs;
    o.branchCount = m.branchCount;
    // `Entity` appears only in the return type and cannot be deduced, so it is named here; `Model`
    // follows from the argument.
    o.branches = toDomainOptionalList<OrgBranch>(m.branches);
    o.bankAccounts = toDomainOptionalList<OrgBankAccount>(m.bankAccounts);
    o.phones = m.phones;
    o.emails = m.emails;
    o.source = m.source;
    o.createdAt = m.createdAt;
    o.updatedAt = m.updatedAt;
    return o;
}

// Back to transfer objects for the requests: the nested lists of an
// organisation and the dates of a branch or an account are not sent.
inline OrgModel orgToModel(const Org &o) {
    OrgModel m;
    m.inn = o.inn;
    m.ogrn = o.ogrn;
    m.kpp = o.kpp;
    m.fullName = o.fullName;
    m.shortName = o.shortName;
    m.managementFullName = o.managementFullName;
    m.managementShortName = o.managementShortName;
    m.managementPost = o.managementPost;
    m.registrationDate = o.registrationDate;
    m.ogrnDate = o.ogrnDate;
    m.addressFull = o.addressFull;
    m.actualAddress = o.actualAddress;
    m.okved = o.okved;
    m.okvedType = o.okvedType;
    m.okpo = o.okpo;
    m.okato = o.okato;
    m.oktmo = o.oktmo;
    m.okogu = o.okogu;
    m.okfs = o.okfs;
    // The count is copied although the lists it relates to are left none.
    m.branchCount = o.branchCount;
    m.phones = o.phones;
    m.emails = o.emails;
    m.source = o.source;
    // An organisation keeps its dates on the way back, unlike a branch or an account.
    m.createdAt = o.createdAt;
    m.updatedAt = o.updatedAt;
    return m;
}

// The trailing {} pair leaves both dates none, so a branch that had dates does not compare equal
// to its original model after a round trip.
inline OrgBranchModel branchToModel(const OrgBranch &b) { return OrgBranchModel{b.kpp, b.addressFull, {}, {}}; }

// Only the five identifying and banking values are carried over; the two dates become none.
inline OrgBankAccountModel bankAccountToModel(const OrgBankAccount &a) {
    return OrgBankAccountModel{a.kpp, a.settlementAccount, a.bankName, a.bik, a.correspondentAccount, {}, {}};
}

inline PaginatedOrgs toDomain(const OrgsListPaginatedDto &dto) {
    PaginatedOrgs p;
    for (const OrgModel &m : dto.orgs)
        p.items.append(toDomain(m));
    // `limit` is not carried into the entity: a reply with page 2, limit 20, total 45 and
    // totalPages 3 yields 2, 45 and 3 only.
    p.page = dto.page;
    p.total = dto.total;
    p.totalPages = dto.totalPages;
    return p;
}

// Works like the organisation page: items in reply order, paging numbers without `limit`.
inline PaginatedBranches toDomain(const BranchesListPaginatedDto &dto) {
    PaginatedBranches p;
    for (const OrgBranchModel &m : dto.branches)
        p.items.append(toDomain(m));
    p.page = dto.page;
    p.total = dto.total;
    p.totalPages = dto.totalPages;
    return p;
}

inline PaginatedBankAccounts toDomain(const BankAccountsListPaginatedDto &dto) {
    PaginatedBankAccounts p;
    for (const OrgBankAccountModel &m : dto.bankAccounts)
        p.items.append(toDomain(m));
    // Here too the page size stays behind in the transfer object.
    p.page = dto.page;
    p.total = dto.total;
    p.totalPages = dto.totalPages;
    return p;
}

// Only the found organisations are carried over, in reply order; no match gives an empty list.
inline SearchOrgsResult toDomain(const SearchOrgsResultDto &dto) {
    SearchOrgsResult r;
    for (const OrgModel &m : dto.orgs)
        r.orgs.append(toDomain(m));
    return r;
}

// Takes the derived type, which keeps this overload apart from other replies that share the same
// base; `deleted` and `errors` come from that base.
inline DeleteOrgBatchResult toDomain(const DeleteOrgBatchResultDto &dto) {
    return DeleteOrgBatchResult{dto.deleted, dto.errors};
}

// Errors travel as data next to the count, so a partly failed batch still maps to a normal result.
inline FetchUpdateBatchResult toDomain(const FetchUpdateBatchResultDto &dto) {
    return FetchUpdateBatchResult{dto.updated, dto.errors};
}
