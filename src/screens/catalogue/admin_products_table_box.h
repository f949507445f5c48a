#pragma once

#include "domain/products/product.h"
#include "ui/kit/list/list_table_box.h"

#include <functional>
#include <optional>

class ProductListController;

// The connected workspace's products in the list frame's table: check,
// name, model, article, manufacturer, active mark, actions (edit, activate
// or deactivate, save to file, analogues, delete), full name, times.
class AdminProductsTableBox : public ListTableBox
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const Product&)> onEdit;
        std::function<void(const Product&)> onSaveToFile;
        std::function<void(const Product&)> onDelete;
        std::function<void(const Product&)> onToggleActive;
        std::function<void(const Product&)> onAnalogs; // shown while a workspace is connected
        std::function<bool()> workspaceConnected;
        std::function<void(const Product&)> onOpenJournal; // a tap on the row
    };

    AdminProductsTableBox(ProductListController* controller, Actions actions, QWidget* parent = nullptr);

    static GenericTableRow rowForProduct(const Product& product, bool selected);

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    void rowTapped(const GenericTableRow& row) override;

private:
    QWidget* actionCell(const GenericTableRendererContext& context, QWidget* parent);

    ProductListController* _products;
    Actions _actions;
};
