/*
 * Holds a bank account reply between fromProto, which fills it, and toJson, which writes it out;
 * forward-declaring the message spares includers the generated protobuf header.
 */
#pragma once

#include "data/ws_orgs/ws_org_bank_account_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListWsBankAccountsResponse;
}

// One page of a workspace organisation's bank accounts.
struct ListWsBankAccountsResponseDto {
    QList<WsOrgBankAccountModel> bankAccounts;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListWsBankAccountsResponseDto fromProto(const morlan::ListWsBankAccountsResponse &reply);
    QVariantMap toJson() const;
};
