#pragma once

#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

class CreateIssueController;
class FormOutlinedButton;
class FormPrimaryButton;
class MyText;
class QCheckBox;
class QLineEdit;
class QWidget;
class ShiftEnterTextField;

// Opens a support issue: summary, description, files, and the support log
// archive of the last 24 hours, sent only with the user's consent.
class CreateIssueDialog : public ReportModalTemplate {
    Q_OBJECT
public:
    CreateIssueDialog(QWidget *context, CreateIssueController *controller);
    ~CreateIssueDialog() override;

    CreateIssueController *controller() const { return _controller; }
    QLineEdit *summaryField() const { return _summary; }
    ShiftEnterTextField *descriptionField() const { return _description; }
    QCheckBox *consentBox() const { return _consent; }
    FormPrimaryButton *sendButton() const { return _send; }
    FormOutlinedButton *attachButton() const { return _attach; }
    QWidget *archiveWarning() const { return _warning; }

    QCoro::Task<void> submit();
    QCoro::Task<void> pickFiles();

private:
    void refresh();

    CreateIssueController *_controller;
    QLineEdit *_summary = nullptr;
    ShiftEnterTextField *_description = nullptr;
    QWidget *_spinner = nullptr;
    QWidget *_warning = nullptr;
    QCheckBox *_consent = nullptr;
    FormOutlinedButton *_attach = nullptr;
    MyText *_attachLabel = nullptr;
    FormPrimaryButton *_send = nullptr;
};

// Opens the dialog over `context`; completes when it closes.
QCoro::Task<void> showCreateIssueDialog(QWidget *context);
