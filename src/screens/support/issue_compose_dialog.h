/*
 * Declares a modal text dialog with optional attachments and the coroutines that run it. Callers
 * normally await one of the functions at the end, which create the dialog and hand back its
 * result, or none when it was dismissed. The accessors expose the parts of a dialog that is
 * already built.
 */
#pragma once

#include "domain/issues/issue_attachment.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

#include <optional>

class FormOutlinedButton;
class FormPrimaryButton;
class MyText;
class ShiftEnterTextField;

// What the compose dialog returns: the text as typed and the attachments.
struct IssueComposeResult {
    QString text;
    QList<IssueAttachment> attachments;
};

// A small text dialog with optional attachments: the resolution note, the
// withdrawal reason and the comment written to many issues at once.
class IssueComposeDialog : public ReportModalTemplate {
    Q_OBJECT
public:
    IssueComposeDialog(QWidget *context, const QString &label, const QString &title, bool enableAttach,
                       bool requireContent);

    ShiftEnterTextField *field() const { return _field; }
    FormPrimaryButton *okButton() const { return _ok; }
    // Null when the dialog was built without attachments.
    FormOutlinedButton *attachButton() const { return _attach; }
    const QList<IssueAttachment> &attachments() const { return _attachments; }
    // Replaces the whole list rather than adding to it, then updates the button's label and the ok
    // state.
    void setAttachments(QList<IssueAttachment> attachments);
    bool canSubmit() const;
    void submit();
    QCoro::Task<void> pickFiles();
    // None until `submit()` has passed its check.
    std::optional<IssueComposeResult> result() const { return _result; }

private:
    void refresh();

    bool _enableAttach;
    // When false, `canSubmit()` is true even for an empty field with no attachments.
    bool _requireContent;
    ShiftEnterTextField *_field = nullptr;
    FormPrimaryButton *_ok = nullptr;
    FormOutlinedButton *_attach = nullptr;
    MyText *_attachLabel = nullptr;
    QList<IssueAttachment> _attachments;
    std::optional<IssueComposeResult> _result;
};

QCoro::Task<std::optional<IssueComposeResult>> showIssueComposeDialog(QWidget *context, QString label, QString title,
                                                                      bool enableAttach = true,
                                                                      bool requireContent = false);
QCoro::Task<std::optional<IssueComposeResult>> showIssueResolveNoteDialog(QWidget *context, bool bulk = false);
// Offers no attachments and returns just the text.
QCoro::Task<std::optional<QString>> showIssueNoteDialog(QWidget *context, QString label, QString title);
QCoro::Task<std::optional<IssueComposeResult>> showIssueBulkCommentDialog(QWidget *context);
