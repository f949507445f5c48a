/*
 * Translates an organisation between its protobuf message, the flat transfer object and the map
 * form. Reading turns empty optional values into none, and writing then leaves their keys out, so
 * a missing key and an empty value in the message look the same afterwards.
 */
#include "data/orgs/org_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"
#include "data/orgs/org_json.h"

#include "orgs.pb.h"

namespace {

using DtoLists::optionalList;
using DtoLists::optionalString;
using DtoLists::optionalStrings;

} // namespace

OrgModel OrgModel::fromProto(const morlan::Org &o) {
    OrgModel m;
    // The three required strings are copied as they are, so an empty one stays an empty string
    // rather than becoming none.
    m.inn = QString::fromStdString(o.inn());
    m.ogrn = QString::fromStdString(o.ogrn());
    m.kpp = optionalString(o.kpp());
    m.fullName = QString::fromStdString(o.fullname());
    m.shortName = optionalString(o.shortname());
    m.managementFullName = optionalString(o.managementfullname());
    m.managementShortName = optionalString(o.managementshortname());
    m.managementPost = optionalString(o.managementpost());
    m.registrationDate = DtoDates::_tsToDate(o.registrationdate());
    m.ogrnDate = DtoDates::_tsToDate(o.ogrndate());
    m.addressFull = optionalString(o.addressfull());
    m.actualAddress = optionalString(o.actualaddress());
    m.okved = optionalString(o.okved());
    m.okvedType = optionalString(o.okvedtype());
    m.okpo = optionalString(o.okpo());
    m.okato = optionalString(o.okato());
    m.oktmo = optionalString(o.oktmo());
    m.okogu = optionalString(o.okogu());
    m.okfs = optionalString(o.okfs());
    // A plain protobuf number reads as 0 when it was not set, so 0 is taken as unknown: 0 leaves
    // the field none and drops "branch_count" from the map, while 3 is kept and written as 3.
    if (o.branchcount() != 0)
        m.branchCount = o.branchcount();
    m.branches = optionalList<OrgBranchModel>(o.branches());
    m.bankAccounts = optionalList<OrgBankAccountModel>(o.bankaccounts());
    m.phones = optionalStrings(o.phones());
    m.emails = optionalStrings(o.emails());
    m.source = optionalString(o.source());
    m.createdAt = DtoDates::_tsToDate(o.createdat());
    m.updatedAt = DtoDates::_tsToDate(o.updatedat());
    return m;
}

QVariantMap OrgModel::toJson() const {
    using OrgJson::put;
    // These keys are written even when their strings are empty; the rest depend on their optional
    // having a value.
    QVariantMap json{{QStringLiteral("inn"), inn},
                     {QStringLiteral("ogrn"), ogrn},
                     {QStringLiteral("full_name"), fullName}};
    put(json, "kpp", kpp);
    put(json, "short_name", shortName);
    put(json, "management_full_name", managementFullName);
    put(json, "management_short_name", managementShortName);
    put(json, "management_post", managementPost);
    put(json, "registration_date", registrationDate);
    put(json, "ogrn_date", ogrnDate);
    put(json, "address_full", addressFull);
    put(json, "actual_address", actualAddress);
    put(json, "okved", okved);
    put(json, "okved_type", okvedType);
    put(json, "okpo", okpo);
    put(json, "okato", okato);
    put(json, "oktmo", oktmo);
    put(json, "okogu", okogu);
    put(json, "okfs", okfs);
    put(json, "branch_count", branchCount);
    // Lists of models need putList, which calls toJson on each item; the plain string lists below
    // go through a `put` overload instead.
    OrgJson::putList(json, "branches", branches);
    OrgJson::putList(json, "bank_accounts", bankAccounts);
    put(json, "phones", phones);
    put(json, "emails", emails);
    put(json, "source", source);
    put(json, "created_at", createdAt);
    put(json, "updated_at", updatedAt);
    return json;
}
