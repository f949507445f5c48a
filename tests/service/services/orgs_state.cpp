/*
 * Fills the outside registry with three made-up organisations, one of them liquidated, keyed by
 * INN. The directory starts empty, so an INN found here is not yet known there.
 */
#include "orgs_state.h"

#include <google/protobuf/util/time_util.h>

namespace testservice {

OrgsState::OrgsState()
{
    addExternal("7701234567", "1027700000011", "Общество с ограниченной ответственностью \"Северный склад\"",
                "ООО \"Северный склад\"");
    addExternal("7809876543", "1037800000022", "Акционерное общество \"Балтийские поставки\"",
                "АО \"Балтийские поставки\"");
    addExternal("5401112223", "1055400000033", "Общество с ограниченной ответственностью \"Сибирь-Металл\"",
                "ООО \"Сибирь-Металл\"", "LIQUIDATED");
}

void OrgsState::addExternal(const std::string& inn, const std::string& ogrn, const std::string& fullName,
                            const std::string& shortName, const std::string& status)
{
    ExternalOrg e;
    e.org.set_inn(inn);
    e.org.set_ogrn(ogrn);
    // The KPP is the INN's first four digits plus a fixed tail: 7701234567 gives 770101001. An
    // empty INN would give just the tail.
    e.org.set_kpp(inn.substr(0, 4) + "01001");
    e.org.set_fullname(fullName);
    e.org.set_shortname(shortName);
    e.org.set_managementpost("Генеральный директор");
    e.org.set_managementfullname("Иванов Иван Иванович");
    e.org.set_addressfull("г. Москва, ул. Складская, д. 1");
    e.org.set_okved("52.10");
    e.org.set_source("dadata");
    *e.org.mutable_registrationdate() = google::protobuf::util::TimeUtil::SecondsToTimestamp(1104537600);
    e.status = status;
    // Adding the same INN again replaces the earlier entry.
    external[inn] = e;
}

} // namespace testservice
