/*
 * Shows a small modal form that takes one amount and hands it to an action supplied by the opener.
 * The OK button, the Enter key and the submit scope all lead to submit(), which reads the field,
 * shows a refusal beneath it or awaits the action. The busy flag is shared by these paths: it
 * blocks a second submission, and refresh() carries it over to the buttons, the scope and the
 * field. The dialog may be destroyed while the action runs, so it is checked again before its
 * members are touched.
 */
#include "screens/workspaces/workspace_balance_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/workspaces/workspace_amount.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions balanceOptions(const QString& titleKey)
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(titleKey);
    options.sizing.width = 420;
    options.sizing.minWidth = 360;
    options.sizing.maxWidth = 480;
    options.sizing.minHeight = 300;
    return options;
}

} // namespace

WorkspaceBalanceDialog::WorkspaceBalanceDialog(QWidget* context, const QString& titleKey, OnSubmit onSubmit)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), balanceOptions(titleKey)),
      _onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("WorkspaceBalanceDialog"));
    // The cast relies on the constructor having handed a FormSubmitScope to the base as the body;
    // passing another widget type there would make it invalid.
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());
    auto* caption = new MyText(TR_KEY("workspace_top_up_amount"), MyTextType::bodySmall);
    caption->setMuted(true);
    column->addWidget(caption);
    column->addSpacing(8);
    _amount = new QLineEdit(QStringLiteral("0"));
    _amount->setObjectName(QStringLiteral("balanceAmount"));
    // No key filter: what is typed stays visible, and a text that is not an
    // amount above zero is refused beneath the field on submit.
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _amount->setMinimumHeight(44);
    _amount->installEventFilter(this);
    column->addWidget(_amount);
    _amountError = KitFieldError::clearedOnEdit(_amount);
    _amountError->setObjectName(QStringLiteral("balanceAmountError"));
    column->addSpacing(4);
    column->addWidget(_amountError);
    column->addSpacing(20);
    _ok = new FormPrimaryButton(kitKeyLabel(TR_KEY("ok"), Qt::white), {}, FormPrimaryButton::Options{.width = 260});
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue), {},
                                     FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue});
    column->addLayout(kitCentred(_ok));
    column->addSpacing(12);
    column->addLayout(kitCentred(_cancel));
    connect(_amount, &QLineEdit::returnPressed, this, [this] {
        if (!_busy) {
            detachTask(submit());
        }
    });
    refresh();
    workspaceRelayoutWhenShown(this);
    QPointer<WorkspaceBalanceDialog> self(this);
    // Focus is set from the event loop, after construction has finished. The focus event then
    // passes through eventFilter, which clears the initial "0".
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->_amount->setFocus();
        }
    });
}

// Empties the field on focus or click only while it holds exactly "0", so a typed "0,5" or "10"
// stays. The event goes on to the base, so the field still handles it.
bool WorkspaceBalanceDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _amount && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        if (_amount->text() == QLatin1String("0")) {
            _amount->clear();
        }
    }
    return FormModalTemplate::eventFilter(watched, event);
}

// Must be called after each change of _busy. Empty actions replace the real ones while busy, and
// the handlers hold a QPointer, so one that outlives the dialog does nothing.
void WorkspaceBalanceDialog::refresh()
{
    QPointer<WorkspaceBalanceDialog> self(this);
    auto run = [self] {
        if (self && !self->_busy) {
            detachTask(self->submit());
        }
    };
    _ok->setLoading(_busy);
    _ok->setAction(_busy ? std::function<void()>() : std::function<void()>(run));
    _cancel->setAction(_busy ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
    _scope->setOnSubmit(_busy ? std::function<void()>() : std::function<void()>(run));
    _amount->setReadOnly(_busy);
}

QCoro::Task<void> WorkspaceBalanceDialog::submit()
{
    if (_busy) {
        co_return;
    }
    // Sent with "." whatever the point typed ("250,75" as "250.75"); an
    // empty field, a sign, a letter or zero is refused with its reason,
    // never dropped.
    const WorkspaceAmount read = WorkspaceAmount::read(_amount->text(), TR_KEY("workspace_balance_amount_required"));
    if (!read.amount) {
        _amountError->setError(read.refusal);
        co_return;
    }
    const QString text = *read.amount;
    QPointer<WorkspaceBalanceDialog> self(this);
    // Set before the await, since control returns to the event loop there and another Enter or
    // click could otherwise start a second submission.
    _busy = true;
    refresh();
    bool ok = false;
    try {
        // The copy lives in the coroutine frame. If the dialog is destroyed during the await, its
        // _onSubmit goes too, while a lambda coroutine may still be using its captures.
        const auto onSubmit = _onSubmit;
        ok = co_await onSubmit(text);
    } catch (...) {
        // The action shows its own failures; the dialog stays open.
    }
    if (!self) {
        co_return;
    }
    // Cleared on failure as well as success, so after a false result or an exception the amount
    // can be edited and sent again.
    _busy = false;
    refresh();
    if (ok) {
        accept();
    }
}

#include "moc_workspace_balance_dialog.cpp"
