/*
 * Builds a bank account model from its protobuf message and writes the model out as a JSON map,
 * passing strings and timestamps through shared helpers on the way in and OrgJson::put on the way
 * out.
 */
#include "data/ws_orgs/ws_org_bank_account_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"
#include "data/orgs/org_json.h"

#include "ws_orgs.pb.h"

WsOrgBankAccountModel WsOrgBankAccountModel::fromProto(const morlan::WsOrgBankAccountMessage &a) {
    // The values are matched to the fields by position, so this order must follow the struct's
    // declaration. The first five share one type: swapping bik and bankName here would compile and
    // store each under the other's name.
    return WsOrgBankAccountModel{DtoLists::optionalString(a.kpp()),
                               DtoLists::optionalString(a.settlementaccount()),
                               DtoLists::optionalString(a.bankname()),
                               DtoLists::optionalString(a.bik()),
                               DtoLists::optionalString(a.correspondentaccount()),
                               DtoDates::_tsToDate(a.createdat()),
                               DtoDates::_tsToDate(a.updatedat())};
}

QVariantMap WsOrgBankAccountModel::toJson() const {
    QVariantMap json;
    // Keys are written in snake_case, unlike the fields: settlementAccount goes out as
    // "settlement_account".
    OrgJson::put(json, "kpp", kpp);
    OrgJson::put(json, "settlement_account", settlementAccount);
    OrgJson::put(json, "bank_name", bankName);
    OrgJson::put(json, "bik", bik);
    OrgJson::put(json, "correspondent_account", correspondentAccount);
    OrgJson::put(json, "created_at", createdAt);
    OrgJson::put(json, "updated_at", updatedAt);
    return json;
}
