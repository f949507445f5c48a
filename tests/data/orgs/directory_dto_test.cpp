// Transfer objects of the directory services: empty values read as none
// and leave their key out of the map form; presence where it decides.

#include "data/orgs/org_model.h"
#include "data/products/product_model.h"
#include "data/units/unit_data_model.h"
#include "data/units/ws_unit_model.h"
#include "data/ws_orgs/ws_org_model.h"

#include "orgs.pb.h"
#include "units.pb.h"
#include "ws_orgs.pb.h"
#include "ws_products.pb.h"
#include "ws_units.pb.h"

#include <gtest/gtest.h>

// Converts protobuf messages to the directory's models in memory, with no service involved, and
// the models onward to their map form or back to wire bytes. Fields set to empty values are
// checked first, then fields that tell unset from set to a default, and last a round trip through
// serialized bytes. The tests share no state.
TEST(DirectoryDtoTest, EmptyValuesReadAsNoneAndLeaveTheMapForm) {
    morlan::Org org;
    org.set_inn("");
    org.set_kpp("");
    org.set_shortname("");
    org.set_source("");
    org.set_branchcount(0);
    const OrgModel m = OrgModel::fromProto(org);
    EXPECT_FALSE(m.kpp || m.shortName || m.source || m.branchCount || m.branches || m.bankAccounts || m.phones ||
                 m.emails || m.registrationDate);
    const QVariantMap json = m.toJson();
    // These keys stay in the map even when empty: inn was set to an empty string, ogrn and
    // full_name were not set at all.
    for (const char *key : {"inn", "ogrn", "full_name"})
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;
    for (const char *key : {"kpp", "short_name", "source", "branch_count", "branches", "phones"})
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;

    morlan::WsOrg ws;
    ws.set_isown(true);
    ws.set_alias("North");
    const WsOrgModel w = WsOrgModel::fromProto(ws);
    EXPECT_TRUE(w.isOwn);
    EXPECT_EQ(w.toJson().value(QStringLiteral("alias")).toString(), QStringLiteral("North"));
    EXPECT_FALSE(w.toJson().contains(QStringLiteral("notes")));
    EXPECT_TRUE(w.toJson().contains(QStringLiteral("is_own")));
}

TEST(DirectoryDtoTest, PresenceDecidesWhereTheMessageSaysSo) {
    morlan::WsUnit unit;
    EXPECT_FALSE(WsUnitModel::fromProto(unit).sourceId.has_value());
    EXPECT_FALSE(WsUnitModel::fromProto(unit).toJson().contains(QStringLiteral("source_id")));
    // An explicit 0 reads as 0 here, unlike branchCount above, where 0 reads as none.
    unit.set_sourceid(0);
    EXPECT_EQ(WsUnitModel::fromProto(unit).sourceId, 0);

    morlan::WsProduct product;
    EXPECT_FALSE(ProductModel::fromProto(product).units.has_value());
    EXPECT_FALSE(ProductModel::fromProto(product).manufacturer.has_value());
    product.mutable_manufacturer(); // present, though empty
    EXPECT_TRUE(ProductModel::fromProto(product).manufacturer.has_value());
}

TEST(DirectoryDtoTest, UnitSetOrderSurvivesTheWire) {
    UnitDataModel d;
    d.base = UnitItemModel{QStringLiteral("pcs"), QStringLiteral("pieces"), QStringLiteral("1")};
    // The keys run z, then a, so sorting them on the way would change the order. The comma in 3,5
    // is plain text and has to come back as it was.
    d.additional = {{QStringLiteral("z"), UnitItemModel{QStringLiteral("z"), {}, QStringLiteral("2")}},
                    {QStringLiteral("a"), UnitItemModel{QStringLiteral("a"), {}, QStringLiteral("3,5")}}};
    d.precision = 2;
    const std::string wire = d.toProto().SerializeAsString();
    morlan::UnitData parsed;
    // Comparing a message that failed to parse would say nothing about the order, so the test
    // stops here.
    ASSERT_TRUE(parsed.ParseFromString(wire));
    EXPECT_EQ(UnitDataModel::fromProto(parsed), d);
}
