#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class CustomSwitch;
class FormSubmitScope;
class QLineEdit;
class StockSaveCancelButtons;

// A stock's name: a new child stock (with the parent's name shown and the
// supplier switch) or the rename of a stock. The callback answers true to
// close the dialog; false keeps it open with its input.
class StockNameDialog : public FormModalTemplate {
    Q_OBJECT

public:
    using OnSave = std::function<QCoro::Task<bool>(QString name, bool isProvider)>;

    // A child stock when `parentName` is given, else a rename.
    StockNameDialog(QWidget* context, std::optional<QString> parentName, QString name, bool isProvider,
                    OnSave onSave);

    QLineEdit* nameEdit() const { return _name; }
    CustomSwitch* providerSwitch() const { return _provider; }
    StockSaveCancelButtons* buttons() const { return _buttons; }
    bool isBusy() const { return _busy; }
    bool canSave() const;
    QCoro::Task<void> save();

private:
    void refresh();

    bool _child;
    OnSave _onSave;
    FormSubmitScope* _scope;
    QLineEdit* _name;
    CustomSwitch* _provider = nullptr;
    StockSaveCancelButtons* _buttons;
    bool _busy = false;
};
