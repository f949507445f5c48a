// Report replies to transfer objects and entities: the date, user, product
// and stock-name rules.

#include "data/reports/reports_mappers.h"

#include "ws_reports.pb.h"

#include <gtest/gtest.h>

TEST(ReportMappers, DatesAreUtcInstantsAndZeroIsNone) {
    morlan::StornoReportEntry m;
    m.mutable_originaldate()->set_seconds(1);
    // 500 ns is less than a millisecond, so the date reads as exactly 1000 ms.
    m.mutable_originaldate()->set_nanos(500);
    m.mutable_stornodate(); // present, 0 and 0
    const StornoReportEntryDto dto = StornoReportEntryDto::fromProto(m);
    ASSERT_TRUE(dto.originalDate);
    EXPECT_EQ(dto.originalDate->toMSecsSinceEpoch(), 1000);
    EXPECT_EQ(dto.originalDate->timeSpec(), Qt::UTC);
    EXPECT_EQ(dto.stornoDate, std::nullopt);
    EXPECT_EQ(StockTransferEntryDto::fromProto(morlan::StockTransferEntry()).date, std::nullopt);
}

TEST(ReportMappers, UserColumnsPreferTheEmail) {
    morlan::StornoReportEntry m;
    // Ann has no e-mail, so the name remains; Bob has both, and the e-mail wins.
    m.set_originaluser("Ann");
    m.set_stornouser("Bob");
    m.set_stornouseremail("bob@example.test");
    const StornoReportEntry e = toDomain(StornoReportEntryDto::fromProto(m));
    EXPECT_EQ(e.originalUser, QStringLiteral("Ann"));
    EXPECT_EQ(e.stornoUser, QStringLiteral("bob@example.test"));
}

TEST(ReportMappers, ProductWithoutManufacturerOrUnit) {
    morlan::ReportStockBalanceEntry m;
    // Touches only the name. The missing manufacturer then reads as one with empty fields, while
    // the missing unit reads as none.
    m.mutable_product()->set_productname("Bolt");
    const ReportStockBalanceEntryDto dto = ReportStockBalanceEntryDto::fromProto(m);
    EXPECT_TRUE(dto.product.manufacturer.inn.isEmpty());
    EXPECT_FALSE(dto.product.unit);
    const StockBalanceEntry e = toDomain(dto);
    EXPECT_TRUE(e.product.manufacturer.shortName.isEmpty());
    EXPECT_EQ(e.product.unitName(), QString());

    // A unit without base: no base, the additional units still read.
    auto *additional = m.mutable_product()->mutable_unit()->add_additional();
    additional->set_key("box");
    additional->mutable_value()->set_name("box");
    const ReportStockBalanceEntryDto withUnit = ReportStockBalanceEntryDto::fromProto(m);
    ASSERT_TRUE(withUnit.product.unit);
    EXPECT_FALSE(withUnit.product.unit->base);
    EXPECT_EQ(withUnit.product.unit->additional.size(), 1);
    EXPECT_EQ(toDomain(withUnit).product.unitName(), QString());

    // With a base unit its name, also an empty one.
    m.mutable_product()->mutable_unit()->mutable_base()->set_name("");
    // mutable_base() alone makes the base present, so an empty name must not turn it into none.
    EXPECT_TRUE(toDomain(ReportStockBalanceEntryDto::fromProto(m)).product.unit->base.has_value());
}

TEST(ReportMappers, SupplyStatementNamesFollowTheServiceOrder) {
    morlan::SupplyStatementResponse m;
    m.add_stockidswithentries("B");
    m.add_stockidswithentries("C");
    m.add_stockidswithentries("A");
    const SupplyStatementReport r = toDomain(SupplyStatementResponseDto::fromProto(m),
                                             {{QStringLiteral("A"), QStringLiteral("Stock A")},
                                              {QStringLiteral("B"), QStringLiteral("Stock B")}},
                                             QStringLiteral("Supply"));
    // The service sent B, C, A. C has no name in the map and is dropped, and B stays before A
    // although the map lists A first.
    EXPECT_EQ(r.stockNames, (QStringList{QStringLiteral("Stock B"), QStringLiteral("Stock A")}));
    EXPECT_EQ(r.supplyStockName, QStringLiteral("Supply"));
    EXPECT_TRUE(r.entries.isEmpty());
}
