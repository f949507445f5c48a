/*
 * Shows a form for creating or editing a billing plan and passes the checked values to a callback
 * supplied by the caller. Save and the form's submit both lead to _doSave, which has readForm turn
 * the five texts into values or into one error tied to a field. Only a complete reading reaches
 * the callback, and its answer decides whether the dialog closes or becomes editable again. While
 * the callback runs, _isSaving blocks a second save and the cancel button. The dialog may
 * disappear during that wait, so its members are touched afterwards only if it still exists.
 */
#include "screens/billing/tariff_edit_dialog.h"

#include "app/forms/typed_input.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "core/text/exact_decimal.h"
#include "core/utils/detach_task.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions dialogOptions(bool creating)
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(creating ? TR_KEY("admin_tariff_create_title") : TR_KEY("admin_tariff_edit_title"));
    options.sizing.width = 480;
    options.sizing.maxWidth = 480;
    options.sizing.minWidth = 320;
    options.sizing.minHeight = 360;
    return options;
}

MyText* fieldLabel(const QString& key)
{
    auto* label = new MyText(key, MyTextType::labelLarge);
    label->setFontWeight(600);
    return label;
}

// The dense outlined look of the dialog's fields: a thin rounded outline in
// the theme's outline colour with room around the text, and the kit's focus
// frame.
void styleOutlinedField(QWidget* field, const char* type)
{
    // The look is passed as a function, so the outline colour is read from the current palette
    // when the function is called and not fixed here.
    KitFieldStyle::apply(field, QLatin1String(type), [] {
        KitFieldStyle::Look look;
        look.radius = 6;
        look.paddingX = 10;
        look.paddingY = 6;
        look.resting = KitPalette::current().outline;
        look.restingWidth = 1;
        return look;
    });
}

QLineEdit* lineField(const QString& hint, bool hintIsKey = true)
{
    auto* edit = new QLineEdit;
    // The price's "0.00" is shown as it stands; the other line fields pass a translation key.
    edit->setPlaceholderText(hintIsKey ? kitTranslate(hint) : hint);
    styleOutlinedField(edit, "QLineEdit");
    return edit;
}

} // namespace

// Needs no dialog, only the five texts. Checks run in the order name, price, period, member limit
// and stop at the first refusal, so one reading carries at most one error. The values are set only
// at the very end: a refused reading has none, and an accepted one keeps Field::none.
TariffEditDialog::Reading TariffEditDialog::readForm(const QString& name, const QString& description,
                                                     const QString& price, const QString& period,
                                                     const QString& maxMembers)
{
    Reading r;
    TariffFormValues v;
    v.name = name.trimmed();
    v.description = description.trimmed();
    v.price = price.trimmed();
    const QString periodText = period.trimmed();
    const QString maxText = maxMembers.trimmed();
    // With both empty, the error goes under the name. The description may be empty, as it is not
    // checked.
    if (v.name.isEmpty() || v.price.isEmpty()) {
        r.error = kitTranslate(TR_KEY("admin_tariff_fields_required"));
        r.field = v.name.isEmpty() ? Field::name : Field::price;
        return r;
    }
    // A price goes out as a decimal with "." ("2490,50" as "2490.50"); a
    // sign, a word or a second separator is refused, never dropped.
    const std::optional<QString> sentPrice = typedDecimal(v.price, TypedDecimalRange::notNegative);
    // Any leading minus is refused whatever typedDecimal makes of it, so "-0" does not pass as
    // zero.
    if (!sentPrice || v.price.startsWith(QLatin1Char('-'))) {
        r.error = kitTranslate(TR_KEY("admin_tariff_price_invalid"));
        r.field = Field::price;
        return r;
    }
    v.price = *sentPrice;
    // The period and the member limit: whole numbers from 0, read whole; a
    // text that is not one is refused beneath its field, never read as
    // none (no period, no limit).
    const TypedInput::Reading<qint64> days = TypedInput::whole(periodText, {});
    if (days.refused()) {
        r.error = kitTranslate(TR_KEY("admin_tariff_period_invalid"));
        r.field = Field::period;
        return r;
    }
    // A typed 0 leaves periodDays empty, just as an absent value does, so both mean a plan without
    // a period.
    if (days.value && *days.value > 0) {
        v.periodDays = int(*days.value);
    }
    const TypedInput::Reading<qint64> members = TypedInput::whole(maxText, {});
    if (members.refused()) {
        r.error = members.reason();
        r.field = Field::maxMembers;
        return r;
    }
    // Unlike the period, 0 is kept here: "0" gives a limit of 0, and only an absent value leaves
    // the limit unset.
    if (members.value) {
        v.maxMembers = int(*members.value);
    }
    r.values = v;
    return r;
}

TariffEditDialog::TariffEditDialog(QWidget* context, TariffSaveCallback onSave, std::optional<BillingPlan> plan)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), dialogOptions(!plan.has_value()))
    , _onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("TariffEditDialog"));
    // The cast is unchecked and relies on body() returning the scope handed to the base
    // constructor above; the two have to change together.
    _scope = static_cast<FormSubmitScope*>(body());
    QPointer<TariffEditDialog> self(this);
    auto submit = [self] {
        if (self) {
            detachTask(self->_doSave());
        }
    };
    _scope->setOnSubmit(submit);
    auto* column = kitBareColumn(_scope->child());

    const auto addField = [column](const QString& labelKey, QWidget* field, bool last = false,
                                   KitFieldError* error = nullptr) {
        column->addWidget(fieldLabel(labelKey));
        column->addSpacing(6);
        column->addWidget(field);
        if (error) {
            column->addSpacing(4);
            column->addWidget(error);
        }
        // The last field skips the gap because the buttons add their own larger one.
        if (!last) {
            column->addSpacing(14);
        }
    };
    // A refused field says why beneath it until it is edited again.
    const auto errorFor = [this](QLineEdit* field) {
        auto* error = new KitFieldError(field);
        // textEdited comes only from the user's edits, not from setText, so filling the form from
        // code does not clear an error. With the label as context, the connection ends when the
        // label is deleted.
        connect(field, &QLineEdit::textEdited, error, [error] { error->setError(QString()); });
        return error;
    };

    _nameCtrl = lineField(TR_KEY("admin_tariff_name"));
    _nameCtrl->setObjectName(QStringLiteral("tariffName"));
    _nameError = errorFor(_nameCtrl);
    addField(TR_KEY("name"), _nameCtrl, false, _nameError);

    _descCtrl = new QPlainTextEdit;
    _descCtrl->setObjectName(QStringLiteral("tariffDescription"));
    _descCtrl->setPlaceholderText(kitTranslate(TR_KEY("admin_tariff_description")));
    _descCtrl->setTabChangesFocus(true);
    styleOutlinedField(_descCtrl, "QPlainTextEdit");
    // The height follows the font: with a line spacing of 20 the field may be 54 to 94 pixels
    // high.
    const int line = QFontMetrics(_descCtrl->font()).lineSpacing();
    _descCtrl->setMinimumHeight(2 * line + 14);
    _descCtrl->setMaximumHeight(4 * line + 14);
    addField(TR_KEY("admin_tariff_description"), _descCtrl);

    _priceCtrl = lineField(QStringLiteral("0.00"), false);
    _priceCtrl->setObjectName(QStringLiteral("tariffPrice"));
    // No key filter: a typed sign or letter stays visible and the save
    // refuses it, instead of the field dropping it without a word.
    _priceCtrl->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _priceError = errorFor(_priceCtrl);
    addField(TR_KEY("admin_tariff_price"), _priceCtrl, false, _priceError);

    // No key filter either: "1e3" typed stays "1e3" and is refused, where a
    // filter would have kept 13.
    const auto digitsOnly = [](QLineEdit* edit) { edit->setInputMethodHints(Qt::ImhDigitsOnly); };
    _periodCtrl = lineField(TR_KEY("admin_tariff_period_hint"));
    _periodCtrl->setObjectName(QStringLiteral("tariffPeriod"));
    digitsOnly(_periodCtrl);
    _periodError = errorFor(_periodCtrl);
    addField(TR_KEY("admin_tariff_period"), _periodCtrl, false, _periodError);

    _maxMembersCtrl = lineField(TR_KEY("admin_tariff_max_members_hint"));
    _maxMembersCtrl->setObjectName(QStringLiteral("tariffMaxMembers"));
    digitsOnly(_maxMembersCtrl);
    _maxMembersError = errorFor(_maxMembersCtrl);
    addField(TR_KEY("admin_tariff_max_members"), _maxMembersCtrl, true, _maxMembersError);

    if (plan) {
        _nameCtrl->setText(plan->name);
        _descCtrl->setPlainText(plan->description);
        _priceCtrl->setText(plan->price);
        // An unset period or limit leaves its field blank, so the hint shows instead of a 0 that
        // the plan does not have.
        if (plan->periodDays) {
            _periodCtrl->setText(QString::number(*plan->periodDays));
        }
        if (plan->maxMembers) {
            _maxMembersCtrl->setText(QString::number(*plan->maxMembers));
        }
    }

    column->addSpacing(24);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), submit);
    _save->setObjectName(QStringLiteral("tariffSave"));
    buttonColumn->addWidget(_save);
    buttonColumn->addSpacing(12);
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), QColor::fromRgba(0xFF1E88E5)), [self] {
        // Asks the flag as well as relying on the disabled button, so a cancel during a save does
        // nothing.
        if (self && !self->_isSaving) {
            self->reject();
        }
    });
    _cancel->setObjectName(QStringLiteral("tariffCancel"));
    _cancel->setSizePolicy(QSizePolicy::Expanding, _cancel->sizePolicy().verticalPolicy());
    buttonColumn->addWidget(_cancel);
    column->addLayout(kitCentred(buttons));
    _nameCtrl->setFocus();
}

// The flag matters beyond the buttons: a submit from the form scope does not pass through the save
// button, and only _isSaving stops it.
void TariffEditDialog::setSaving(bool saving)
{
    _isSaving = saving;
    _save->setLoading(saving);
    _save->setEnabled(!saving);
    _cancel->setEnabled(!saving);
}

QCoro::Task<void> TariffEditDialog::_doSave()
{
    if (_isSaving) {
        co_return;
    }
    const Reading reading = readForm(_nameCtrl->text(), _descCtrl->toPlainText(), _priceCtrl->text(),
                                     _periodCtrl->text(), _maxMembersCtrl->text());
    // Each attempt rewrites all four errors. If the price is refused, its text appears and the
    // other three are cleared; an accepted reading has Field::none, which matches none of them, so
    // all four are cleared.
    for (const Field f : {Field::name, Field::price, Field::period, Field::maxMembers}) {
        fieldError(f)->setError(f == reading.field ? reading.error : QString());
    }
    if (!reading.values) {
        co_return;
    }
    QPointer<TariffEditDialog> self(this);
    // A failure the save did not report is said to its user whatever
    // became of the form.
    const AppMessageScope said = SessionScope::signInMessages();
    // Set before the wait begins, so a second submit in the meantime ends at the check at the top.
    setSaving(true);
    bool saved = false;
    try {
        // The local copy lives in the coroutine frame. Should the dialog be destroyed during the
        // wait, _onSave goes with it, but the function being run does not.
        const auto onSave = _onSave;
        saved = co_await onSave(*reading.values);
    } catch (...) {
        showFailure(said, ERR_KEY("common.unknown_error"));
    }
    // Nothing of the dialog may be used past this point if it is gone, not even to reset the
    // saving state.
    if (!self) {
        co_return;
    }
    // _isSaving stays true on success, so no further save can start while the dialog closes. A
    // false answer or an exception falls through and unlocks the form with its texts intact.
    if (saved) {
        accept();
        co_return;
    }
    setSaving(false);
}

KitFieldError* TariffEditDialog::fieldError(Field field) const
{
    switch (field) {
    case Field::name:
        return _nameError;
    case Field::price:
        return _priceError;
    case Field::period:
        return _periodError;
    case Field::maxMembers:
        return _maxMembersError;
    // No label belongs to "none", so callers that pass it get null and must check.
    case Field::none:
        break;
    }
    return nullptr;
}

// Completes the same way after a save and after a cancel; a caller that needs to know which it was
// has to learn it from its own callback.
QCoro::Task<void> showTariffEditDialog(QWidget* context, TariffSaveCallback onSave, std::optional<BillingPlan> plan)
{
    auto* dialog = new TariffEditDialog(context, std::move(onSave), std::move(plan));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_tariff_edit_dialog.cpp"
