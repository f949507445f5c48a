#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;
class QLineEdit;

// Hands a workspace to another user by e-mail. The service checks the
// address; the dialog only refuses an empty one. Closes when the transfer
// was made, with the new owner's e-mail as its result.
class WorkspaceTransferOwnerDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using OnTransfer = std::function<QCoro::Task<bool>(QString email)>;
    WorkspaceTransferOwnerDialog(QWidget* context, const QString& currentOwnerEmail, OnTransfer onTransfer);

    QLineEdit* emailEdit() const { return _email; }
    FormPrimaryButton* saveButton() const { return _save; }
    std::optional<QString> transferredTo() const { return _transferredTo; }
    bool isBusy() const { return _busy; }
    QCoro::Task<void> submit();

private:
    void refresh();

    OnTransfer _onTransfer;
    QLineEdit* _email;
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
    FormSubmitScope* _scope;
    bool _busy = false;
    std::optional<QString> _transferredTo;
};
