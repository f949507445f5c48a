/*
 * Holds one page of accounts with its paging numbers, between the protobuf reply and the map form.
 */
#pragma once

#include "data/orgs/org_bank_account_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListBankAccountsResponse;
}

// One page of an organisation's bank accounts.
struct BankAccountsListPaginatedDto {
    QList<OrgBankAccountModel> bankAccounts;
    int page = 0;
    int limit = 0;
    // 64-bit, unlike the page fields, so it can pass 2147483647.
    qint64 total = 0;
    int totalPages = 0;

    static BankAccountsListPaginatedDto fromProto(const morlan::ListBankAccountsResponse &reply);
    QVariantMap toJson() const;
};
