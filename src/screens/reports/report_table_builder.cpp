/*
 * Turns a report into a table of display strings with headers, columns, a table id and optional
 * info lines. buildReportTable selects a builder by the type held in the report variant; the
 * builder declares its columns and fills one map of cells per entry, and wrap then lines up the
 * cells with the columns. Field names are the link between the two, so a column and its cell must
 * use the same string. The percent helpers read percentages that arrive as text, both to filter
 * supply entries and to average them.
 */
#include "screens/reports/report_table_builder.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/utils/date_texts.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

using Cells = QMap<QString, QString>;

// The value is passed as the argument named "value", so a translation used with this helper needs
// a placeholder of that name.
QString line(const QString& key, const QString& value)
{
    return Translator::translate(key, {{QStringLiteral("value"), value}});
}

// The title is translated while the table is being built, so a finished table keeps its titles if
// the language changes later.
ReportColumn col(const QString& titleKey, const QString& field, int width)
{
    return ReportColumn{field, Translator::translate(titleKey), width};
}

// The p_ prefix keeps these fields apart from the builders' own. Cells sit in a map, where a
// second insert under the same key would replace the first text. The five widths add up to 700
// before a builder adds its columns.
QList<ReportColumn> productCols()
{
    return {
        col(TR_KEY("rpt_col_name"), QStringLiteral("p_name"), 200),
        col(TR_KEY("rpt_col_model"), QStringLiteral("p_model"), 140),
        col(TR_KEY("rpt_col_article"), QStringLiteral("p_article"), 120),
        col(TR_KEY("rpt_col_manufacturer"), QStringLiteral("p_mfr"), 160),
        col(TR_KEY("rpt_col_unit"), QStringLiteral("p_unit"), 80),
    };
}

// Counterpart of productCols: a builder that uses withProduct must also call this in its fill
// function, or the five product columns come out blank.
void productCells(Cells& cells, const ReportProductInfo& info)
{
    cells.insert(QStringLiteral("p_name"), info.name);
    cells.insert(QStringLiteral("p_model"), info.model);
    cells.insert(QStringLiteral("p_article"), info.article);
    cells.insert(QStringLiteral("p_mfr"), info.manufacturer.shortName);
    cells.insert(QStringLiteral("p_unit"), info.unitName());
}

// QString::number ignores the locale, so 12345 becomes "12345" without group separators.
QString count(int value)
{
    return QString::number(value);
}

// Builders fill this struct by position: columns, rows, table id, info lines, showHeader,
// headerMuted. Moving a member changes the meaning of those calls, and swapping the two flags
// would still compile. Members left off the end keep their defaults, which gives no info lines and
// both flags false.
struct Wrap {
    QList<ReportColumn> columns;
    QList<Cells> rows;
    QString tableId;
    QStringList infoLines{};
    bool showHeader = false;
    bool headerMuted = false;
};

// Takes its argument by value so that the builders' temporaries can be moved into the result
// instead of copied.
ReportTableResult wrap(Wrap w)
{
    ReportTableResult r;
    r.tableId = std::move(w.tableId);
    r.preferredHeight = reportTableHeight(int(w.rows.size()));
    r.headers.reserve(w.columns.size());
    for (const ReportColumn& c : w.columns)
        r.headers.append(c.title);
    r.rows.reserve(w.rows.size());
    for (const Cells& cells : w.rows) {
        QStringList texts;
        texts.reserve(w.columns.size());
        // Walking the columns, not the map, gives each row as many texts as there are headers, in
        // the same order. A field with no cell yields an empty string, and a cell with no column
        // is dropped without notice; supplyFulfillment relies on the latter. A misspelt field name
        // therefore shows up as a blank column, not as an error.
        for (const ReportColumn& c : w.columns)
            texts.append(cells.value(c.field));
        r.rows.append(std::move(texts));
    }
    // The columns are moved out last because the header and row loops above still read them.
    r.columns = std::move(w.columns);
    r.infoLines = std::move(w.infoLines);
    r.showHeader = w.showHeader;
    r.headerMuted = w.headerMuted;
    return r;
}

// Product columns first, then the builder's own.
QList<ReportColumn> withProduct(QList<ReportColumn> own)
{
    QList<ReportColumn> all = productCols();
    all.append(own);
    return all;
}

// Makes one row per entry and keeps the order of the entries, so any sorting has to happen before
// this point. The fill function is called as fill(cells, entry) and writes into the map it is
// given.
template <typename Entry, typename Fill>
QList<Cells> rowsOf(const QList<Entry>& entries, Fill fill)
{
    QList<Cells> rows;
    rows.reserve(entries.size());
    for (const Entry& e : entries) {
        // A new map for each entry means that a field the fill function skips stays blank instead
        // of repeating the previous row's text.
        Cells cells;
        fill(cells, e);
        rows.append(std::move(cells));
    }
    return rows;
}

// Share, cumulative share and category are copied from the entry, not calculated here. The
// cumulative column therefore makes sense only in the order in which the entries arrive.
ReportTableResult abcAnalysis(const AbcAnalysisReport& r)
{
    return wrap({withProduct({col(TR_KEY("rpt_col_movement"), QStringLiteral("movement"), 100),
                              col(TR_KEY("rpt_col_ops"), QStringLiteral("ops"), 90),
                              col(TR_KEY("rpt_col_share"), QStringLiteral("share"), 80),
                              col(TR_KEY("rpt_col_cumul"), QStringLiteral("cumul"), 90),
                              col(TR_KEY("rpt_col_category"), QStringLiteral("cat"), 100)}),
                 rowsOf(r.entries,
                        [](Cells& c, const AbcAnalysisEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("movement"), e.totalMovement);
                            c.insert(QStringLiteral("ops"), count(e.operationCount));
                            c.insert(QStringLiteral("share"), e.sharePct);
                            c.insert(QStringLiteral("cumul"), e.cumulativePct);
                            c.insert(QStringLiteral("cat"), e.category);
                        }),
                 QStringLiteral("rpt_abc")});
}

// Rows here describe users, not products, so withProduct and productCells are both left out.
// Adding one without the other would give blank columns or unused cells.
ReportTableResult userActivity(const UserActivityReport& r)
{
    return wrap({{col(TR_KEY("rpt_col_user"), QStringLiteral("user"), 160),
                  col(TR_KEY("rpt_col_email"), QStringLiteral("email"), 180),
                  col(TR_KEY("rpt_col_ops"), QStringLiteral("ops"), 90),
                  col(TR_KEY("rpt_col_total_qty"), QStringLiteral("total"), 110),
                  col(TR_KEY("rpt_col_moves"), QStringLiteral("moves"), 110),
                  col(TR_KEY("rpt_col_inv"), QStringLiteral("inv"), 120),
                  col(TR_KEY("rpt_col_storno_count"), QStringLiteral("storno"), 80)},
                 rowsOf(r.entries,
                        [](Cells& c, const UserActivityEntry& e) {
                            c.insert(QStringLiteral("user"), e.userName);
                            c.insert(QStringLiteral("email"), e.userEmail);
                            c.insert(QStringLiteral("ops"), count(e.operationCount));
                            c.insert(QStringLiteral("total"), e.totalQuantity);
                            c.insert(QStringLiteral("moves"), count(e.moveCount));
                            c.insert(QStringLiteral("inv"), count(e.inventoryCount));
                            c.insert(QStringLiteral("storno"), count(e.stornoCount));
                        }),
                 QStringLiteral("rpt_activity")});
}

// The data layer already holds one user text per entry: the e-mail when the
// service sent one, else the name.
ReportTableResult storno(const StornoReport& r)
{
    return wrap({withProduct({col(TR_KEY("rpt_col_qty"), QStringLiteral("qty"), 90),
                              col(TR_KEY("rpt_col_orig_date"), QStringLiteral("orig_date"), 150),
                              col(TR_KEY("rpt_col_storno_date"), QStringLiteral("storno_date"), 150),
                              col(TR_KEY("rpt_col_source"), QStringLiteral("source"), 140),
                              col(TR_KEY("rpt_col_dest"), QStringLiteral("dest"), 140),
                              col(TR_KEY("rpt_col_author"), QStringLiteral("orig_user"), 120),
                              col(TR_KEY("rpt_col_storno_user"), QStringLiteral("storno_user"), 120),
                              col(TR_KEY("rpt_col_note"), QStringLiteral("note"), 160)}),
                 rowsOf(r.entries,
                        [](Cells& c, const StornoReportEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("qty"), e.quantity);
                            c.insert(QStringLiteral("orig_date"), reportDateText(e.originalDate));
                            c.insert(QStringLiteral("storno_date"), reportDateText(e.stornoDate));
                            c.insert(QStringLiteral("source"), e.sourceStockName);
                            c.insert(QStringLiteral("dest"), e.destStockName);
                            // This field appears under the column titled with the author key; the
                            // name orig_user keeps it apart from storno_user, the user of the
                            // reversal.
                            c.insert(QStringLiteral("orig_user"), e.originalUser);
                            c.insert(QStringLiteral("storno_user"), e.stornoUser);
                            c.insert(QStringLiteral("note"), e.note);
                        }),
                 QStringLiteral("rpt_storno")});
}

// The difference is taken from the entry and not worked out from the before and after values, so a
// change to either of those texts does not carry over to it.
ReportTableResult inventory(const InventoryReport& r)
{
    return wrap({withProduct({col(TR_KEY("rpt_col_date"), QStringLiteral("date"), 140),
                              col(TR_KEY("rpt_col_stock"), QStringLiteral("stock"), 150),
                              col(TR_KEY("rpt_col_before"), QStringLiteral("before"), 90),
                              col(TR_KEY("rpt_col_after"), QStringLiteral("after"), 90),
                              col(TR_KEY("rpt_col_diff"), QStringLiteral("diff"), 90),
                              col(TR_KEY("rpt_col_user"), QStringLiteral("user"), 140)}),
                 rowsOf(r.entries,
                        [](Cells& c, const InventoryReportEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("date"), reportDateText(e.date));
                            c.insert(QStringLiteral("stock"), e.stockName);
                            c.insert(QStringLiteral("before"), e.beforeQty);
                            c.insert(QStringLiteral("after"), e.afterQty);
                            c.insert(QStringLiteral("diff"), e.diffQty);
                            c.insert(QStringLiteral("user"), e.user);
                        }),
                 QStringLiteral("rpt_inventory")});
}

ReportTableResult organizationDebts(const OrganizationDebtsReport& r)
{
    QStringList debtors;
    // Collects each non-empty debtor once, for the summary line. Entries with debtors "B", "",
    // "A", "B" give the list "B", "A", which sorts to "A, B". The contains call scans the list
    // each time, so the cost grows with the number of distinct debtors.
    for (const OrganizationDebtEntry& e : r.entries)
        if (!e.debtorPath.isEmpty() && !debtors.contains(e.debtorPath))
            debtors.append(e.debtorPath);
    // Ascending by UTF-16 code units.
    std::sort(debtors.begin(), debtors.end());
    // Stays empty when no entry names a debtor, so the table gets no info line instead of a label
    // with nothing after it.
    QStringList info;
    if (!debtors.isEmpty())
        info.append(line(TR_KEY("rpt_info_debtor"), debtors.join(QStringLiteral(", "))));
    return wrap({withProduct({col(TR_KEY("rpt_col_target_path"), QStringLiteral("tgt"), 200),
                              col(TR_KEY("rpt_col_debtor"), QStringLiteral("debtor"), 160),
                              col(TR_KEY("rpt_col_creditor_path"), QStringLiteral("cre"), 200),
                              col(TR_KEY("rpt_col_source_path"), QStringLiteral("src"), 220),
                              col(TR_KEY("rpt_col_debt"), QStringLiteral("debt"), 90)}),
                 rowsOf(r.entries,
                        [](Cells& c, const OrganizationDebtEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("tgt"), e.targetPath);
                            c.insert(QStringLiteral("debtor"), e.debtorPath);
                            c.insert(QStringLiteral("cre"), e.creditorPath);
                            c.insert(QStringLiteral("src"), e.sourceStockPath);
                            c.insert(QStringLiteral("debt"), e.debtQty);
                        }),
                 QStringLiteral("rpt_org_debts"), info});
}

// The debt column shows the entry's own figure; it is not derived here from planned minus
// delivered.
ReportTableResult settlement(const SettlementReport& r)
{
    return wrap({withProduct({col(TR_KEY("rpt_col_provider"), QStringLiteral("provider"), 160),
                              col(TR_KEY("rpt_col_target"), QStringLiteral("target"), 160),
                              col(TR_KEY("rpt_col_planned"), QStringLiteral("planned"), 90),
                              col(TR_KEY("rpt_col_delivered"), QStringLiteral("delivered"), 100),
                              col(TR_KEY("rpt_col_debt"), QStringLiteral("debt"), 90),
                              col(TR_KEY("rpt_col_actual_source"), QStringLiteral("actual"), 140)}),
                 rowsOf(r.entries,
                        [](Cells& c, const SettlementEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("provider"), e.providerName);
                            c.insert(QStringLiteral("target"), e.targetName);
                            c.insert(QStringLiteral("planned"), e.plannedQty);
                            c.insert(QStringLiteral("delivered"), e.deliveredQty);
                            c.insert(QStringLiteral("debt"), e.debtQty);
                            c.insert(QStringLiteral("actual"), e.actualSource);
                        }),
                 QStringLiteral("rpt_settlement")});
}

// Field names such as "date" and "source" recur in other builders without clashing, because each
// table has its own columns and maps. They need to be unique only within one table.
ReportTableResult stockTransfers(const StockTransfersReport& r)
{
    return wrap({withProduct({col(TR_KEY("rpt_col_date"), QStringLiteral("date"), 140),
                              col(TR_KEY("rpt_col_qty"), QStringLiteral("qty"), 90),
                              col(TR_KEY("rpt_col_source"), QStringLiteral("source"), 150),
                              col(TR_KEY("rpt_col_dest"), QStringLiteral("dest"), 150),
                              col(TR_KEY("rpt_col_user"), QStringLiteral("user"), 140),
                              col(TR_KEY("rpt_col_note"), QStringLiteral("note"), 160)}),
                 rowsOf(r.entries,
                        [](Cells& c, const StockTransferEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("date"), reportDateText(e.date));
                            c.insert(QStringLiteral("qty"), e.quantity);
                            c.insert(QStringLiteral("source"), e.sourceStockName);
                            c.insert(QStringLiteral("dest"), e.destStockName);
                            c.insert(QStringLiteral("user"), e.user);
                            c.insert(QStringLiteral("note"), e.note);
                        }),
                 QStringLiteral("rpt_transfers")});
}

// The name line is present even when the name is empty, while the other details are skipped when
// blank. A product with just a name and a unit gives two lines.
QStringList productInfoLines(const ReportProductInfo& p)
{
    QStringList lines{line(TR_KEY("rpt_info_product"), p.name)};
    if (!p.model.isEmpty())
        lines.append(line(TR_KEY("rpt_info_model"), p.model));
    if (!p.article.isEmpty())
        lines.append(line(TR_KEY("rpt_info_article"), p.article));
    if (!p.manufacturer.shortName.isEmpty())
        lines.append(line(TR_KEY("rpt_info_manufacturer"), p.manufacturer.shortName));
    if (const QString unit = p.unitName(); !unit.isEmpty())
        lines.append(line(TR_KEY("rpt_info_unit"), unit));
    return lines;
}

// The whole report concerns one product, so its details go into the info lines once instead of
// being repeated in product columns on each row. This is also why the fill function does not call
// productCells.
ReportTableResult productCard(const ProductCardReport& r)
{
    return wrap({{col(TR_KEY("rpt_col_date"), QStringLiteral("date"), 140),
                  col(TR_KEY("rpt_col_source"), QStringLiteral("source"), 150),
                  col(TR_KEY("rpt_col_dest"), QStringLiteral("dest"), 150),
                  col(TR_KEY("rpt_col_type"), QStringLiteral("type"), 80),
                  col(TR_KEY("rpt_col_qty"), QStringLiteral("qty"), 90),
                  col(TR_KEY("rpt_col_after_balance"), QStringLiteral("after"), 90),
                  col(TR_KEY("rpt_col_user"), QStringLiteral("user"), 140),
                  col(TR_KEY("rpt_col_note"), QStringLiteral("note"), 160)},
                 rowsOf(r.entries,
                        [incoming = Translator::translate(TR_KEY("rpt_op_incoming")),
                         outgoing = Translator::translate(TR_KEY("rpt_op_outgoing"))](Cells& c, const ProductCardEntry& e) {
                            c.insert(QStringLiteral("date"), reportDateText(e.date));
                            c.insert(QStringLiteral("source"), e.sourceStockName);
                            c.insert(QStringLiteral("dest"), e.destStockName);
                            // Both words were translated once, when the lambda was created, so a
                            // long card does not repeat the lookup for each row.
                            c.insert(QStringLiteral("type"), e.isIncoming ? incoming : outgoing);
                            c.insert(QStringLiteral("qty"), e.quantity);
                            c.insert(QStringLiteral("after"), e.balanceAfter);
                            c.insert(QStringLiteral("user"), e.user);
                            c.insert(QStringLiteral("note"), e.note);
                        }),
                 QStringLiteral("rpt_pcard"), productInfoLines(r.product), true});
}

// The closing balance is copied as it stands; nothing here checks it against opening plus incoming
// minus outgoing.
ReportTableResult turnover(const TurnoverReport& r)
{
    return wrap({withProduct({col(TR_KEY("rpt_col_opening"), QStringLiteral("opening"), 110),
                              col(TR_KEY("rpt_col_incoming"), QStringLiteral("incoming"), 100),
                              col(TR_KEY("rpt_col_outgoing"), QStringLiteral("outgoing"), 100),
                              col(TR_KEY("rpt_col_closing"), QStringLiteral("closing"), 110)}),
                 rowsOf(r.entries,
                        [](Cells& c, const TurnoverEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("opening"), e.openingBalance);
                            c.insert(QStringLiteral("incoming"), e.incoming);
                            c.insert(QStringLiteral("outgoing"), e.outgoing);
                            c.insert(QStringLiteral("closing"), e.closingBalance);
                        }),
                 QStringLiteral("rpt_turnover")});
}

ReportTableResult stockBalance(const StockBalanceReport& r)
{
    return wrap({withProduct({col(TR_KEY("rpt_col_balance"), QStringLiteral("balance"), 100)}),
                 rowsOf(r.entries,
                        [](Cells& c, const StockBalanceEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("balance"), e.balance);
                        }),
                 QStringLiteral("rpt_balance")});
}

// The one builder here that sets headerMuted as well as showHeader. Its info lines are never
// empty, since the supply stock line is added unconditionally.
ReportTableResult supplyStatement(const SupplyStatementReport& r)
{
    return wrap({withProduct({col(TR_KEY("rpt_col_planned"), QStringLiteral("planned"), 90),
                              col(TR_KEY("rpt_col_delivered"), QStringLiteral("delivered"), 100),
                              col(TR_KEY("rpt_col_remaining"), QStringLiteral("remaining"), 110),
                              col(TR_KEY("rpt_col_on_stocks"), QStringLiteral("on_stocks"), 100),
                              col(TR_KEY("rpt_col_need"), QStringLiteral("need"), 100)}),
                 rowsOf(r.entries,
                        [](Cells& c, const SupplyStatementEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("planned"), e.plannedQty);
                            c.insert(QStringLiteral("delivered"), e.deliveredQty);
                            c.insert(QStringLiteral("remaining"), e.remainingQty);
                            c.insert(QStringLiteral("on_stocks"), e.onStocksQty);
                            c.insert(QStringLiteral("need"), e.needQty);
                        }),
                 QStringLiteral("rpt_supply_statement"), supplyStatementContextLines(r), true, true});
}

// One report type serves three tables. The mode decides the table id, the percent column and the
// average line, but it does not filter the rows: the entries must already be the ones to show, for
// example those returned by underFulfilledOnly.
ReportTableResult supplyFulfillment(const SupplyFulfillmentReport& r, SupplyReportMode mode)
{
    // The column titled with the "fact" key reads the field "balance", so a rename has to be made
    // here and in the fill function below.
    QList<ReportColumn> own{col(TR_KEY("rpt_col_planned"), QStringLiteral("planned"), 90),
                            col(TR_KEY("rpt_col_fact"), QStringLiteral("balance"), 90),
                            col(TR_KEY("rpt_col_diff"), QStringLiteral("diff"), 90)};
    // Over-supply has no percent column. The fill function still writes a "pct" cell in that mode,
    // and wrap ignores it because no column asks for it.
    if (mode != SupplyReportMode::overSupply)
        own.append(col(TR_KEY("rpt_col_pct"), QStringLiteral("pct"), 70));
    QString tableId;
    // Without a default branch, a compiler can warn when a new mode is not handled here. Such a
    // mode would otherwise leave the table id empty.
    switch (mode) {
    case SupplyReportMode::fulfillment:
        tableId = QStringLiteral("rpt_supply");
        break;
    case SupplyReportMode::overSupply:
        tableId = QStringLiteral("rpt_oversupply");
        break;
    case SupplyReportMode::underFulfillment:
        tableId = QStringLiteral("rpt_underfulfillment");
        break;
    }
    // One flag drives both the average line and showHeader, so the header is switched on exactly
    // when there is a line to put in it.
    const bool withLine = mode == SupplyReportMode::fulfillment;
    return wrap({withProduct(own),
                 rowsOf(r.entries,
                        [](Cells& c, const SupplyFulfillmentEntry& e) {
                            productCells(c, e.product);
                            c.insert(QStringLiteral("planned"), e.plannedQty);
                            c.insert(QStringLiteral("balance"), e.balanceQty);
                            c.insert(QStringLiteral("diff"), e.diffQty);
                            c.insert(QStringLiteral("pct"), e.fulfillmentPct);
                        }),
                 tableId, withLine ? QStringList{supplyFulfillmentLine(r)} : QStringList{}, withLine});
}

} // namespace

// Counts one row more than the data and keeps the result between 200 and 500. If a row were 40
// high, 3 rows would give 160, raised to 200; 9 rows would give 400, kept; 20 rows would give 840,
// cut to 500.
int reportTableHeight(int rows)
{
    return std::clamp((rows + 1) * ReportTableResult::kRowHeight, 200, 500);
}

// The builders send their dates through here, so the tables share one format, and the optional
// goes on together with an em dash, which spares them a test for a missing date.
QString reportDateText(const std::optional<QDateTime>& value)
{
    return morlan::dayMonthYearMinutes(value, QStringLiteral("\u2014"));
}

// Reads a percentage written with or without a sign and with either decimal mark: "87,5 %" loses
// the sign, becomes "87.5 " and is read as 87.5 after trimming. Empty text gives nullopt, and so
// does "1,234.5", which turns into "1.234.5". Callers decide what an unreadable value counts as.
std::optional<double> readFulfillmentPercent(const QString& text)
{
    QString t = text;
    t.remove(u'%');
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v; // may be NaN ("nan"): the under-fulfilment filter drops it

}

// Keeps the order of the entries and copies nothing else from the report into the result.
SupplyFulfillmentReport underFulfilledOnly(const SupplyFulfillmentReport& report)
{
    SupplyFulfillmentReport out;
    // An unreadable percentage counts as 0 and is therefore kept, so a row with missing data stays
    // visible. The limit is strict: "99,99%" is kept and "100%" is dropped.
    for (const SupplyFulfillmentEntry& e : report.entries)
        if (readFulfillmentPercent(e.fulfillmentPct).value_or(0) < 100) // false for NaN
            out.entries.append(e);
    return out;
}

// Gives the plain mean of the entries' percentages, not weighted by quantity, with each value
// capped at 100 so that a surplus on one product cannot hide a shortage on another. For 150, 50
// and an unreadable text the sum is 100 + 50 + 0, so the line shows 50.00 with a count of 3.
QString supplyFulfillmentLine(const SupplyFulfillmentReport& report)
{
    // Must come before the division below, since with no entries it would be 0 / 0 and print as
    // "nan".
    if (report.entries.isEmpty())
        return Translator::translate(TR_KEY("rpt_avg_fulfillment_empty"));
    double sum = 0;
    for (const SupplyFulfillmentEntry& e : report.entries) {
        const double v = readFulfillmentPercent(e.fulfillmentPct).value_or(0);
        // NaN would turn the whole average into "nan": it counts as 0.
        sum += std::isnan(v) ? 0 : std::min(v, 100.0);
    }
    // Divides by the number of all entries, including those that counted as 0, so unreadable
    // percentages pull the average down.
    const double average = sum / double(report.entries.size());
    return Translator::translate(TR_KEY("rpt_avg_fulfillment_line"),
                                 {{QStringLiteral("pct"), QString::number(average, 'f', 2)},
                                  {QStringLiteral("count"), QString::number(report.entries.size())}});
}

// The supply stock line is added even if its name is empty, whereas the list of stocks appears
// only when there is at least one name.
QStringList supplyStatementContextLines(const SupplyStatementReport& report)
{
    QStringList lines{line(TR_KEY("rpt_info_supply_stock"), report.supplyStockName)};
    if (!report.stockNames.isEmpty())
        lines.append(line(TR_KEY("rpt_info_stocks"), report.stockNames.join(QStringLiteral(", "))));
    return lines;
}

// Entry point for the builders above. The mode affects only a SupplyFulfillmentReport; for other
// report types it is ignored.
ReportTableResult buildReportTable(const WsReport& report, SupplyReportMode mode)
{
    // Has one overload per report type and no catch-all, so a new type added to WsReport is meant
    // to be given its own overload here for std::visit to compile.
    struct Visit {
        SupplyReportMode mode;
        // An empty variant gives a result marked as fallback, with no columns or rows filled in.
        // Code that shows the table has to check isFallback before relying on them.
        ReportTableResult operator()(std::monostate) const
        {
            ReportTableResult r;
            r.isFallback = true;
            r.fallbackText = QStringLiteral("(unknown report)");
            return r;
        }
        ReportTableResult operator()(const AbcAnalysisReport& r) const { return abcAnalysis(r); }
        ReportTableResult operator()(const UserActivityReport& r) const { return userActivity(r); }
        ReportTableResult operator()(const StornoReport& r) const { return storno(r); }
        ReportTableResult operator()(const InventoryReport& r) const { return inventory(r); }
        ReportTableResult operator()(const OrganizationDebtsReport& r) const { return organizationDebts(r); }
        ReportTableResult operator()(const SettlementReport& r) const { return settlement(r); }
        ReportTableResult operator()(const StockTransfersReport& r) const { return stockTransfers(r); }
        ReportTableResult operator()(const ProductCardReport& r) const { return productCard(r); }
        ReportTableResult operator()(const TurnoverReport& r) const { return turnover(r); }
        ReportTableResult operator()(const StockBalanceReport& r) const { return stockBalance(r); }
        ReportTableResult operator()(const SupplyStatementReport& r) const { return supplyStatement(r); }
        ReportTableResult operator()(const SupplyFulfillmentReport& r) const { return supplyFulfillment(r, mode); }
    };
    return std::visit(Visit{mode}, report);
}
