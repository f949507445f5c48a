/*
 * Fills a ProductCreateFlow with calls to one controller and runs the product form through it. The
 * controller is held by QPointer, and the callbacks written here test it again when they run,
 * since it can be destroyed while the form is open. The contact openers are the exception: they
 * are taken from the controller once, while the flow is being filled.
 */
#pragma once

#include "screens/shared/catalogue/product_create_flow.h"
#include "screens/shared/catalogue/product_form_dialog.h"

#include <QPointer>

// The product form in create mode over a workspace list that offers the
// directory's, the units' and the products' calls (the stock list, the
// supply plans); once the list is gone each call answers nothing. The made
// product, or none.
template <typename Controller>
QCoro::Task<std::optional<Product>> createProductOver(QPointer<Controller> c, QWidget* context)
{
    if (!c) {
        co_return std::nullopt;
    }
    ProductCreateFlow flow;
    // The outer lambda only forwards to a captureless inner one, which is the coroutine. Captures
    // belong to the lambda object, so a capturing coroutine would lose them if its std::function
    // were destroyed during a suspension; parameters are kept in the coroutine's frame.
    flow.manufacturerCallbacks.fetchOrgData = [c](QString inn) {
        return [](QPointer<Controller> c, QString inn) -> QCoro::Task<std::optional<Org>> {
            if (!c) {
                co_return std::nullopt;
            }
            co_return co_await c->fetchOrgData(inn);
        }(c, std::move(inn));
    };
    flow.manufacturerCallbacks.updateOrg = [c](Org org) {
        return [](QPointer<Controller> c, Org org) -> QCoro::Task<bool> {
            if (!c) {
                co_return false;
            }
            co_return co_await c->updateOrg(org);
        }(c, std::move(org));
    };
    flow.manufacturerCallbacks.searchOrgs = [c](QString query) {
        return [](QPointer<Controller> c, QString query) -> QCoro::Task<QList<Org>> {
            if (!c) {
                co_return QList<Org>{};
            }
            co_return co_await c->searchOrgs(query);
        }(c, std::move(query));
    };
    // Needs a live controller. The test at the top still holds, because nothing is awaited in
    // between.
    flow.manufacturerCallbacks.contacts = c->manufacturerContacts()->openers();
    flow.listUnits = [c](int page, int limit, std::optional<QString> search) {
        return [](QPointer<Controller> c, int page, int limit,
                  std::optional<QString> search) -> QCoro::Task<PaginatedUnits> {
            if (!c) {
                co_return PaginatedUnits{{}, 1, 20, 0, 0};
            }
            co_return co_await c->listUnits(page, limit, search);
        }(c, page, limit, std::move(search));
    };
    flow.create = [c](ProductFormData data, UnitData units) {
        return [](QPointer<Controller> c, ProductFormData data,
                  UnitData units) -> QCoro::Task<std::optional<QString>> {
            if (!c) {
                co_return std::nullopt;
            }
            // `data.unit` is not read here: the unit set travels in the separate `units` argument.
            co_return co_await c->createProduct(data.article, data.description, data.fullName, data.manufacturer,
                                                data.model, data.name, units);
        }(c, std::move(data), std::move(units));
    };
    flow.getProduct = [c](QString id) {
        return [](QPointer<Controller> c, QString id) -> QCoro::Task<std::optional<Product>> {
            if (!c) {
                co_return std::nullopt;
            }
            co_return co_await c->getProduct(id);
        }(c, std::move(id));
    };
    // `flow` lives in this coroutine's frame, so it exists until the awaited form has finished.
    co_return co_await createProductThroughForm(context, flow);
}
