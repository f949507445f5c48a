#include "data/reports/report_dates.h"
#include "data/reports/report_product_info_dto.h"

#include "ws_reports.pb.h"

namespace {

QString str(const std::string &s) { return QString::fromStdString(s); }

} // namespace

ReportUnitItemDto ReportUnitItemDto::fromProto(const morlan::UnitItem &item) {
    return ReportUnitItemDto{str(item.name()), str(item.fullname()), str(item.tobase())};
}

ReportUnitDataDto ReportUnitDataDto::fromProto(const morlan::UnitData &data) {
    ReportUnitDataDto d;
    if (data.has_base())
        d.base = ReportUnitItemDto::fromProto(data.base());
    for (const auto &entry : data.additional())
        d.additional.append({str(entry.key()), ReportUnitItemDto::fromProto(entry.value())});
    d.precision = data.precision();
    return d;
}

ReportManufacturerDto ReportManufacturerDto::fromProto(const morlan::ReportManufacturer &m) {
    return ReportManufacturerDto{str(m.inn()), str(m.shortname())};
}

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

std::optional<QDateTime> ReportDates::_tsToDate(const google::protobuf::Timestamp &ts) {
    if (ts.seconds() == 0 && ts.nanos() == 0)
        return std::nullopt;
    const qint64 micros = ts.seconds() * 1'000'000 + ts.nanos() / 1000;
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC);
}
