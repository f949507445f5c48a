/*
 * Reads a page of conversions from the reply and writes it as a map, leaving each item to
 * VesperConversionModel and keeping the order of the reply.
 */
#include "data/converter/vesper_conversions_list_dto.h"

#include "data/dto_lists.h"

#include "vesper.pb.h"

#include <QVariantList>

VesperConversionsListDto VesperConversionsListDto::fromProto(const morlan::VesperConversionsListResponse &r) {
    VesperConversionsListDto d;
    d.conversions = DtoLists::fromProtoList<VesperConversionModel>(r.conversions());
    d.total = r.total();
    d.page = r.page();
    d.limit = r.limit();
    d.totalPages = r.totalpages();
    return d;
}

QVariantMap VesperConversionsListDto::toJson() const {
    QVariantList items;
    for (const VesperConversionModel &c : conversions)
        items.append(c.toJson());
    QVariantMap json{{QStringLiteral("conversions"), items}};
    // The order is page, limit, total, total pages; all are integers, so a swap would still
    // compile.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
