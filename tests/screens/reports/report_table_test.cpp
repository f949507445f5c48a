// The report tables built from report values: heights, dates, the supply
// family's columns and lines, the debtor line, the product card's lines and
// the unknown value.
#include "reports_texts.h"

#include "screens/reports/report_table_builder.h"

#include <gtest/gtest.h>

namespace {

// Fixture that loads the English texts once for the suite, since the expected headers and lines
// are compared as English words. The tests pass report values straight to the builders and look at
// the returned table, so no window or service is involved.
class ReportTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadEnglishTexts(); }
};

// Model and article are the same for each product, and the rest can be left out. A null unit
// leaves the optional unset, which is not the same as a unit with an empty name.
ReportProductInfo product(const char* name, const char* maker = "", const char* unit = nullptr)
{
    ReportProductInfo p;
    p.name = QString::fromUtf8(name);
    p.model = QStringLiteral("M1");
    p.article = QStringLiteral("A-1");
    p.manufacturer.shortName = QString::fromUtf8(maker);
    if (unit)
        p.unit = ReportUnitData{ReportUnitItem{QString::fromUtf8(unit)}};
    return p;
}

// Makes one entry for each given text. The quantities are fixed and do not follow the percentage,
// because the tests look at the percentage text alone.
SupplyFulfillmentReport fulfilment(std::initializer_list<const char*> percents)
{
    SupplyFulfillmentReport r;
    for (const char* pct : percents)
        r.entries.append({product("P"), QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("-5"),
                          QString::fromUtf8(pct)});
    return r;
}

} // namespace

TEST_F(ReportTableTest, PreferredHeightFollowsTheRowsWithinBounds)
{
    // The height stays between 200 and 500: 3 rows still get the lower bound, 10 rows get 484 by
    // their own count, and 11 already reach the upper bound, where 500 rows stay too.
    const struct {
        int rows;
        int height;
    } cases[] = {{0, 200}, {3, 200}, {10, 484}, {11, 500}, {500, 500}};
    for (const auto& c : cases) {
        StockBalanceReport r;
        for (int i = 0; i < c.rows; ++i)
            r.entries.append({product("P"), QStringLiteral("1")});
        const ReportTableResult t = buildReportTable(r);
        EXPECT_EQ(t.preferredHeight, c.height) << c.rows;
        EXPECT_EQ(t.rows.size(), c.rows);
    }
    // A report with no entries still has its headers and its table id, so an empty table can be
    // shown.
    const ReportTableResult empty = buildReportTable(StockBalanceReport{});
    EXPECT_EQ(empty.headers, (QStringList{"Name", "Model", "Article", "Manufacturer", "Unit", "Balance"}));
    EXPECT_EQ(empty.tableId, QStringLiteral("rpt_balance"));
}

TEST_F(ReportTableTest, CellsOfProductsDatesAndCounts)
{
    InventoryReport inv;
    // The entry and the row differ in order: the site is the last value of the entry but stands
    // before the three quantities in the row, right after the date.
    inv.entries.append({product("Bolt", "Krepezh", "pcs"), QDateTime(QDate(2024, 3, 5), QTime(14, 7)),
                        QStringLiteral("250"), QStringLiteral("248"), QStringLiteral("-2"), QStringLiteral("ann@x"),
                        QStringLiteral("Site A")});
    // Missing values do not all look alike: the absent manufacturer and unit give empty cells, the
    // absent date a dash.
    inv.entries.append({product("Paint"), std::nullopt, {}, {}, {}, {}, {}});
    const ReportTableResult t = buildReportTable(inv);
    EXPECT_EQ(t.rows[0], (QStringList{"Bolt", "M1", "A-1", "Krepezh", "pcs", "05.03.2024 14:07", "Site A", "250",
                                      "248", "-2", "ann@x"}));
    // No manufacturer, no unit, no date.
    EXPECT_EQ(t.rows[1].mid(3, 3), (QStringList{"", "", QStringLiteral("\u2014")}));

    UserActivityReport activity;
    // A count of zero is written as "0" and not left empty.
    activity.entries.append({QStringLiteral("Ann"), QStringLiteral("ann@x"), 7, QStringLiteral("12.5"), 3, 0, 1});
    const ReportTableResult a = buildReportTable(activity);
    EXPECT_EQ(a.headers.indexOf(QStringLiteral("Operations")), 2);
    EXPECT_EQ(a.rows[0], (QStringList{"Ann", "ann@x", "7", "12.5", "3", "0", "1"}));
    EXPECT_EQ(a.tableId, QStringLiteral("rpt_activity"));
}

TEST_F(ReportTableTest, SupplyFamilyByMode)
{
    // 50, 150 (counts as 100) and an unreadable text (counts as 0).
    const SupplyFulfillmentReport r = fulfilment({"50", "150 %", "abc"});
    // NaN counts as 0 in the average instead of turning it into "nan".
    EXPECT_EQ(supplyFulfillmentLine(fulfilment({"50", "150 %", "NaN"})),
              QStringLiteral("Average fulfilment: 50.00 % over 3 positions"));
    // One report goes through the three modes. The mode decides the table id, whether there is a
    // percent column, and whether the average line is shown: over-supply has neither of the two,
    // under-fulfilment has the column without the line.
    const struct {
        SupplyReportMode mode;
        const char* tableId;
        bool pct;
        bool line;
    } cases[] = {{SupplyReportMode::fulfillment, "rpt_supply", true, true},
                 {SupplyReportMode::overSupply, "rpt_oversupply", false, false},
                 {SupplyReportMode::underFulfillment, "rpt_underfulfillment", true, false}};
    for (const auto& c : cases) {
        const ReportTableResult t = buildReportTable(r, c.mode);
        SCOPED_TRACE(c.tableId);
        EXPECT_EQ(t.tableId, QLatin1String(c.tableId));
        EXPECT_EQ(t.headers.contains(QStringLiteral("%")), c.pct);
        EXPECT_EQ(t.showHeader, c.line);
        EXPECT_EQ(t.infoLines.size(), c.line ? 1 : 0);
    }
    // Worked out as (50 + 100 + 0) / 3 = 50.00. The unreadable entry still counts as a position,
    // so the sum is divided by 3 and not by 2.
    EXPECT_EQ(supplyFulfillmentLine(r), QStringLiteral("Average fulfilment: 50.00 % over 3 positions"));
    // With no entries there is nothing to divide by, so a text of its own takes the place of the
    // average.
    EXPECT_EQ(supplyFulfillmentLine({}), QStringLiteral("No positions to average"));

    // The under-fulfilment filter keeps what reads below 100 (nothing reads 0).
    const SupplyFulfillmentReport under = underFulfilledOnly(fulfilment({"99,5 %", "100", "120%", "", "-3", "nan %"}));
    // "99,5 %" is read with its comma as 99.5 and stays; "100" goes because the limit itself is
    // not below 100. The empty text reads 0 and stays. "nan %" is dropped here, although the
    // average counts such a value as 0.
    QStringList kept;
    for (const auto& e : under.entries)
        kept << e.fulfillmentPct;
    EXPECT_EQ(kept, (QStringList{"99,5 %", "", "-3"}));
}

TEST_F(ReportTableTest, InformationLinesOfTheFourBuilders)
{
    OrganizationDebtsReport debts;
    // From "2.1", "", "1" and "2.1" comes "1, 2.1": the empty one is left out, the repeated one is
    // named once, and the result is sorted.
    for (const char* debtor : {"2.1", "", "1", "2.1"})
        debts.entries.append({product("P"), "t", "c", "s", "5", QString::fromUtf8(debtor)});
    const ReportTableResult d = buildReportTable(debts);
    EXPECT_EQ(d.infoLines, QStringList{QStringLiteral("Debtor: 1, 2.1")});
    EXPECT_FALSE(d.showHeader); // written to the file only
    // When no entry names a debtor, the line is left out altogether and not written with an empty
    // list.
    debts.entries = {{product("P"), "t", "c", "s", "5", ""}};
    EXPECT_TRUE(buildReportTable(debts).infoLines.isEmpty());

    ProductCardReport card;
    card.product = product("Bolt");
    // The two entries differ in their flag, which the fourth column turns into words: true gives
    // "In", false gives "Out".
    card.entries.append({std::nullopt, "A", "B", "3", true, "3", "", "ann"});
    card.entries.append({std::nullopt, "B", "A", "1", false, "2", "", "ann"});
    const ReportTableResult c = buildReportTable(card);
    EXPECT_EQ(c.infoLines, (QStringList{"Product: Bolt", "Model: M1", "Article: A-1"})); // no maker, no unit
    EXPECT_TRUE(c.showHeader);
    EXPECT_EQ(c.rows[0][3], QStringLiteral("In"));
    EXPECT_EQ(c.rows[1][3], QStringLiteral("Out"));

    SupplyStatementReport statement;
    // No stock names yet, so the line for them is missing. Once they are set, it is added last
    // with the names joined by commas.
    statement.supplyStockName = QStringLiteral("3 Site B");
    EXPECT_EQ(buildReportTable(statement).infoLines, QStringList{QStringLiteral("Supply stock: 3 Site B")});
    statement.stockNames = {QStringLiteral("1 Central"), QStringLiteral("2 Site A")};
    const ReportTableResult s = buildReportTable(statement);
    EXPECT_EQ(s.infoLines.last(), QStringLiteral("Stocks: 1 Central, 2 Site A"));
    EXPECT_TRUE(s.showHeader && s.headerMuted);

    // A plain WsReport is none of the report kinds the builder knows. It gets an empty table
    // marked as a fallback, so the caller can tell it from a known report without rows.
    const ReportTableResult unknown = buildReportTable(WsReport{});
    EXPECT_TRUE(unknown.isFallback);
    EXPECT_TRUE(unknown.headers.isEmpty() && unknown.rows.isEmpty() && unknown.infoLines.isEmpty());
}
