/*
 * Runs the product form in create mode over the caller's operations and returns the product it
 * made. The submit handler stores the new id in a string shared with createProductThroughForm(),
 * which reads the product back by that id after the form has closed.
 */
#include "screens/shared/catalogue/product_create_flow.h"

#include "screens/shared/catalogue/product_form_dialog.h"

#include <memory>

UnitData ProductCreateFlow::emptyUnits()
{
    UnitData d;
    d.base = UnitItem{QString(), QString(), QStringLiteral("1")};
    d.precision = 3;
    return d;
}

UnitData ProductCreateFlow::unitsOf(const ProductFormData& data)
{
    return data.unit ? data.unit->units : emptyUnits();
}

QCoro::Task<std::optional<Product>> createProductThroughForm(QWidget* context, ProductCreateFlow flow)
{
    // Shared ownership keeps the string valid for a create call that is still running after this
    // coroutine has ended.
    auto createdId = std::make_shared<QString>();
    ProductFormDialog::Args args;
    args.mode = ProductFormMode::create;
    args.manufacturerCallbacks = flow.manufacturerCallbacks;
    args.unitCallbacks.fetchPage = flow.listUnits;
    args.unitCallbacks.saveUnitData = [](QWidget*, QString, UnitData) -> QCoro::Task<bool> { co_return true; };
    const auto create = flow.create;
    // The form may close while the call runs: what the call needs after it
    // lives in the coroutine's frame, as parameters.
    args.onSubmit = [create, createdId](ProductFormData data) {
        return [](decltype(ProductCreateFlow::create) create, std::shared_ptr<QString> result,
                  ProductFormData data) -> QCoro::Task<bool> {
            // Taken before `data` is moved into the call, since unitsOf() reads from it.
            const UnitData units = ProductCreateFlow::unitsOf(data);
            if (!create) {
                co_return false;
            }
            auto pending = create(std::move(data), units);
            const std::optional<QString> id = co_await std::move(pending);
            // An empty id counts as a failure, which also lets an empty createdId mean "nothing
            // made" below.
            if (!id || id->isEmpty()) {
                co_return false;
            }
            *result = *id;
            co_return true;
        }(create, createdId, std::move(data));
    };
    auto shown = showProductFormDialog(context, std::move(args));
    co_await std::move(shown);
    if (createdId->isEmpty() || !flow.getProduct) {
        co_return std::nullopt;
    }
    auto reading = flow.getProduct(*createdId);
    std::optional<Product> product = co_await std::move(reading);
    co_return product;
}
