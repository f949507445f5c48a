/*
 * Turns stock products into CSV bytes for download and words the message for an import with a
 * wrong header. The export and the message take their column names from the same
 * stockAndPlanColumns definition, so the header a user is told to use is the one the export
 * writes.
 */
#include "screens/shared/stocks/stock_csv.h"

#include "core/csv/csv_header_controller.h"
#include "core/csv/csv_io.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/text/exact_decimal.h"
#include "screens/shared/catalogue/catalogue_files.h"

#include <QWidget>

namespace StockCsv {

// A unit named "kg" with the full name "kilogram" gives "kg/kilogram"; without a full name it
// gives "kg".
QString unitText(const StockProductEntry& p)
{
    if (!p.productUnits)
        return QString();
    const UnitItem& base = p.productUnits->base;
    return base.fullName.isEmpty() ? base.name : base.name + QLatin1Char('/') + base.fullName;
}

QByteArray exportBytes(const QList<StockProductEntry>& products)
{
    QString text = CsvIo::exportRow(CsvHeaderController::stockAndPlanColumns().localizedHeaders()) + QLatin1Char('\n');
    for (const StockProductEntry& p : products) {
        // Cells are matched to the header by position, so the order must follow
        // stockAndPlanColumns. The fifth and ninth columns are left empty to keep the row at nine
        // cells.
        const QStringList cells{p.productName,      p.productFullName, p.productModel,
                                p.productArticle,   QString(),         p.manufacturerInn,
                                unitText(p),        formatDecimal(p.balance), QString()};
        text += CsvIo::exportRow(cells) + QLatin1Char('\n');
    }
    return CsvIo::encodeForDownload(text);
}

QString headerMismatchText()
{
    return Translator::translate(
        TR_KEY("csv_header_mismatch"),
        {{QStringLiteral("columns"), CsvHeaderController::stockAndPlanColumns().localizedHeaders().join(QLatin1Char(';'))}});
}

} // namespace StockCsv

QCoro::Task<void> saveStockProductsCsv(QWidget* context, QList<StockProductEntry> products)
{
    // With no products nothing is offered, rather than a file holding just a header.
    if (products.isEmpty())
        co_return;
    // The outcome is not reported: a failed save is noted in the support log.
    const QByteArray bytes = StockCsv::exportBytes(products);
    co_await CatalogueFiles::saveBytesQuietly(context, bytes, QStringLiteral("stock_products.csv"),
                                              TR_KEY("ws_stock_save_to_file"));
}
