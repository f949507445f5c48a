#pragma once

#include "screens/shared/stocks/stock_dialogs.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>
#include <QHash>

class FormTextController;
class GenericTable;
class OperationNoteWithDocuments;
class StockSaveCancelButtons;

// Quantities per product of one stock: what to move out of it, or what an
// inventory counted. Every field is checked on each keystroke (exact
// decimals; "," or "." as separator), bad ones are tinted red, say why
// under the field and keep the primary button disabled. The map reaches the callback with every product
// in list order and each quantity as an exact decimal with a ".".
class StockQuantitiesDialog : public ReportModalTemplate {
    Q_OBJECT

public:
    enum class Mode { move, inventory };

    StockQuantitiesDialog(QWidget* context, Mode mode, QuantitiesFunction onSubmit, QList<StockProductEntry> products,
                          const QString& buttonLabel, const QString& heading, const QString& title);
    ~StockQuantitiesDialog() override;

    Mode mode() const { return _mode; }
    GenericTable* table() const { return _table; }
    StockSaveCancelButtons* buttons() const { return _buttons; }
    FormTextController* note() const { return _note; }
    OperationNoteWithDocuments* noteBlock() const { return _noteBlock; }
    bool isBusy() const { return _busy; }

    QString quantityText(const QString& productId) const { return _texts.value(productId); }
    void setQuantityText(const QString& productId, const QString& text);

    bool isQtyValid(const QString& productId) const;
    bool isQtyInvalid(const QString& productId) const;
    // Why the product's quantity is refused, shown under its field; empty
    // for an empty or accepted quantity.
    QString qtyRefusal(const QString& productId) const;
    bool isQtyChanged(const QString& productId) const;
    bool canSubmit() const;

    QCoro::Task<void> submit();

private:
    void refresh();

    Mode _mode;
    QuantitiesFunction _onSubmit;
    QList<StockProductEntry> _products;
    QHash<QString, QString> _texts;
    QStringList _documentIds;
    GenericTable* _table;
    FormTextController* _note;
    OperationNoteWithDocuments* _noteBlock;
    StockSaveCancelButtons* _buttons;
    bool _busy = false;
};
