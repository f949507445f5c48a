#pragma once

#include "domain/stocks/stock_product_entry.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

class QWidget;

// The stock files: the export of ticked products and the uploads that add
// to or count a stock. Both use the nine product-and-plan columns.
namespace StockCsv {

// The unit text of a product: "name/full name", the name alone, or empty.
QString unitText(const StockProductEntry& p);
// The export: localized header line, one line per product, formula cells
// neutralised, UTF-8 with a byte-order mark and CR LF line ends.
QByteArray exportBytes(const QList<StockProductEntry>& products);
// The text of the red message when a file's header does not match.
QString headerMismatchText();

} // namespace StockCsv

// Offers the export under "stock_products.csv".
QCoro::Task<void> saveStockProductsCsv(QWidget* context, QList<StockProductEntry> products);
