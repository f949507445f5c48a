/*
 * Converts a bank account list reply to Qt values and writes it as a JSON map, with the rows under
 * "bank_accounts" and the page numbers beside them.
 */
#include "data/ws_orgs/list_ws_bank_accounts_response_dto.h"

#include "data/dto_lists.h"

#include "ws_orgs.pb.h"

#include <QVariantList>

ListWsBankAccountsResponseDto ListWsBankAccountsResponseDto::fromProto(const morlan::ListWsBankAccountsResponse &reply) {
    ListWsBankAccountsResponseDto dto;
    dto.bankAccounts = DtoLists::fromProtoList<WsOrgBankAccountModel>(reply.bankaccounts());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ListWsBankAccountsResponseDto::toJson() const {
    QVariantList items;
    for (const WsOrgBankAccountModel &item : bankAccounts)
        items.append(item.toJson());
    QVariantMap json{{QStringLiteral("bank_accounts"), items}};
    // Page and limit go before total here, unlike in the struct, so keep this order when changing
    // the call.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
