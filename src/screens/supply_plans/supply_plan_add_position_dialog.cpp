/*
 * Builds the form for one new plan position, runs it as a dialog and answers whether a save went
 * through. The save callback checks the typed quantity, locks the inputs, waits for the caller's
 * onSave and then either closes the form or unlocks it for another try. State that the callbacks
 * and the waiting function both need, such as the document ids and the saved flag, lives in shared
 * pointers, since either side may outlast the other.
 */
#include "screens/supply_plans/supply_plan_add_position_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/catalogue/catalogue_fields.h"
#include "screens/documents/documents_attach_button.h"
#include "screens/documents/documents_dialog.h"
#include "screens/supply_plans/supply_plan_quantity.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/linked_item_form_scaffold.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>

namespace {

// The label is translated here and joined to the value, so the line keeps the language it was made
// in.
MyText* infoLine(const QString& labelKey, const QString& value)
{
    auto* t = MyText::data(kitTranslate(labelKey) + QStringLiteral(": ") + value, MyTextType::bodySmall);
    t->setMuted(true);
    return t;
}

} // namespace

QCoro::Task<bool> showSupplyPlanAddPositionDialog(QWidget* context, SupplyPlanAddPositionArgs args)
{
    const Product product = args.product;
    const QString model = product.model.value_or(QString());
    // The model is added only when there is one: "Pump · X2" with it, "Pump" without.
    auto* heading = MyText::data(product.name + (model.isEmpty() ? QString() : QStringLiteral(" · ") + model));
    heading->setFontWeight(600);
    const QString unit = product.units ? product.units->base.name : QString();
    auto* quantityLabel = MyText::data(kitTranslate(TR_KEY("ws_supply_plan_col_planned_qty")) +
                                           (unit.isEmpty() ? QString() : QStringLiteral(" (") + unit + QLatin1Char(')')),
                                       MyTextType::labelMedium);
    auto* quantity = new QLineEdit;
    quantity->setObjectName(QStringLiteral("plannedQty"));
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    CatalogueFields::styleInput(quantity);
    auto* noteLabel = new MyText(TR_KEY("ws_supply_plan_col_note"), MyTextType::labelMedium);
    auto* note = new QPlainTextEdit;
    note->setObjectName(QStringLiteral("note"));
    note->setMaximumHeight(64);
    CatalogueFields::styleInput(note);
    // The attach button replaces this list on each change it reports, and a save copies the list
    // as it then stands.
    auto ids = std::make_shared<QStringList>();
    auto* documents = new DocumentsAttachButton(
        {}, [ids](QStringList changed) { *ids = std::move(changed); }, true, product.model, product.article,
        product.name);

    // The form wants its save callback when it is constructed, but the save needs the form. The
    // callback therefore calls through this holder, which is filled once the form exists and does
    // nothing before that.
    auto holder = std::make_shared<std::function<void()>>();
    LinkedItemFormScaffold::Params params;
    params.title = kitTranslate(TR_KEY("ws_supply_plan_add_product"));
    params.fields = {infoLine(TR_KEY("ws_supply_plan_target"), args.targetName),
                     infoLine(TR_KEY("ws_supply_plan_col_provider"), args.providerName),
                     heading,
                     quantityLabel,
                     quantity,
                     noteLabel,
                     note,
                     documents};
    params.onSave = [holder] {
        if (*holder) {
            (*holder)();
        }
    };
    auto* form = new LinkedItemFormScaffold(context, std::move(params));
    form->setObjectName(QStringLiteral("SupplyPlanAddPositionDialog"));
    QPointer<LinkedItemFormScaffold> guard(form);
    auto saved = std::make_shared<bool>(false);
    const auto onSave = args.onSave;
    QList<QWidget*> inputs{quantity, note, documents};
    *holder = [guard, saved, onSave, product, quantity, note, ids, inputs] {
        // The inner lambda captures nothing and takes everything by value: a coroutine keeps its
        // parameters across a wait, but not the captures of the lambda it came from. The texts are
        // thus those at the moment of the click.
        [](QPointer<LinkedItemFormScaffold> guard, std::shared_ptr<bool> saved, decltype(onSave) onSave,
           QString productId, QString typed, QString noteText, QStringList documentIds,
           QList<QWidget*> inputs) -> QCoro::Task<void> {
            // A second click while a save is in flight is dropped, so one position is not sent
            // twice.
            if (!guard || guard->isSaving()) {
                co_return;
            }
            // Without a valid positive quantity nothing is sent, and the form stays open and
            // editable.
            const std::optional<QString> qty = SupplyPlanQuantity::normalizePositive(typed);
            if (!qty) {
                AppTooltipNotifier::instance().showErrorText(kitTranslate(TR_KEY("ws_supply_plan_qty_required")));
                co_return;
            }
            guard->setSaving(true);
            for (QWidget* w : inputs) {
                w->setEnabled(false);
            }
            const QString trimmedNote = noteText.trimmed();
            const std::optional<QString> note =
                trimmedNote.isEmpty() ? std::nullopt : std::optional<QString>(trimmedNote);
            const std::optional<QStringList> documents = documentIdsOrNull(documentIds);
            const QString quantity = *qty;
            const bool ok = co_await onSave(productId, quantity, note, documents);
            // The inputs are raw pointers to widgets of the form, so they must not be touched once
            // it has gone.
            if (!guard) {
                co_return;
            }
            guard->setSaving(false);
            for (QWidget* w : inputs) {
                w->setEnabled(true);
            }
            if (ok) {
                *saved = true;
                // The flag is set before the form closes, because closing lets the outer function
                // go on and return it.
                guard->accept();
            }
        }(guard, saved, onSave, product.id, quantity->text(), note->toPlainText(), *ids, inputs);
    };
    quantity->setFocus();
    co_await KitDialogRunner::run(form);
    co_return *saved;
}
