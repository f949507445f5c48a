/*
 * Converts the product shared by many report rows, passing its manufacturer and unit to their own
 * fromProto.
 */
#include "data/reports/report_product_info_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

namespace {

using DtoLists::str;

} // namespace

ReportProductInfoDto ReportProductInfoDto::fromProto(const morlan::ReportProductInfo &m) {
    ReportProductInfoDto p;
    p.productId = str(m.productid());
    p.productName = str(m.productname());
    p.productFullName = str(m.productfullname());
    p.productModel = str(m.productmodel());
    p.productArticle = str(m.productarticle());
    p.productDescription = str(m.productdescription());
    if (m.has_manufacturer())
        p.manufacturer = ReportManufacturerDto::fromProto(m.manufacturer());
    if (m.has_unit())
        p.unit = ReportUnitDataDto::fromProto(m.unit());
    return p;
}

