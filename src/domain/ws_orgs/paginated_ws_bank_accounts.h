#pragma once

#include "domain/ws_orgs/ws_org_bank_account.h"

#include <QList>

// One page of a workspace organisation's bank accounts.
struct PaginatedWsBankAccounts {
    QList<WsOrgBankAccount> items;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;
};
