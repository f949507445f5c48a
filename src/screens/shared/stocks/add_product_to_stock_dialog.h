#pragma once

#include "domain/products/product.h"
#include "screens/shared/stocks/stock_dialogs.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

class FormSubmitScope;
class FormTextController;
class MyText;
class OperationNoteWithDocuments;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class StockSaveCancelButtons;

// The arrival of one product on a stock: product, unit, quantity, note and
// documents. The quantity (a "," or "." decimal) is converted to the base
// unit exactly and written with the unit set's decimals; an unusable or
// non-positive quantity is refused in the field, never sent as zero.
class AddProductToStockDialog : public ReportModalTemplate {
    Q_OBJECT

public:
    AddProductToStockDialog(QWidget* context, std::optional<Product> product, CreateProductFunction createProduct,
                            AddProductFunction onAdd, ProductPageFunction searchProducts, const QString& stockName,
                            const QString& title, const QList<QPair<QString, QString>>& additionalInfo);

    const std::optional<Product>& product() const { return _product; }
    void setProduct(std::optional<Product> product);
    QComboBox* unitBox() const { return _unit; }
    QLineEdit* quantityEdit() const { return _quantity; }
    FormTextController* note() const { return _note; }
    OperationNoteWithDocuments* noteBlock() const { return _noteBlock; }
    StockSaveCancelButtons* buttons() const { return _buttons; }
    bool isBusy() const { return _busy; }
    bool quantityRefused() const { return _refused; }
    // The line under the quantity that says why it was refused.
    MyText* quantityError() const { return _quantityError; }

    QCoro::Task<void> pickProduct();
    QCoro::Task<void> save();

    // The names of the unit set: base first, then the additional units.
    static QStringList availableUnits(const Product& product);
    // Why `typed` in `unitName` is refused (stockQuantityRefusal, then a
    // quantity the unit cannot hold); empty when baseQuantity takes it.
    static QString quantityRefusal(const Product& product, const QString& unitName, const QString& typed);
    // The quantity in the base unit with the unit set's decimals; none when
    // the text is not a positive number, the chosen unit's factor is not a
    // positive number, or the result does not fit.
    static std::optional<QString> baseQuantity(const Product& product, const QString& unitName,
                                               const QString& typed);

private:
    void rebuild();
    void rebuildNote();
    void refreshButtons();

    CreateProductFunction _createProduct;
    AddProductFunction _onAdd;
    ProductPageFunction _search;
    std::optional<Product> _product;
    QStringList _documentIds;
    FormSubmitScope* _scope;
    QVBoxLayout* _productColumn;
    QWidget* _details;
    QComboBox* _unit;
    QWidget* _unitBox;
    QLineEdit* _quantity;
    MyText* _quantityError;
    FormTextController* _note;
    QVBoxLayout* _noteSlot;
    OperationNoteWithDocuments* _noteBlock = nullptr;
    StockSaveCancelButtons* _buttons;
    bool _busy = false;
    bool _refused = false;
};
