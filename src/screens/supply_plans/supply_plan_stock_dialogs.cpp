/*
 * Builds the small stock forms and runs them through one shared save cycle. Each dialog function
 * creates its widgets, wraps the caller's save in a submit function without arguments and awaits
 * runForm, which shows the form and locks the fields while submit is pending. A false answer
 * leaves the form open with its fields enabled again, so the user can retry.
 */
#include "screens/supply_plans/supply_plan_stock_dialogs.h"

#include "core/i18n/text_keys.h"
#include "screens/catalogue/catalogue_fields.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/linked_item_form_scaffold.h"
#include "ui/kit/my_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace {

// Runs a form of `fields` whose save calls `submit` once at a time and
// closes on true.
QCoro::Task<void> runForm(QWidget* context, const QString& title, QList<QWidget*> fields,
                          std::function<QCoro::Task<bool>()> submit)
{
    // The save handler needs the form, but the form's constructor already takes the handler in its
    // params. This shared function, empty at first, breaks the circle: onSave calls whatever it
    // holds, and it is filled once the form exists.
    auto holder = std::make_shared<std::function<void()>>();
    LinkedItemFormScaffold::Params params;
    params.title = title;
    params.fields = fields;
    params.minHeight = 240;
    params.onSave = [holder] {
        if (*holder) {
            (*holder)();
        }
    };
    auto* form = new LinkedItemFormScaffold(context, std::move(params));
    QPointer<LinkedItemFormScaffold> guard(form);
    *holder = [guard, submit, fields] {
        // The guard, submit function and fields are passed as parameters because a coroutine
        // copies these into its frame, while captures would stay in the temporary lambda object,
        // which is gone after the first suspension.
        [](QPointer<LinkedItemFormScaffold> guard, std::function<QCoro::Task<bool>()> submit,
           QList<QWidget*> fields) -> QCoro::Task<void> {
            // A second save while one is pending ends here, so submit does not run twice at once.
            if (!guard || guard->isSaving()) {
                co_return;
            }
            guard->setSaving(true);
            for (QWidget* w : fields) {
                w->setEnabled(false);
            }
            const bool ok = co_await submit();
            // The form can be destroyed while submit is awaited, and the fields are plain
            // pointers, so neither is touched before this second check.
            if (!guard) {
                co_return;
            }
            guard->setSaving(false);
            for (QWidget* w : fields) {
                w->setEnabled(true);
            }
            if (ok) {
                guard->accept();
            }
        }(guard, submit, fields);
    };
    co_await KitDialogRunner::run(form);
}

QLineEdit* nameField(const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QStringLiteral("stockName"));
    edit->setPlaceholderText(kitTranslate(TR_KEY("ws_stock_name_hint")));
    CatalogueFields::styleInput(edit);
    return edit;
}

} // namespace

namespace SupplyPlanStockDialogs {

// A short name of spaces alone counts as missing; the trim serves just this test, and the chosen
// name is returned untrimmed.
QString stockNameOf(const Org& org)
{
    return org.shortName && !org.shortName->trimmed().isEmpty() ? *org.shortName : org.fullName;
}

QCoro::Task<void> createTopLevel(QWidget* context, Org org,
                                 std::function<QCoro::Task<bool>(QString inn, QString name)> save)
{
    auto* name = MyText::data(stockNameOf(org));
    name->setFontWeight(600);
    auto* inn = MyText::data(org.inn, MyTextType::bodySmall);
    inn->setMuted(true);
    const QString innText = org.inn;
    const QString stockName = stockNameOf(org);
    const QString title = kitTranslate(TR_KEY("ws_stock_create"));
    const QList<QWidget*> fields{name, inn};
    // Nothing in this form is editable, so both texts are captured as values rather than read from
    // widgets.
    std::function<QCoro::Task<bool>()> submit = [save, innText, stockName]() { return save(innText, stockName); };
    co_await runForm(context, title, fields, submit);
}

QCoro::Task<void> createSubStock(QWidget* context, QString parentName, bool initialProvider,
                                 std::function<QCoro::Task<bool>(QString name, bool isProvider)> save)
{
    auto* parent = MyText::data(parentName, MyTextType::bodySmall);
    parent->setMuted(true);
    auto* label = new MyText(TR_KEY("ws_stock_name"), MyTextType::labelMedium);
    QLineEdit* edit = nameField(QString());
    auto* provider = new QCheckBox(kitTranslate(TR_KEY("ws_stock_provider")));
    provider->setObjectName(QStringLiteral("stockProvider"));
    provider->setChecked(initialProvider);
    edit->setFocus();
    const QString title = kitTranslate(TR_KEY("ws_stock_create"));
    const QList<QWidget*> fields{parent, label, edit, provider};
    // The widgets are read when a save starts, not when the form is built, so each retry sends the
    // current input.
    std::function<QCoro::Task<bool>()> submit = [save, edit, provider]() {
        return save(edit->text().trimmed(), provider->isChecked());
    };
    co_await runForm(context, title, fields, submit);
}

QCoro::Task<void> editStock(QWidget* context, QString currentName, std::function<QCoro::Task<bool>(QString name)> save)
{
    auto* label = new MyText(TR_KEY("ws_stock_name"), MyTextType::labelMedium);
    QLineEdit* edit = nameField(currentName);
    edit->setFocus();
    const QString title = kitTranslate(TR_KEY("ws_stock_edit"));
    const QList<QWidget*> fields{label, edit};
    std::function<QCoro::Task<bool>()> submit = [save, edit]() { return save(edit->text().trimmed()); };
    co_await runForm(context, title, fields, submit);
}

} // namespace SupplyPlanStockDialogs
