#pragma once

#include "domain/products/product.h"
#include "domain/units/paginated_units.h"
#include "domain/units/unit_data.h"
#include "screens/shared/catalogue/picker_callbacks.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;
struct ProductFormData;

// The "add" action of the product searches outside the catalogue (the stock
// and supply-plan screens): the product form in create mode over the
// caller's operations; a product it made is read back and returned.
struct ProductCreateFlow {
    ManufacturerCallbacks manufacturerCallbacks;
    std::function<QCoro::Task<PaginatedUnits>(int page, int limit, std::optional<QString> search)> listUnits;
    // Creates the product and gives its id; none when it failed (the callee
    // reports why). `units` is unitsOf(data).
    std::function<QCoro::Task<std::optional<QString>>(ProductFormData data, UnitData units)> create;
    std::function<QCoro::Task<std::optional<Product>>(QString id)> getProduct;

    // The unit set of a product made without one, whichever screen makes
    // it: a base unit without a name, the factor "1", no other units, three
    // decimals.
    static UnitData emptyUnits();
    // The unit set a product form sends: the chosen unit's, or emptyUnits().
    static UnitData unitsOf(const ProductFormData& data);
};

// Opens the form; completes with the new product once the form has closed,
// none when nothing was made or it could not be read back.
QCoro::Task<std::optional<Product>> createProductThroughForm(QWidget* context, ProductCreateFlow flow);
