/*
 * Builds a branch model from its protobuf message and writes it out as a JSON map with snake_case
 * keys.
 */
#include "data/ws_orgs/ws_org_branch_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"
#include "data/orgs/org_json.h"

#include "ws_orgs.pb.h"

WsOrgBranchModel WsOrgBranchModel::fromProto(const morlan::WsOrgBranchMessage &b) {
    // Filled by position: kpp, address, created, updated. Swapping the two strings or the two
    // dates would compile and mix up their meaning.
    return WsOrgBranchModel{DtoLists::optionalString(b.kpp()), DtoLists::optionalString(b.addressfull()),
                          DtoDates::_tsToDate(b.createdat()), DtoDates::_tsToDate(b.updatedat())};
}

QVariantMap WsOrgBranchModel::toJson() const {
    QVariantMap json;
    OrgJson::put(json, "kpp", kpp);
    OrgJson::put(json, "address_full", addressFull);
    OrgJson::put(json, "created_at", createdAt);
    OrgJson::put(json, "updated_at", updatedAt);
    return json;
}
