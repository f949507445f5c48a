#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;
class KitFieldError;
class QLineEdit;

// Asks an administrator for an amount to add to or deduct from a
// workspace's balance. The amount goes out as a decimal with "." (a typed
// "," is read as the point); what is not an amount above zero is refused
// beneath the field. True from the action closes the dialog.
class WorkspaceBalanceDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using OnSubmit = std::function<QCoro::Task<bool>(QString amount)>;
    WorkspaceBalanceDialog(QWidget* context, const QString& titleKey, OnSubmit onSubmit);

    QLineEdit* amountEdit() const { return _amount; }
    KitFieldError* amountError() const { return _amountError; }
    FormPrimaryButton* okButton() const { return _ok; }
    bool isBusy() const { return _busy; }
    QCoro::Task<void> submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    OnSubmit _onSubmit;
    QLineEdit* _amount;
    KitFieldError* _amountError;
    FormPrimaryButton* _ok;
    FormOutlinedButton* _cancel;
    FormSubmitScope* _scope;
    bool _busy = false;
};
