/*
 * Builds the form with its name and description fields and runs one creation at a time through the
 * callback handed to the constructor. The form scope and the Save button both end in submit(),
 * which checks the name, raises _saving, awaits the callback and accepts the dialog only when it
 * answers true. refresh() turns _saving into what the widgets allow, so it has to follow each
 * change of that flag. The dialog may be destroyed while a creation is pending, so the coroutine
 * tests a QPointer before it touches a member again.
 */
#include "screens/workspaces/workspace_create_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"

#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions createOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("workspace_create_title"));
    options.sizing.width = 420;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 500;
    options.sizing.minHeight = 320;
    return options;
}

} // namespace

WorkspaceCreateDialog::WorkspaceCreateDialog(QWidget* context, OnSubmit onSubmit)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), createOptions()), _onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("WorkspaceCreateDialog"));
    workspaceRelayoutWhenShown(this);
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<WorkspaceCreateDialog> self(this);
    // This handler stays installed during a save, unlike the button actions that refresh() takes
    // away, so it has to test _saving itself.
    scope->setOnSubmit([self] {
        if (self && !self->_saving) {
            detachTask(self->submit());
        }
    });
    auto* column = kitBareColumn(scope->child());
    column->addWidget(workspaceLabel(TR_KEY("workspace_name")));
    column->addSpacing(8);
    _name = workspaceFilledEdit(TR_KEY("workspace_name"));
    _name->setObjectName(QStringLiteral("workspaceName"));
    column->addWidget(_name);
    _nameError = KitFieldError::clearedOnEdit(_name);
    column->addSpacing(4);
    column->addWidget(_nameError);
    column->addSpacing(8);
    column->addWidget(workspaceLabel(TR_KEY("workspace_description")));
    column->addSpacing(8);
    _description = new QPlainTextEdit;
    _description->setObjectName(QStringLiteral("workspaceDescription"));
    _description->setPlaceholderText(kitTranslate(TR_KEY("workspace_description")));
    // Tab moves on to the buttons instead of putting a tab character into the text.
    _description->setTabChangesFocus(true);
    // Room for three lines of text and 24 pixels around them: a line spacing of 16 gives 3 * 16 +
    // 24 = 72.
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 3 + 24);
    workspaceStyleField(_description, QStringLiteral("QPlainTextEdit"), 36, 2, 6);
    column->addWidget(_description);
    column->addSpacing(20);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue), {},
                                     FormOutlinedButtonOptions{.color = workspaceBlue});
    column->addWidget(new WorkspaceButtonRow(_save, _cancel));
    connect(_name, &QLineEdit::returnPressed, this, [self] {
        if (self && !self->_saving) {
            self->_description->setFocus();
        }
    });
    refresh();
    // The zero timer runs from the event loop, after the constructor has returned, so the focus is
    // not requested on a half-built dialog.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->_name->setFocus();
        }
    });
}

// While a save runs, both buttons get an empty action and the fields are read-only, so the input
// stays as it was sent and remains there if the creation is refused.
void WorkspaceCreateDialog::refresh()
{
    QPointer<WorkspaceCreateDialog> self(this);
    _save->setLoading(_saving);
    _save->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            detachTask(self->submit());
        }
    }));
    _cancel->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
    _name->setReadOnly(_saving);
    _description->setReadOnly(_saving);
}

QCoro::Task<void> WorkspaceCreateDialog::submit()
{
    if (_saving) {
        co_return;
    }
    // Trimming serves the test only: a name of blanks is refused, while " Team " passes and is
    // handed over with its blanks.
    if (_name->text().trimmed().isEmpty()) {
        _nameError->setError(kitTranslate(TR_KEY("workspace_name_required")));
        _name->setFocus();
        co_return;
    }
    QPointer<WorkspaceCreateDialog> self(this);
    _saving = true;
    refresh();
    // The copy lives in the coroutine's frame, so the function object outlasts a dialog destroyed
    // during the await.
    const auto onSubmit = _onSubmit;
    const bool created = co_await onSubmit(_description->toPlainText(), _name->text());
    if (!self) {
        co_return;
    }
    _saving = false;
    refresh();
    if (created) {
        accept();
    }
}

#include "moc_workspace_create_dialog.cpp"
