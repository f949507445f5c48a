/*
 * Reads a branch from protobuf and writes it as a map.
 */
#include "data/orgs/org_branch_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"
#include "data/orgs/org_json.h"

#include "orgs.pb.h"

OrgBranchModel OrgBranchModel::fromProto(const morlan::OrgBranch &b) {
    // Positional initialisation: the values must follow the field order of OrgBranchModel.
    return OrgBranchModel{DtoLists::optionalString(b.kpp()), DtoLists::optionalString(b.addressfull()),
                          DtoDates::_tsToDate(b.createdat()), DtoDates::_tsToDate(b.updatedat())};
}

QVariantMap OrgBranchModel::toJson() const {
    // A branch with only `kpp` set gives a map of one key.
    QVariantMap json;
    OrgJson::put(json, "kpp", kpp);
    OrgJson::put(json, "address_full", addressFull);
    OrgJson::put(json, "created_at", createdAt);
    OrgJson::put(json, "updated_at", updatedAt);
    return json;
}
