#pragma once

#include "domain/orgs/org.h"
#include "domain/products/paginated_products.h"
#include "domain/stocks/stock_product_entry.h"
#include "domain/stocks/ws_stocks_repository.h"
#include "screens/shared/stocks/stock_tree_node.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class StockTree;

// The stock dialogs' show functions. Each completes when its dialog has
// closed; the callers learn the outcome from their callbacks, which answer
// true when the operation succeeded (the dialog then closes) and false to
// keep the dialog open with its input.

using OrgSearchFunction = std::function<QCoro::Task<QList<Org>>(QString query)>;

// A top-level stock of an organisation: its name is the organisation's
// short name (the full name when there is none).
QCoro::Task<void> showCreateTopLevelStockDialog(QWidget* context, std::optional<Org> org,
                                                std::function<QCoro::Task<bool>(QString inn, QString name)> onCreate,
                                                OrgSearchFunction searchOrgs);
// The path of a new stock under `parent` (none: at the top level) in the
// tree's workspace. While the level it goes to could not be read the
// creation says so, and its retry reads it again; none when the user gives
// up or `context` or the tree is gone.
QCoro::Task<std::optional<QString>> askNewStockPath(QWidget* context, StockTree* tree, StockTreeNodePtr parent);
QCoro::Task<void> showCreateSubStockDialog(QWidget* context, bool parentIsProvider,
                                           std::function<QCoro::Task<bool>(QString name, bool isProvider)> onCreate,
                                           QString parentName);
QCoro::Task<void> showEditStockDialog(QWidget* context, QString currentName,
                                      std::function<QCoro::Task<bool>(QString name)> onSave);

using ProductPageFunction = std::function<QCoro::Task<PaginatedProducts>(int page, int limit,
                                                                         std::optional<QString> search)>;
using AddProductFunction = std::function<QCoro::Task<bool>(QString productId, QString quantity,
                                                           std::optional<QString> note,
                                                           std::optional<QStringList> documentIds)>;
using CreateProductFunction = std::function<QCoro::Task<std::optional<Product>>(QWidget* context)>;

// The arrival of one product on a stock; the quantity reaches the callback
// converted to the product's base unit, as an exact decimal with the unit
// set's decimals.
QCoro::Task<void> showAddProductToStockDialog(QWidget* context, std::optional<Product> product,
                                              CreateProductFunction createProduct, AddProductFunction onAdd,
                                              ProductPageFunction searchProducts, QString stockName,
                                              QString title = {},
                                              QList<QPair<QString, QString>> additionalInfo = {});

using QuantitiesFunction = std::function<QCoro::Task<bool>(ProductQuantities quantities, std::optional<QString> note,
                                                           std::optional<QStringList> documentIds)>;

// Quantities to take out of one stock for several of its products.
QCoro::Task<void> showStockProductsOperationDialog(QWidget* context, QuantitiesFunction onSubmit,
                                                   QList<StockProductEntry> products, QString buttonLabel,
                                                   QString heading, QString title);
// Counted quantities of an inventory of one stock.
QCoro::Task<void> showInventoryDialog(QWidget* context, QuantitiesFunction onSubmit,
                                      QList<StockProductEntry> products, QString stockName);
