/*
 * Builds the unit list picker and opens the unit form in three ways: a unit made by hand, an edit
 * kept in the form, and an edit sent through the caller's save callback. Each flow is a coroutine
 * that finishes after its dialogs have closed, while the resulting unit travels separately through
 * a std::function. The two local flows answer the form with an immediate true; the stored one
 * answers with the result of the save, and reports the unit only when that is true.
 */
#include "screens/shared/catalogue/unit_pickers.h"

#include "core/i18n/text_keys.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/unit_form_dialog.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

#include <QPointer>

namespace {

// The answer of a unit dialog whose save stores nothing: the unit stays in
// the form.
QCoro::Task<bool> savedAtOnce()
{
    co_return true;
}

} // namespace

namespace UnitPickers {

QString editedName(const Unit& unit, const QString& prefix)
{
    // With the prefix "Edited", "Box" becomes "Edited Box" and stays so on a second edit. The
    // blank belongs to the test, so "Editedness" still gets the prefix.
    const QString start = unit.name.isEmpty() ? unit.units.base.name : unit.name;
    return start.startsWith(prefix + QLatin1Char(' ')) ? start : prefix + QLatin1Char(' ') + start;
}

QCoro::Task<PickerPage> unitPickerPage(decltype(UnitCallbacks::fetchPage) fetch, int page, int limit,
                                       std::optional<QString> search)
{
    const PaginatedUnits units = co_await fetch(page, limit, search);
    PickerPage out{{}, units.page, units.totalPages, units.total};
    const QString precision = kitTranslate(TR_KEY("admin_unit_precision"));
    for (const Unit& u : units.items) {
        QString sub = u.units.base.name;
        if (!u.units.base.fullName.isEmpty()) {
            sub += QStringLiteral(" (") + u.units.base.fullName + QLatin1Char(')');
        }
        // Base name "g", full name "gram" and precision 3 give "g (gram) · ", the translated
        // label, then ": 3"; without a full name the brackets are left out.
        sub += QStringLiteral(" · ") + precision + QStringLiteral(": ") + QString::number(u.units.precision);
        // The row carries the whole unit as its payload, so a tap can read it back without another
        // fetch.
        out.rows.append(PickerRow{u.name, sub, QVariant::fromValue(u)});
    }
    co_return out;
}

QCoro::Task<void> showUnitPickerDialog(QWidget* context, UnitCallbacks callbacks, std::function<void(Unit)> onChosen)
{
    QPointer<QWidget> ctx(context);
    bool addPressed = false;
    PagedPickerDialog::Options o;
    o.title = kitTranslate(TR_KEY("admin_product_select_unit"));
    o.rowIcon = QStringLiteral("▪");
    o.fetch = [f = callbacks.fetchPage](int page, int limit, std::optional<QString> search) {
        return unitPickerPage(f, page, limit, std::move(search));
    };
    o.onTap = [onChosen](PagedPickerDialog* dialog, const QVariant& payload) {
        if (onChosen) {
            onChosen(payload.value<Unit>());
        }
        dialog->accept();
    };
    // The reference to addPressed stays valid because this coroutine's frame is suspended while
    // the dialog runs. The create form is opened only after that wait, once the list has closed.
    o.onAdd = [&addPressed](PagedPickerDialog* dialog) {
        addPressed = true;
        dialog->accept();
    };
    co_await KitDialogRunner::run(new PagedPickerDialog(context, std::move(o)));
    // A unit made by hand goes to the same onChosen as a tapped one. The context is tested again
    // because it may have been destroyed during the wait.
    if (addPressed && ctx) {
        co_await showCreateUnitLocalDialog(ctx, onChosen);
    }
}

QCoro::Task<void> showCreateUnitLocalDialog(QWidget* context, std::function<void(Unit)> onCreated)
{
    UnitCreateDialogOptions options;
    options.initialName = kitTranslate(TR_KEY("admin_product_unit_manual_name"));
    options.nameReadOnly = true;
    // The save callbacks are named first: GCC 12 destroys a capturing
    // lambda written inside a co_await expression twice.
    UnitSaveCallback save = [onCreated](QWidget*, QString, UnitData data) {
        if (onCreated) {
            onCreated(Unit{0, kitTranslate(TR_KEY("admin_product_unit_manual_name")), data, std::nullopt, std::nullopt});
        }
        return savedAtOnce();
    };
    co_await showUnitCreateDialog(context, options, std::move(save));
}

QCoro::Task<void> openUnitEditInlineDialog(QWidget* context, Unit unit, std::function<void(Unit)> onEdited)
{
    UnitEditDialogOptions options;
    options.nameReadOnly = true;
    UnitSaveCallback save = [unit, onEdited](QWidget*, QString, UnitData data) {
        // The name comes from the captured unit, not from the name the form hands over.
        const QString name = editedName(unit, kitTranslate(TR_KEY("admin_product_unit_edited_prefix")));
        if (onEdited) {
            onEdited(Unit{0, name, data, std::nullopt, std::nullopt});
        }
        return savedAtOnce();
    };
    co_await showUnitEditDialog(context, unit, options, std::move(save));
}

QCoro::Task<void> openUnitEditDialog(QWidget* context, UnitCallbacks callbacks, Unit unit,
                                     std::function<void(Unit)> onSaved)
{
    UnitEditDialogOptions options;
    options.nameReadOnly = true;
    options.baseReadOnly = true;
    options.additionalReadOnly = true;
    // The dialog holding this callback may be deleted while the save is out:
    // what is read after it lives in the coroutine's frame, as parameters.
    UnitSaveCallback store = [save = callbacks.saveUnitData, onSaved](QWidget* ctx, QString name, UnitData data) {
        // A coroutine lambda's captures stay in the closure object, while its parameters are
        // copied into the frame; hence no captures here.
        return [](UnitSaveCallback save, std::function<void(Unit)> onSaved, QWidget* ctx, QString name,
                  UnitData data) -> QCoro::Task<bool> {
            // Stays false without a save callback, so the form is not told to close and onSaved is
            // not called.
            bool ok = false;
            if (save) {
                ok = co_await save(ctx, name, data);
            }
            if (ok && onSaved) {
                onSaved(Unit{0, name, data, std::nullopt, std::nullopt});
            }
            co_return ok;
        }(save, onSaved, ctx, std::move(name), std::move(data));
    };
    co_await showUnitEditDialog(context, unit, options, std::move(store));
}

} // namespace UnitPickers
