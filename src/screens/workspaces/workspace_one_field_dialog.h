#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;
class QLineEdit;
class WorkspaceButtonRow;

// What the join and the reason dialogs share: one field, a confirm button
// that works only while the trimmed text is not empty and nothing is being
// submitted, and a cancel button disabled while submitting. Enter and the
// field's own Enter submit under the same rule.
class WorkspaceOneFieldDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    struct Texts {
        QString title;        // key
        QString label;        // key, also the field's hint
        QString confirmLabel; // key
    };

    QLineEdit* edit() const { return _edit; }
    FormPrimaryButton* confirmButton() const { return _confirm; }
    FormOutlinedButton* cancelButton() const { return _cancel; }
    WorkspaceButtonRow* buttonRow() const { return _row; }
    bool isSubmitting() const { return _submitting; }
    bool canSubmit() const;

    // Runs the caller's action once with the trimmed text.
    QCoro::Task<void> submit();

protected:
    WorkspaceOneFieldDialog(QWidget* context, const Texts& texts);
    // The caller's action; true closes the dialog.
    virtual QCoro::Task<bool> runAction(QString text) = 0;

private:
    void refresh();

    QLineEdit* _edit;
    FormPrimaryButton* _confirm;
    FormOutlinedButton* _cancel;
    WorkspaceButtonRow* _row;
    FormSubmitScope* _scope;
    bool _submitting = false;
};

// Joins a workspace with a pasted invitation link or token. Its action
// (the controller's join) answers true when the user was joined.
class WorkspaceJoinDialog : public WorkspaceOneFieldDialog
{
    Q_OBJECT

public:
    using OnSubmit = std::function<QCoro::Task<bool>(QString text)>;
    WorkspaceJoinDialog(QWidget* context, OnSubmit onSubmit);

protected:
    QCoro::Task<bool> runAction(QString text) override;

private:
    OnSubmit _onSubmit;
};

// Asks for a reason before a state change of a workspace. It never closes
// itself: the caller's action closes it when its operation succeeded.
class WorkspaceUnblockDialog : public WorkspaceOneFieldDialog
{
    Q_OBJECT

public:
    using OnSubmit = std::function<QCoro::Task<void>(QString reason)>;
    // Texts left empty take the unblock defaults.
    WorkspaceUnblockDialog(QWidget* context, OnSubmit onSubmit, QString title = {}, QString buttonLabel = {},
                           QString reasonLabel = {});

protected:
    QCoro::Task<bool> runAction(QString text) override;

private:
    OnSubmit _onSubmit;
};
