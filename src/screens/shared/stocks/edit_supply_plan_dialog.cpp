/*
 * Shows the product and provider as plain text above editable quantity and note fields, and hands
 * the edited values to the caller's callback. The constructor builds the widgets and then calls
 * refresh, which wires the buttons to save and locks the fields according to _busy. A save first
 * checks the quantity; a refused one sets _refused and stays in the dialog until the user edits
 * the field. An accepted one goes through sendStockDialogChange, which raises _busy, calls
 * refresh, awaits the callback, and then either accepts the dialog or unlocks it for another try.
 */
#include "screens/shared/stocks/edit_supply_plan_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/text/exact_decimal.h"
#include "core/utils/detach_task.h"
#include "screens/shared/stocks/stock_dialog_parts.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions editOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("ws_supply_plan_edit_product"));
    options.sizing.width = 420;
    options.sizing.minWidth = 300;
    options.sizing.maxWidth = 500;
    options.sizing.minHeight = 360;
    return options;
}

} // namespace

EditSupplyPlanDialog::EditSupplyPlanDialog(QWidget* context, const std::optional<QString>& note,
                                           const QString& quantity, OnSave onSave, const QString& productName,
                                           const QString& providerName)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), editOptions())
    , _onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("EditSupplyPlanDialog"));
    // The cast relies on body() giving back the FormSubmitScope passed to the base constructor
    // above; handing the base another widget type would make it undefined behaviour.
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());

    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("supplyPlanInfo"));
    const KitPalette pal = KitPalette::current();
    const QColor fill = pal.fieldFill;
    // The rule is tied to the object name, so the fill and rounded corners do not spread to the
    // labels inside the box.
    info->setStyleSheet(QStringLiteral("#supplyPlanInfo { background: %1; border-radius: 10px; }").arg(fill.name()));
    auto* infoColumn = kitBareColumn(info);
    infoColumn->setContentsMargins(12, 10, 12, 10);
    infoColumn->setSpacing(4);
    auto* product = MyText::data(productName, MyTextType::bodyMedium);
    product->setFontWeight(600);
    infoColumn->addWidget(product);
    auto* provider = MyText::data(kitTranslate(TR_KEY("ws_supply_plan_col_provider")) + QStringLiteral(": ")
                                      + providerName,
                                  MyTextType::bodySmall);
    provider->setMuted(true);
    infoColumn->addWidget(provider);
    column->addWidget(info);
    column->addSpacing(16);

    const StockStyledField qty = stockStyledField(TR_KEY("ws_supply_plan_quantity"), TR_KEY("ws_supply_plan_quantity"));
    _quantity = qty.edit;
    _quantity->setObjectName(QStringLiteral("supplyPlanQuantity"));
    // This is a hint to on-screen keyboards and does not validate anything; the check happens in
    // save.
    _quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // No key filter: what is typed or pasted stays as it is, and a text that
    // is not a quantity is refused beneath the field on save.
    _quantity->setText(quantity);
    column->addWidget(qty.box);
    column->addSpacing(4);
    _quantityError = new KitFieldError(_quantity);
    column->addWidget(_quantityError);
    column->addSpacing(12);
    const StockStyledField noteField = stockStyledField(TR_KEY("ws_supply_plan_note"),
                                                        TR_KEY("ws_supply_plan_note_placeholder"));
    _note = noteField.edit;
    _note->setObjectName(QStringLiteral("supplyPlanNote"));
    // A missing note and an empty one look the same here, and save turns both back into no note.
    _note->setText(note.value_or(QString()));
    column->addWidget(noteField.box);
    column->addSpacing(24);
    _buttons = new StockSaveCancelButtons(TR_KEY("save"));
    column->addWidget(_buttons);

    // textEdited fires for the user's changes but not for setText, so filling the field from code
    // does not clear a refusal.
    connect(_quantity, &QLineEdit::textEdited, this, [this] {
        if (_refused) {
            _refused = false;
            _quantityError->setError(QString());
        }
    });
    // Has to follow the creation of the buttons and both fields, because refresh dereferences
    // them.
    refresh();
    QPointer<EditSupplyPlanDialog> self(this);
    // Focus waits for the next turn of the event loop, since the dialog is still under
    // construction here.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->_quantity->setFocus();
    });
}

void EditSupplyPlanDialog::refresh()
{
    // While busy, save and cancel get empty actions and Enter in the scope submits nothing, so a
    // second request cannot start from the form.
    setStockDialogActions(_buttons, _scope, this, &EditSupplyPlanDialog::save, !_busy, _busy);
    // The fields are locked too, so the text on screen stays what was sent until the callback
    // answers.
    _quantity->setReadOnly(_busy);
    _note->setReadOnly(_busy);
}

QCoro::Task<void> EditSupplyPlanDialog::save()
{
    const QString typed = _quantity->text().trimmed();
    // save is public and can be called without the buttons, so disabling them is not enough to
    // stop a second send.
    if (_busy)
        co_return;
    // Empty, "." alone, or a number beyond the exact range: never sent, and
    // the field says why.
    StockQuantityRule rule;
    // A plan of "0" is accepted, while a blank field is refused.
    rule.allowZero = true;
    rule.required = true;
    const QString refusal = stockQuantityRefusal(typed, rule);
    // stockQuantityRefusal answers with text alone, so the number itself is parsed here for
    // sending.
    const std::optional<ExactDecimal> value = ExactDecimal::parse(typed);
    if (!refusal.isEmpty() || !value) {
        _refused = true;
        _quantityError->setError(refusal);
        co_return;
    }
    const QString noteText = _note->text().trimmed();
    // A note of spaces alone is trimmed to nothing and sent as no note, not as an empty string.
    const std::optional<QString> note = noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
    // The callback's captures must outlive this dialog if it closes meanwhile.
    const auto send = [onSave = _onSave, quantity = value->toString(), note] { return onSave(quantity, note); };
    // The dialog may be destroyed during this wait, so no member may be used after it.
    auto sent = sendStockDialogChange(this, &EditSupplyPlanDialog::_busy, &EditSupplyPlanDialog::refresh, send);
    co_await std::move(sent);
}

// The parameters are taken by value so that they live in the coroutine's frame. The task carries
// no result: the caller learns of a change through onSave.
QCoro::Task<void> showEditSupplyPlanDialog(QWidget* context, std::optional<QString> note, QString quantity,
                                           EditSupplyPlanDialog::OnSave onSave, QString productName,
                                           QString providerName)
{
    co_await KitDialogRunner::run(
        new EditSupplyPlanDialog(context, note, quantity, std::move(onSave), productName, providerName));
}

#include "moc_edit_supply_plan_dialog.cpp"
