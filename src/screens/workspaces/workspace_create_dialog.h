#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

class FormOutlinedButton;
class FormPrimaryButton;
class KitFieldError;
class QLineEdit;
class QPlainTextEdit;

// Creates a workspace: a name and a description of up to three lines.
// Enter saves. The dialog stays open with its input while the creation
// runs and when it is refused (a blank name, said under the field, or the
// service's refusal); it closes when the workspace was created.
class WorkspaceCreateDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    // (description, name) -> created
    using OnSubmit = std::function<QCoro::Task<bool>(QString description, QString name)>;
    WorkspaceCreateDialog(QWidget* context, OnSubmit onSubmit);

    QLineEdit* nameEdit() const { return _name; }
    // Why the name was refused, under its field (hidden otherwise).
    KitFieldError* nameError() const { return _nameError; }
    QPlainTextEdit* descriptionEdit() const { return _description; }
    FormPrimaryButton* saveButton() const { return _save; }
    QCoro::Task<void> submit();

private:
    void refresh();

    OnSubmit _onSubmit;
    QLineEdit* _name;
    KitFieldError* _nameError;
    QPlainTextEdit* _description;
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
    bool _saving = false;
};
