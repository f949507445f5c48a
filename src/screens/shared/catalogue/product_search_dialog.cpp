/*
 * Fits a product loader to the general paged picker. Each fetched page becomes picker rows that
 * carry their product as payload, and a tapped row is unpacked and handed to onSelected. The add
 * button runs the caller's create task and ends in the same onSelected. The picker is not closed
 * here after a choice; that is left to onSelected.
 */
#include "screens/shared/catalogue/product_search_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

#include <QPointer>

// Example: model "X2", no article and base unit "pcs" give "X2 · ", the unit prefix and "pcs".
// With none of the three the result is empty.
QString productSearchSubtitle(const Product& p)
{
    QStringList parts;
    if (p.model && !p.model->isEmpty()) {
        parts << *p.model;
    }
    if (p.article && !p.article->isEmpty()) {
        parts << kitTranslate(TR_KEY("ws_stock_article_prefix")) + QLatin1Char(' ') + *p.article;
    }
    if (p.units) {
        parts << kitTranslate(TR_KEY("ws_stock_unit_prefix")) + QLatin1Char(' ') + p.units->base.name;
    }
    return parts.join(QStringLiteral(" · "));
}

PagedPickerDialog* createProductSearchDialog(QWidget* context, ProductSearchDialogArgs args)
{
    PagedPickerDialog::Options o;
    o.title = args.title;
    o.rowIcon = QStringLiteral("▪");
    o.fetch = [fetch = args.fetchPage](int page, int limit, std::optional<QString> search) {
        return [](decltype(ProductSearchDialogArgs::fetchPage) fetch, int page, int limit,
                  std::optional<QString> search) -> QCoro::Task<PickerPage> {
            const PaginatedProducts products = co_await fetch(page, limit, search);
            PickerPage out{{}, products.page, products.totalPages, products.total};
            for (const Product& p : products.items) {
                // The payload is the whole product, so a tap needs no second fetch. onTap reads it
                // back with value<Product>(), and the two types have to match.
                out.rows.append(PickerRow{p.name, productSearchSubtitle(p), QVariant::fromValue(p)});
            }
            co_return out;
        }(fetch, page, limit, std::move(search));
    };
    auto onSelected = args.onSelected;
    o.onTap = [onSelected](PagedPickerDialog* dialog, const QVariant& payload) {
        if (onSelected) {
            onSelected(dialog, payload.value<Product>());
        }
    };
    if (args.onCreateProduct) {
        o.onAdd = [create = args.onCreateProduct, onSelected](PagedPickerDialog* dialog) {
            detachTask([](PagedPickerDialog* dialog, auto create, auto onSelected) -> QCoro::Task<void> {
                QPointer<PagedPickerDialog> self(dialog);
                const std::optional<Product> made = co_await create(dialog);
                // While the product was being made the picker may have been deleted, or closed and
                // not yet deleted. A hidden picker must not report a choice any more, hence the
                // second test.
                if (!self || !self->isVisible()) {
                    co_return;
                }
                if (made) {
                    if (onSelected) {
                        onSelected(self, *made);
                    }
                } else {
                    self->reload();
                }
            }(dialog, create, onSelected));
        };
    }
    return new PagedPickerDialog(context, std::move(o));
}

QCoro::Task<void> showProductSearchDialog(QWidget* context, ProductSearchDialogArgs args)
{
    co_await KitDialogRunner::run(createProductSearchDialog(context, std::move(args)));
}
