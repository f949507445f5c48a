#pragma once

// Workspace-organisation transfer objects to their entities.

#include "data/ws_orgs/delete_ws_org_batch_result_dto.h"
#include "data/ws_orgs/list_ws_bank_accounts_response_dto.h"
#include "data/ws_orgs/list_ws_branches_response_dto.h"
#include "data/ws_orgs/list_ws_orgs_response_dto.h"
#include "data/ws_orgs/ws_org_model.h"
#include "domain/ws_orgs/delete_ws_org_batch_result.h"
#include "domain/ws_orgs/paginated_ws_bank_accounts.h"
#include "domain/ws_orgs/paginated_ws_branches.h"
#include "domain/ws_orgs/paginated_ws_orgs.h"

inline WsOrgBranch toDomain(const WsOrgBranchModel &m) {
    // Positional, so the order must match the field order of the domain type; the same holds for
    // the bank account below.
    return WsOrgBranch{m.kpp, m.addressFull, m.createdAt, m.updatedAt};
}

inline WsOrgBankAccount toDomain(const WsOrgBankAccountModel &m) {
    return WsOrgBankAccount{m.kpp, m.settlementAccount, m.bankName, m.bik, m.correspondentAccount, m.createdAt,
                            m.updatedAt};
}

// The result is the global domain type WsOrg, not the protobuf message morlan::WsOrg. Fields are
// assigned by name, so their order here is free, but a field added to the model reaches the domain
// only once a line is added for it. The model's id and workspaceId are not carried over.
inline WsOrg toDomain(const WsOrgModel &m) {
    WsOrg o;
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
    // The list is set before the loop because append needs a list to exist. A present but empty
    // source therefore gives an empty list, two branches give a list of two in the same order, and
    // an absent source skips the block.
    if (m.branches) {
        o.branches = QList<WsOrgBranch>();
        for (const WsOrgBranchModel &b : *m.branches)
            o.branches->append(toDomain(b));
    }
    // Same rule as for branches: absent and empty stay apart.
    if (m.bankAccounts) {
        o.bankAccounts = QList<WsOrgBankAccount>();
        for (const WsOrgBankAccountModel &a : *m.bankAccounts)
            o.bankAccounts->append(toDomain(a));
    }
    o.phones = m.phones;
    o.emails = m.emails;
    o.createdAt = m.createdAt;
    o.updatedAt = m.updatedAt;
    o.alias = m.alias;
    o.isOwn = m.isOwn;
    o.notes = m.notes;
    return o;
}

// Rows keep the order of the reply. The dto's limit is not copied here, unlike in the branch and
// bank account pages below.
inline PaginatedWsOrgs toDomain(const ListWsOrgsResponseDto &dto) {
    PaginatedWsOrgs p;
    for (const WsOrgModel &m : dto.orgs)
        p.items.append(toDomain(m));
    p.total = dto.total;
    p.page = dto.page;
    p.totalPages = dto.totalPages;
    return p;
}

inline PaginatedWsBranches toDomain(const ListWsBranchesResponseDto &dto) {
    PaginatedWsBranches p;
    for (const WsOrgBranchModel &m : dto.branches)
        p.items.append(toDomain(m));
    p.total = dto.total;
    p.page = dto.page;
    p.limit = dto.limit;
    p.totalPages = dto.totalPages;
    return p;
}

inline PaginatedWsBankAccounts toDomain(const ListWsBankAccountsResponseDto &dto) {
    PaginatedWsBankAccounts p;
    for (const WsOrgBankAccountModel &m : dto.bankAccounts)
        p.items.append(toDomain(m));
    p.total = dto.total;
    p.page = dto.page;
    p.limit = dto.limit;
    p.totalPages = dto.totalPages;
    return p;
}

inline DeleteWsOrgBatchResult toDomain(const DeleteWsOrgBatchResultDto &dto) {
    // Positional: errors come first, then deleted.
    return DeleteWsOrgBatchResult{dto.errors, dto.deleted};
}
