#pragma once

#include "domain/products/product.h"
#include "screens/shared/catalogue/picker_callbacks.h"
#include "screens/shared/catalogue/product_form_dialog.h"
#include "ui/kit/list/list_screen.h"

#include <QCoro/QCoroTask>

class AdminProductsTableBox;
class CatalogueFab;
class MyText;
class ProductListController;
class QToolButton;

// "/app/ws/products": the connected workspace's products with the
// selection bar (activate, deactivate, save, delete), the add menu (by
// hand, from a CSV file), the product form, the analogues and the CSV files.
class ProductListScreen : public ListScreen
{
    Q_OBJECT

public:
    explicit ProductListScreen(ProductListController* controller = nullptr, QWidget* parent = nullptr);
    ~ProductListScreen() override;

    ProductListController* controller() const { return _controller; }
    AdminProductsTableBox* tableBox() const { return _table; }
    CatalogueFab* fab() const { return _fab; }
    QToolButton* refreshButton() const { return _refresh; }
    MyText* selectionText() const { return _selectedText; }
    QList<QToolButton*> bulkButtons() const { return {_activate, _deactivate, _saveSelected, _bulkDelete}; }

    // The bundles the product form works through, built over the controller.
    ManufacturerCallbacks manufacturerCallbacks();
    UnitCallbacks unitCallbacks(std::optional<QString> productId);

    QCoro::Task<void> showCreateProductDialog(ProductFormInitialData initial = {});
    QCoro::Task<void> showEditProductDialog(Product product);
    QCoro::Task<void> showDeleteProductDialog(Product product);
    QCoro::Task<void> showDeleteSelectedProductsDialog();
    QCoro::Task<void> toggleProductActive(Product product);
    QCoro::Task<void> showAnalogs(Product product);
    QCoro::Task<bool> saveProductToFile(const Product& product);
    QCoro::Task<void> saveSelectedProductsToFile();
    QCoro::Task<void> importFromFile();
    // The product's journal over the whole workspace (a tap on its row).
    QCoro::Task<void> showProductJournal(Product product);

    static bool workspaceConnected();

private:
    void rebuildToolbar();
    QString deleteWarningKey() const;
    QString bulkDeleteWarning(int count) const;

    ProductListController* _controller;
    AdminProductsTableBox* _table = nullptr;
    CatalogueFab* _fab = nullptr;
    QToolButton* _refresh = nullptr;
    QToolButton* _activate = nullptr;
    QToolButton* _deactivate = nullptr;
    QToolButton* _saveSelected = nullptr;
    QToolButton* _bulkDelete = nullptr;
    MyText* _selectedText = nullptr;
};
