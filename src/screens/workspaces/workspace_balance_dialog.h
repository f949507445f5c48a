#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;
class QLineEdit;

// Asks an administrator for an amount to add to or deduct from a
// workspace's balance. Only digits and points can be typed; the service
// judges the amount. True from the action closes the dialog.
class WorkspaceBalanceDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using OnSubmit = std::function<QCoro::Task<bool>(QString amount)>;
    WorkspaceBalanceDialog(QWidget* context, const QString& titleKey, OnSubmit onSubmit);

    QLineEdit* amountEdit() const { return _amount; }
    FormPrimaryButton* okButton() const { return _ok; }
    bool isBusy() const { return _busy; }
    QCoro::Task<void> submit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    OnSubmit _onSubmit;
    QLineEdit* _amount;
    FormPrimaryButton* _ok;
    FormOutlinedButton* _cancel;
    FormSubmitScope* _scope;
    bool _busy = false;
};

// A validator-free filter: drops every character but digits and points.
QString keepDigitsAndPoints(const QString& text);
