/*
 * Collects an amount and a payer, checks them and hands them to the caller's submit action. The
 * fields, flags and errors are the state, and refresh redraws the form from them, so a handler
 * changes the state first and calls refresh after. Typing a tax number goes through onInnChanged,
 * which starts a delay timer; on its timeout performLookup asks for the payer's name. doSubmit
 * validates, locks the form while the action runs, and closes the dialog only on success. Both
 * coroutines check that the dialog still exists after each wait.
 */
#include "screens/workspaces/workspace_top_up_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/workspaces/legal_consent_block.h"
#include "screens/workspaces/payer_radio_tile.h"
#include "screens/workspaces/workspace_amount.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kError = QColor::fromRgba(0xFFE53935);

FormModalTemplateOptions topUpOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("workspace_top_up_balance"));
    options.sizing.width = 480;
    options.sizing.minWidth = 420;
    options.sizing.maxWidth = 520;
    options.sizing.minHeight = 420;
    return options;
}

// Starts hidden and empty; showError reveals it once refresh finds an error for its field.
MyText* errorText()
{
    auto* t = MyText::data(QString(), MyTextType::bodySmall);
    t->setColor(kError);
    t->setSoftWrap(true);
    t->hide();
    return t;
}

// Visibility follows whether an error is set, not its text, so clearing the optional is what hides
// the line.
void showError(MyText* text, const std::optional<QString>& error)
{
    text->setText(error.value_or(QString()));
    text->setVisible(error.has_value());
}

MyText* dataLabel(const QString& text)
{
    auto* label = MyText::data(text);
    label->setFontWeight(600);
    return label;
}

} // namespace

WorkspaceTopUpDialog::WorkspaceTopUpDialog(QWidget* context, Submit submit, Lookup lookup)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), topUpOptions()),
      _submitAction(std::move(submit)),
      _lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("WorkspaceTopUpDialog"));
    // The cast holds because the body is the FormSubmitScope made in the initializer list; a
    // change of the body's type there must be made here too.
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());

    column->addWidget(workspaceLabel(TR_KEY("workspace_top_up_amount")));
    column->addSpacing(8);
    _amount = workspaceFilledEdit(TR_KEY("workspace_top_up_amount"));
    _amount->setObjectName(QStringLiteral("topUpAmount"));
    _amount->setText(QStringLiteral("0"));
    // No key filter: what is typed stays visible, and a text that is not an
    // amount above zero is refused beneath the field on submit.
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Lets eventFilter remove the starting "0" when the user enters the field.
    _amount->installEventFilter(this);
    column->addWidget(_amount);
    _amountError = errorText();
    column->addWidget(_amountError);
    column->addSpacing(16);

    column->addWidget(dataLabel(kitTranslate(TR_KEY("workspace_top_up_payer"))));
    _individualTile = new PayerRadioTile(kitTranslate(TR_KEY("workspace_top_up_individual")), YooKassaPayerType::individual);
    _legalTile = new PayerRadioTile(kitTranslate(TR_KEY("workspace_top_up_legal_entity")), YooKassaPayerType::legalEntity);
    column->addWidget(_individualTile);
    column->addWidget(_legalTile);

    // The fields for a legal entity share one parent, so refresh shows or hides them together.
    _legalFields = new QWidget;
    _legalFields->setObjectName(QStringLiteral("legalFields"));
    auto* legal = kitBareColumn(_legalFields);
    legal->addSpacing(8);
    legal->addWidget(dataLabel(kitTranslate(TR_KEY("workspace_top_up_inn"))));
    legal->addSpacing(8);
    auto* innRow = new QHBoxLayout;
    innRow->setSpacing(8);
    _inn = workspaceFilledEdit(QString());
    _inn->setObjectName(QStringLiteral("topUpInn"));
    _inn->setPlaceholderText(QStringLiteral("7707083893"));
    // No length limit and no key filter: a number pasted too long or with a
    // letter stays whole and is refused beneath with the reason, never cut
    // to another number.
    _inn->setInputMethodHints(Qt::ImhDigitsOnly);
    innRow->addWidget(_inn, 1);
    _innSpinner = MyText::data(QStringLiteral("…"));
    _innSpinner->hide();
    innRow->addWidget(_innSpinner);
    legal->addLayout(innRow);
    _innError = errorText();
    legal->addWidget(_innError);
    legal->addSpacing(12);
    legal->addWidget(dataLabel(kitTranslate(TR_KEY("workspace_top_up_name"))));
    legal->addSpacing(8);
    _name = workspaceFilledEdit(QString());
    _name->setObjectName(QStringLiteral("topUpName"));
    // The user cannot type here: the name comes from performLookup, and onInnChanged clears it
    // when the number becomes incomplete.
    _name->setReadOnly(true);
    legal->addWidget(_name);
    _nameError = errorText();
    legal->addWidget(_nameError);
    column->addWidget(_legalFields);

    column->addSpacing(20);
    column->addWidget(new LegalConsentBlock);
    column->addSpacing(20);

    // Both buttons are made without an action; refresh gives them theirs, and takes them away
    // during a submit.
    _submit = new FormPrimaryButton(kitKeyLabel(TR_KEY("workspace_top_up_submit"), Qt::white), {},
                                    FormPrimaryButton::Options{.width = 260});
    _submit->setObjectName(QStringLiteral("topUpSubmit"));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue), {},
                                     FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue});
    column->addLayout(kitCentred(_submit));
    column->addSpacing(12);
    column->addLayout(kitCentred(_cancel));

    _lookupTimer = new QTimer(this);
    // Fires once per start. onInnChanged stops and restarts it at each change, so a lookup runs
    // only after 350 ms without typing.
    _lookupTimer->setSingleShot(true);
    _lookupTimer->setInterval(lookupDelayMs);
    QPointer<WorkspaceTopUpDialog> self(this);
    connect(_lookupTimer, &QTimer::timeout, this, [self] {
        if (self) {
            // Reads _pendingInn when the timer fires, so the last complete number is the one
            // looked up.
            detachTask(self->performLookup(self->_pendingInn));
        }
    });
    // Connected after the widgets exist, since onInnChanged calls refresh, which touches nearly
    // all of them.
    connect(_inn, &QLineEdit::textChanged, this, [this](const QString& text) { onInnChanged(text); });
    for (QLineEdit* edit : {_amount, _inn}) {
        connect(edit, &QLineEdit::returnPressed, this, [self] {
            if (self && !self->_submitting) {
                detachTask(self->doSubmit());
            }
        });
    }
    // Brings the form to its first state: buttons get their actions, and the legal fields are
    // hidden because the payer starts as an individual.
    refresh();
    workspaceRelayoutWhenShown(this);
    // The focus waits for the event loop, after the constructor has returned; the self check
    // covers a dialog destroyed before that.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->_amount->setFocus();
        }
    });
}

bool WorkspaceTopUpDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse press is handled besides the focus, so a click also clears a "0" in a field that
    // already has the focus.
    if (watched == _amount && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        // Only the exact text "0" is cleared; "0.5" or "10" stays as typed.
        if (_amount->text() == QLatin1String("0")) {
            _amount->clear();
        }
    }
    return FormModalTemplate::eventFilter(watched, event);
}

// Can be called at any time after construction. A lookup that ends during a submit also comes
// through here and cannot unlock the form, because the locks are set from _submitting.
void WorkspaceTopUpDialog::refresh()
{
    QPointer<WorkspaceTopUpDialog> self(this);
    auto run = [self] {
        if (self && !self->_submitting) {
            detachTask(self->doSubmit());
        }
    };
    PayerRadioTile::OnChange onChange;
    // While submitting, the tiles get an empty callback, so the payer cannot change under a
    // running payment.
    if (!_submitting) {
        onChange = [self](YooKassaPayerType type) {
            if (self) {
                self->setPayerType(type);
            }
        };
    }
    _individualTile->update(_payerType, onChange);
    _legalTile->update(_payerType, onChange);
    _legalFields->setVisible(_payerType == YooKassaPayerType::legalEntity);
    _innSpinner->setVisible(_lookingUp);
    _name->setPlaceholderText(kitTranslate(_lookingUp ? TR_KEY("workspace_top_up_name_loading") : TR_KEY("workspace_top_up_name_hint")));
    showError(_amountError, _errors.amount);
    showError(_innError, _errors.inn);
    showError(_nameError, _errors.name);
    _submit->setLoading(_submitting);
    // Both branches are spelled as std::function because a lambda and an empty function have no
    // common type for the conditional.
    _submit->setAction(_submitting ? std::function<void()>() : std::function<void()>(run));
    _cancel->setAction(_submitting ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
    _scope->setOnSubmit(_submitting ? std::function<void()>() : std::function<void()>(run));
    _amount->setReadOnly(_submitting);
    _inn->setReadOnly(_submitting);
}

// The number, the name and their errors are kept, so switching to an individual and back shows
// them again.
void WorkspaceTopUpDialog::setPayerType(YooKassaPayerType type)
{
    _payerType = type;
    refresh();
}

void WorkspaceTopUpDialog::onInnChanged(const QString& typed)
{
    // A number pasted with blanks around it is read without them, as it is
    // sent.
    const QString text = typed.trimmed();
    // Stopped before anything else, so a number that has just been changed is not looked up.
    _lookupTimer->stop();
    _errors.inn = validateInnLive(text);
    // Typing a 12-digit number passes through 10 digits and may start the timer there; the 11th
    // digit makes it incomplete, stops the timer and clears the name.
    const bool complete = text.size() == 10 || text.size() == 12;
    if (!complete) {
        _name->clear();
        // Forgotten so that typing the same number again leads to a new lookup.
        _lastLookedUp.clear();
        _lookingUp = false;
    }
    refresh();
    if (!_errors.inn && complete) {
        _pendingInn = text;
        _lookupTimer->start();
    }
}

QCoro::Task<void> WorkspaceTopUpDialog::performLookup(QString inn)
{
    // Adding a blank after a number restarts the timer though the trimmed number is the same; a
    // name already found is then kept. After a failed lookup the name is empty, so the number is
    // asked for again.
    if (inn == _lastLookedUp && !_name->text().isEmpty()) {
        co_return;
    }
    QPointer<WorkspaceTopUpDialog> self(this);
    _lastLookedUp = inn;
    _lookingUp = true;
    _errors.name.reset();
    refresh();
    std::optional<QString> name;
    try {
        // The copy lives in the coroutine frame. A lambda's captures belong to its function
        // object, and the member would be destroyed with the dialog during the wait.
        const auto lookup = _lookup;
        name = co_await lookup(inn);
    } catch (...) {
        // A lookup that throws ends like one that finds nothing: the name is cleared and the error
        // shown.
        name = std::nullopt;
    }
    if (!self) {
        co_return;
    }
    // A number changed while its lookup ran: the newer number's own lookup
    // decides the name.
    if (_inn->text().trimmed() != inn) {
        co_return;
    }
    _lookingUp = false;
    if (name && !name->isEmpty()) {
        _name->setText(*name);
    } else {
        _name->clear();
        _errors.name = kitTranslate(TR_KEY("workspace_top_up_inn_not_found"));
    }
    refresh();
}

QCoro::Task<void> WorkspaceTopUpDialog::doSubmit()
{
    if (_submitting) {
        co_return;
    }
    // Replaces the whole error set, so errors from an earlier try do not linger.
    _errors = validateTopUp(_amount->text(), _payerType, _name->text(), _inn->text());
    if (!_errors.isValid()) {
        refresh();
        co_return;
    }
    YooKassaTopUpInput input;
    // Sent with "." whatever the point typed ("1,5" as "1.5").
    input.amount =
        WorkspaceAmount::read(_amount->text(), TR_KEY("workspace_top_up_amount_required")).amount.value_or(QString());
    input.payerType = _payerType;
    // For an individual the name and number are left out, even if they were filled in before the
    // payer was switched.
    if (_payerType == YooKassaPayerType::legalEntity) {
        input.payerName = _name->text().trimmed();
        input.payerInn = _inn->text().trimmed();
    }
    QPointer<WorkspaceTopUpDialog> self(this);
    // Set before the wait, so a second Enter or click meets the guard at the top.
    _submitting = true;
    refresh();
    bool ok = false;
    try {
        const auto submitAction = _submitAction;
        ok = co_await submitAction(input);
    } catch (...) {
        ok = false;
    }
    if (!self) {
        co_return;
    }
    // Unlocked on failure as well: the dialog stays open with its values and can be submitted
    // again.
    _submitting = false;
    refresh();
    if (ok) {
        accept();
    }
}

QCoro::Task<void> showYooKassaTopUpPaymentDialog(QWidget* context, WorkspaceTopUpDialog::Submit submit,
                                                 WorkspaceTopUpDialog::Lookup lookup)
{
    auto* dialog = new WorkspaceTopUpDialog(context, std::move(submit), std::move(lookup));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_top_up_dialog.cpp"
