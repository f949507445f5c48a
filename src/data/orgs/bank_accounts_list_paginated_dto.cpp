/*
 * Converts a page of bank accounts from its protobuf reply to a transfer object, and from there to
 * a map.
 */
#include "data/orgs/bank_accounts_list_paginated_dto.h"

#include "data/dto_lists.h"

#include "orgs.pb.h"

#include <QVariantList>

BankAccountsListPaginatedDto BankAccountsListPaginatedDto::fromProto(const morlan::ListBankAccountsResponse &reply) {
    BankAccountsListPaginatedDto dto;
    dto.bankAccounts = DtoLists::fromProtoList<OrgBankAccountModel>(reply.bankaccounts());
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.total = reply.total();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap BankAccountsListPaginatedDto::toJson() const {
    // Each account becomes one nested map, in list order; with no accounts the "bank_accounts" key
    // is still written, holding an empty list.
    QVariantList items;
    for (const OrgBankAccountModel &item : bankAccounts)
        items.append(item.toJson());
    QVariantMap json{{QStringLiteral("bank_accounts"), items}};
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
