#pragma once

#include "domain/products/paginated_products.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class PagedPickerDialog;
class QWidget;

// Picks one product of the connected workspace from the pages the caller's
// loader gives (the list, stock and supply-plan screens list active
// products; a report lists those of one stock). A tapped row goes to
// `onSelected`, which keeps it and closes the dialog. With
// `onCreateProduct`, an "add" button makes a product on the spot: a made
// product is handed to `onSelected`, none reloads the list.
struct ProductSearchDialogArgs {
    std::function<void(PagedPickerDialog* dialog, Product product)> onSelected;
    std::function<QCoro::Task<PaginatedProducts>(int page, int limit, std::optional<QString> search)> fetchPage;
    QString title; // already translated
    std::function<QCoro::Task<std::optional<Product>>(QWidget* dialog)> onCreateProduct;
};

// The row's second line: model, article and base unit, those that exist.
QString productSearchSubtitle(const Product& product);

PagedPickerDialog* createProductSearchDialog(QWidget* context, ProductSearchDialogArgs args);
QCoro::Task<void> showProductSearchDialog(QWidget* context, ProductSearchDialogArgs args);
