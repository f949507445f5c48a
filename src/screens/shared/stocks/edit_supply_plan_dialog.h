#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class FormSubmitScope;
class KitFieldError;
class QLineEdit;
class StockSaveCancelButtons;

// Changes the planned quantity and the note of one supply-plan position.
// The quantity field keeps only a leading number (digits, one "." or ",",
// digits); saving hands the callback the quantity as an exact decimal with
// a "." ("2,5" becomes "2.5") and the trimmed note, or none when it is
// empty. An empty or unusable quantity is refused in the field, which says
// why. The dialog closes when the callback answers true.
class EditSupplyPlanDialog : public FormModalTemplate {
    Q_OBJECT

public:
    using OnSave = std::function<QCoro::Task<bool>(QString quantity, std::optional<QString> note)>;

    EditSupplyPlanDialog(QWidget* context, const std::optional<QString>& note, const QString& quantity, OnSave onSave,
                         const QString& productName, const QString& providerName);

    QLineEdit* quantityEdit() const { return _quantity; }
    QLineEdit* noteEdit() const { return _note; }
    StockSaveCancelButtons* buttons() const { return _buttons; }
    bool isBusy() const { return _busy; }
    bool quantityRefused() const { return _refused; }
    // Why the quantity was refused, under its field (hidden otherwise).
    KitFieldError* quantityError() const { return _quantityError; }

    QCoro::Task<void> save();

private:
    void refresh();

    OnSave _onSave;
    FormSubmitScope* _scope;
    QLineEdit* _quantity;
    KitFieldError* _quantityError;
    QLineEdit* _note;
    StockSaveCancelButtons* _buttons;
    bool _busy = false;
    bool _refused = false;
};

QCoro::Task<void> showEditSupplyPlanDialog(QWidget* context, std::optional<QString> note, QString quantity,
                                           EditSupplyPlanDialog::OnSave onSave, QString productName,
                                           QString providerName);
