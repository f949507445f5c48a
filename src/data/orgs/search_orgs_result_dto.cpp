/*
 * Turns an organisation search reply into a plain Qt value, and that value into a JSON map. The
 * counters are copied as the service sent them and are not checked against the length of the list.
 */
#include "data/orgs/search_orgs_result_dto.h"

#include "data/dto_lists.h"

#include "orgs.pb.h"

#include <QVariantList>

SearchOrgsResultDto SearchOrgsResultDto::fromProto(const morlan::SearchOrgsResponse &reply) {
    SearchOrgsResultDto dto;
    dto.orgs = DtoLists::fromProtoList<OrgModel>(reply.orgs());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.totalPages = reply.totalpages();
    dto.dbCount = reply.dbcount();
    dto.dadataCount = reply.dadatacount();
    return dto;
}

QVariantMap SearchOrgsResultDto::toJson() const {
    QVariantList items;
    for (const OrgModel &o : orgs)
        items.append(o.toJson());
    QVariantMap json{{QStringLiteral("orgs"), items},
                     {QStringLiteral("db_count"), dbCount},
                     {QStringLiteral("dadata_count"), dadataCount}};
    // The four counters are all integers, so a wrong order would compile: page, limit, total,
    // totalPages.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
