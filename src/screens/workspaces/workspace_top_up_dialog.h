#pragma once

#include "screens/workspaces/yoo_kassa_top_up_input.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;
class MyText;
class PayerRadioTile;
class QLineEdit;
class QTimer;

// The online top-up of a workspace's balance: the amount, who pays (a
// company or sole trader gives its tax number; its name is looked up) and
// the consent text. The caller's submit starts the payment and answers true
// when the dialog may close.
class WorkspaceTopUpDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using Submit = std::function<QCoro::Task<bool>(YooKassaTopUpInput input)>;
    using Lookup = std::function<QCoro::Task<std::optional<QString>>(QString inn)>;
    static constexpr int lookupDelayMs = 350;

    WorkspaceTopUpDialog(QWidget* context, Submit submit, Lookup lookup);

    QCoro::Task<void> doSubmit();
    void setPayerType(YooKassaPayerType type);
    void onInnChanged(const QString& text);
    QCoro::Task<void> performLookup(QString inn);

    YooKassaPayerType payerType() const { return _payerType; }
    bool isSubmitting() const { return _submitting; }
    bool isLookingUp() const { return _lookingUp; }
    const YooKassaTopUpErrors& errors() const { return _errors; }
    QLineEdit* amountEdit() const { return _amount; }
    QLineEdit* innEdit() const { return _inn; }
    QLineEdit* nameEdit() const { return _name; }
    QTimer* lookupTimer() const { return _lookupTimer; }
    FormPrimaryButton* submitButton() const { return _submit; }
    PayerRadioTile* individualTile() const { return _individualTile; }
    PayerRadioTile* legalTile() const { return _legalTile; }
    QWidget* legalFields() const { return _legalFields; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    Submit _submitAction;
    Lookup _lookup;
    YooKassaPayerType _payerType = YooKassaPayerType::individual;
    bool _submitting = false;
    bool _lookingUp = false;
    QString _lastLookedUp;
    QString _pendingInn;
    YooKassaTopUpErrors _errors;

    FormSubmitScope* _scope;
    QLineEdit* _amount;
    MyText* _amountError;
    PayerRadioTile* _individualTile;
    PayerRadioTile* _legalTile;
    QWidget* _legalFields;
    QLineEdit* _inn;
    MyText* _innSpinner;
    MyText* _innError;
    QLineEdit* _name;
    MyText* _nameError;
    QTimer* _lookupTimer;
    FormPrimaryButton* _submit;
    FormOutlinedButton* _cancel;
};

// Opens the dialog; completes when it is closed.
QCoro::Task<void> showYooKassaTopUpPaymentDialog(QWidget* context, WorkspaceTopUpDialog::Submit submit,
                                                 WorkspaceTopUpDialog::Lookup lookup);
