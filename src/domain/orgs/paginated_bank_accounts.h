#pragma once

#include "domain/orgs/org_bank_account.h"

#include <QList>

// One page of an organisation's bank accounts.
struct PaginatedBankAccounts {
    QList<OrgBankAccount> items;
    int page = 0;
    qint64 total = 0;
    int totalPages = 0;
};
