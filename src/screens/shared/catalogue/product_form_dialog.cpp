/*
 * Builds the product form, keeps the chosen manufacturer and unit set beside the text fields, and
 * opens the dialogs that change them. Both setters store the new value and rebuild the panels, so
 * the panels show what collectData() will hand out. Saving checks the name, locks the form, awaits
 * the caller's onSubmit and closes on true. Callbacks that may run after the dialog is gone hold a
 * QPointer and test it before touching the dialog. The free functions at the end run the dialogs
 * and fit the manufacturer callbacks to what the directory's dialogs take.
 */
#include "screens/shared/catalogue/product_form_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/catalogue/catalogue_fields.h"
#include "screens/shared/catalogue/catalogue_messages.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/unit_pickers.h"
#include "screens/shared/directory/org_card_dialog.h"
#include "screens/shared/directory/org_search_dialog.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions productFormOptions(ProductFormMode mode)
{
    FormModalTemplateOptions o;
    o.title = kitTranslate(mode == ProductFormMode::create ? TR_KEY("admin_create_product_title")
                                                           : TR_KEY("admin_edit_product_title"));
    o.sizing.width = 480;
    o.sizing.maxWidth = 640;
    o.sizing.minWidth = 360;
    o.sizing.minHeight = 560;
    return o;
}

// The button is made without a parent; fillPanel() puts it into a layout, and the panel's box then
// owns it. The button is also the context of its own connection, so the action is dropped together
// with it.
QToolButton* panelButton(const QString& text, const QString& objectName, std::function<void()> action)
{
    auto* b = new QToolButton;
    b->setText(text);
    b->setObjectName(objectName);
    b->setAutoRaise(true);
    b->setMinimumSize(30, 30);
    QObject::connect(b, &QToolButton::clicked, b, [action] { action(); });
    return b;
}

// A tinted, rounded box filling the width: the lines at the left, the
// buttons stacked at the right.
void fillPanel(QVBoxLayout* panel, const QStringList& lines, bool firstBold, const QList<QToolButton*>& buttons)
{
    // Empties the panel first, so that a rebuild replaces the old box and does not stack a second
    // one below it. takeAt() hands over the layout item, which is deleted here. The widget has to
    // go through deleteLater(), because a rebuild can run inside the click of a button in that
    // very box: the ✕ buttons call the setters directly.
    while (QLayoutItem* item = panel->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("pickerPanel"));
    box->setStyleSheet(QStringLiteral("#pickerPanel { background: rgba(30,136,229,16); border-radius: 10px; }"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 8, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    for (int i = 0; i < lines.size(); ++i) {
        auto* t = MyText::data(lines[i], i == 0 ? MyTextType::bodyMedium : MyTextType::bodySmall);
        // `firstBold` sets a chosen value apart from the "not selected" text, for which the
        // callers pass false.
        if (i == 0 && firstBold) {
            t->setFontWeight(600);
        }
        if (i > 0) {
            t->setMuted(true);
        }
        texts->addWidget(t);
    }
    row->addLayout(texts, 1);
    auto* buttonColumn = new QVBoxLayout;
    for (QToolButton* b : buttons) {
        buttonColumn->addWidget(b);
    }
    // The stretch takes the spare height, so one button beside several lines stays at the top.
    buttonColumn->addStretch();
    row->addLayout(buttonColumn);
    panel->addWidget(box);
}

} // namespace

// The base reads `args.mode` before `args` is moved into _args. The manufacturer and the unit set
// are then copied from _args and not from the emptied parameter, which works only while _args is
// declared before them in the class.
ProductFormDialog::ProductFormDialog(QWidget* context, Args args)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), productFormOptions(args.mode))
    , _args(std::move(args))
    , _manufacturer(_args.initialData.initialManufacturer)
    , _unit(_args.initialData.initialUnit)
{
    // The cast is unchecked and relies on the FormSubmitScope given to the base constructor above;
    // the two lines have to change together.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<ProductFormDialog> self(this);
    scope->setOnSubmit([self] {
        if (self) {
            detachTask(self->doSubmit());
        }
    });
    auto* column = kitBareColumn(scope->child());
    const ProductFormInitialData& init = _args.initialData;
    _name = CatalogueFields::lineField(column, TR_KEY("admin_product_name"));
    _name->setObjectName(QStringLiteral("productName"));
    _name->setText(init.initialName);
    _nameError = new KitFieldError(_name);
    column->addSpacing(4);
    column->addWidget(_nameError);
    // textEdited is emitted for the user's typing and not for setText(), so the refusal stays
    // until the user changes the name.
    connect(_name, &QLineEdit::textEdited, _nameError, [this] { _nameError->setError(QString()); });
    column->addSpacing(8);
    _fullName = CatalogueFields::multiLineField(column, TR_KEY("admin_product_full_name"), 2, 5);
    _fullName->setPlainText(init.initialFullName);
    column->addSpacing(12);
    _model = CatalogueFields::lineField(column, TR_KEY("admin_product_model"));
    _model->setText(init.initialModel);
    column->addSpacing(12);
    _article = CatalogueFields::lineField(column, TR_KEY("admin_product_article"));
    _article->setText(init.initialArticle);
    column->addSpacing(12);
    _description = CatalogueFields::multiLineField(column, TR_KEY("admin_product_description"), 2, 5);
    _description->setPlainText(init.initialDescription);

    CatalogueFields::sectionHeader(column, TR_KEY("admin_product_manufacturer"));
    // The two panel layouts start empty and only mark the place of their sections; rebuildPanels()
    // fills them.
    _manufacturerPanel = new QVBoxLayout;
    column->addLayout(_manufacturerPanel);
    CatalogueFields::sectionHeader(column, TR_KEY("admin_product_units_section"));
    _unitPanel = new QVBoxLayout;
    column->addLayout(_unitPanel);

    column->addSpacing(12);
    CatalogueFields::rule(column);
    // Stays empty in create mode or when the caller gave no onCopy. The foot may then have no copy
    // button, which is why setSaving() tests _copy for null.
    std::function<void()> onCopy;
    if (_args.mode == ProductFormMode::edit && _args.onCopy) {
        onCopy = [self] {
            if (self) {
                self->copy();
            }
        };
    }
    const CatalogueFields::FormFoot foot = CatalogueFields::formFoot(
        column, TR_KEY("admin_product_copy"), onCopy,
        [self] {
            if (self) {
                detachTask(self->doSubmit());
            }
        },
        [self] {
            // Cancel is ignored while a save is out, so the form is still there if the save fails.
            if (self && !self->_saving) {
                self->reject();
            }
        });
    _copy = foot.copy;
    _save = foot.save;
    _save->setObjectName(QStringLiteral("saveProduct"));
    _cancel = foot.cancel;
    // Needs both panel layouts and ends in relayout(), so it comes after the last widget has been
    // added.
    rebuildPanels();
    // The zero timer sets the focus once control is back in the event loop, after construction.
    // With _name as its context the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, _name, [self] {
        if (self) {
            self->_name->setFocus();
        }
    });
}

// Redraws both sections from _manufacturer, _unit and the mode, whichever of them changed. Create
// mode offers picking, editing and removing. Edit mode offers only ✎ on a value that exists, so a
// product without a manufacturer or a unit set shows no button there.
void ProductFormDialog::rebuildPanels()
{
    QPointer<ProductFormDialog> self(this);
    const bool create = _args.mode == ProductFormMode::create;
    // Manufacturer.
    if (!_manufacturer) {
        QList<QToolButton*> buttons;
        if (create) {
            buttons << panelButton(QStringLiteral("+"), QStringLiteral("pickManufacturer"), [self] {
                if (self) {
                    detachTask(self->pickManufacturer());
                }
            });
        }
        fillPanel(_manufacturerPanel, {kitTranslate(TR_KEY("admin_product_manufacturer_not_selected"))}, false,
                  buttons);
    } else {
        const Org& o = *_manufacturer;
        // A short name that is present but empty counts as missing, and the full name is shown.
        const QString name = o.shortName && !o.shortName->isEmpty() ? *o.shortName : o.fullName;
        QList<QToolButton*> buttons;
        buttons << panelButton(QStringLiteral("✎"), QStringLiteral("editManufacturer"), [self] {
            if (self) {
                detachTask(self->editManufacturer());
            }
        });
        if (create) {
            buttons << panelButton(QStringLiteral("✕"), QStringLiteral("removeManufacturer"), [self] {
                if (self) {
                    self->setManufacturer(std::nullopt);
                }
            });
        }
        fillPanel(_manufacturerPanel,
                  {name, kitTranslate(TR_KEY("admin_product_inn_manufacturer")) + QStringLiteral(": ") + o.inn}, true,
                  buttons);
    }
    // Unit set.
    if (!_unit) {
        QList<QToolButton*> buttons;
        if (create) {
            buttons << panelButton(QStringLiteral("+"), QStringLiteral("pickUnit"), [self] {
                if (self) {
                    detachTask(self->pickUnit());
                }
            });
        }
        fillPanel(_unitPanel, {kitTranslate(TR_KEY("admin_product_unit_not_selected"))}, false, buttons);
    } else {
        const Unit& u = *_unit;
        // The heading falls back to the base unit's name when the set has none of its own.
        // Example: no name, base "kg" with full name "kilogram", precision 3 and two additional
        // units give four lines: kg, kilogram, the precision label with 3, and the additional
        // label with 2.
        QStringList lines{u.name.isEmpty() ? u.units.base.name : u.name};
        if (!u.units.base.fullName.isEmpty()) {
            lines << u.units.base.fullName;
        }
        lines << kitTranslate(TR_KEY("admin_unit_precision")) + QStringLiteral(": ") + QString::number(u.units.precision);
        // Only the number of additional units is shown, and the line is left out when there are
        // none. The mode changes its label, not the number.
        if (!u.units.additional.isEmpty()) {
            lines << kitTranslate(create ? TR_KEY("admin_unit_additional") : TR_KEY("admin_product_edit_unit"))
                         + QStringLiteral(": ") + QString::number(u.units.additional.size());
        }
        QList<QToolButton*> buttons;
        buttons << panelButton(QStringLiteral("✎"), QStringLiteral("editUnit"), [self] {
            if (self) {
                detachTask(self->editUnit());
            }
        });
        if (create) {
            buttons << panelButton(QStringLiteral("✕"), QStringLiteral("removeUnit"), [self] {
                if (self) {
                    self->setUnit(std::nullopt);
                }
            });
        }
        fillPanel(_unitPanel, lines, true, buttons);
    }
    relayout();
}

// nullopt clears the choice. The value stays in the form and reaches the caller only when
// collectData() is read for a submit or a copy; setUnit() works the same way.
void ProductFormDialog::setManufacturer(std::optional<Org> org)
{
    _manufacturer = std::move(org);
    rebuildPanels();
}

void ProductFormDialog::setUnit(std::optional<Unit> unit)
{
    _unit = std::move(unit);
    rebuildPanels();
}

QCoro::Task<void> ProductFormDialog::pickManufacturer()
{
    QPointer<ProductFormDialog> self(this);
    const std::optional<Org> org = co_await showManufacturerSearchDialog(this, _args.manufacturerCallbacks);
    // The dialog may be gone after the await, so `self` is tested before any member is used. A
    // search closed without a choice gives nullopt, and the manufacturer chosen earlier stays.
    if (self && org) {
        setManufacturer(org);
    }
}

QCoro::Task<void> ProductFormDialog::editManufacturer()
{
    if (!_manufacturer) {
        co_return;
    }
    QPointer<ProductFormDialog> self(this);
    // Named first: GCC 12 destroys a capturing lambda written inside a
    // co_await expression twice.
    std::function<void(Org)> onSaved = [self](Org saved) {
        if (self) {
            self->setManufacturer(saved);
        }
    };
    // `*_manufacturer` is copied into the card's parameter, so onSaved can replace the member
    // while the card is still open.
    co_await showManufacturerCardDialog(this, _args.manufacturerCallbacks, *_manufacturer, std::move(onSaved));
}

// The choice arrives through onChosen and not as the awaited result, so nothing of the form is
// read after the await.
QCoro::Task<void> ProductFormDialog::pickUnit()
{
    QPointer<ProductFormDialog> self(this);
    std::function<void(Unit)> onChosen = [self](Unit u) {
        if (self) {
            self->setUnit(u);
        }
    };
    co_await UnitPickers::showUnitPickerDialog(this, _args.unitCallbacks, std::move(onChosen));
}

// Does nothing without a unit set. In create mode the inline dialog gets no unit callbacks and the
// change stays in the form; in edit mode they are passed along. Either way the new set comes back
// through `apply`, which rebuilds the panels.
QCoro::Task<void> ProductFormDialog::editUnit()
{
    if (!_unit) {
        co_return;
    }
    QPointer<ProductFormDialog> self(this);
    auto apply = [self](Unit u) {
        if (self) {
            self->setUnit(u);
        }
    };
    if (_args.mode == ProductFormMode::create) {
        co_await UnitPickers::openUnitEditInlineDialog(this, *_unit, apply);
    } else {
        co_await UnitPickers::openUnitEditDialog(this, _args.unitCallbacks, *_unit, apply);
    }
}

// Reads the widgets as they stand and checks nothing. doSubmit() refuses an empty name beforehand,
// while copy() does not, so a copy can carry one. The result is filled by position: five
// neighbouring fields are QString, and swapping two of them would still compile.
ProductFormData ProductFormDialog::collectData() const
{
    return ProductFormData{_name->text().trimmed(),
                           _fullName->toPlainText().trimmed(),
                           _model->text().trimmed(),
                           _article->text().trimmed(),
                           _description->toPlainText().trimmed(),
                           _manufacturer,
                           _unit};
}

// _saving is the actual lock, tested by doSubmit(), copy() and the cancel action; the button
// states only make it visible.
void ProductFormDialog::setSaving(bool saving)
{
    _saving = saving;
    _save->setLoading(saving);
    _cancel->setEnabled(!saving);
    if (_copy != nullptr) {
        _copy->setEnabled(!saving);
    }
}

QCoro::Task<void> ProductFormDialog::doSubmit()
{
    // Both the Save button and the submit scope lead here, so a second request can arrive while
    // the first is still awaited. It is dropped, and the product is submitted once.
    if (_saving) {
        co_return;
    }
    // Tested after trimming, as collectData() trims too: a name of three spaces would be sent as
    // an empty one.
    if (_name->text().trimmed().isEmpty()) {
        _nameError->setError(kitTranslate(TR_KEY("admin_product_name_required")));
        _name->setFocus();
        co_return;
    }
    QPointer<ProductFormDialog> self(this);
    setSaving(true);
    // Stays false when the caller gave no onSubmit, and the form then remains open.
    bool ok = false;
    if (_args.onSubmit) {
        // A copy in the coroutine's frame. The dialog, and _args with it, may be destroyed while
        // the call is suspended, and the callable has to outlive that.
        const auto onSubmit = _args.onSubmit;
        ok = co_await onSubmit(collectData());
    }
    if (!self) {
        co_return;
    }
    // Unlocked before the result is looked at, so that after a refused save the form keeps its
    // texts and can be submitted again.
    setSaving(false);
    if (ok) {
        accept();
    }
}

void ProductFormDialog::copy()
{
    if (_saving || !_args.onCopy) {
        return;
    }
    // The values and the callback are taken into locals before reject(), since the dialog may not
    // outlast its closing. onCopy runs last, so whatever it opens comes after this form has
    // closed.
    const ProductFormData data = collectData();
    auto onCopy = _args.onCopy;
    reject();
    onCopy(data);
}

// The outcome is not returned: callers learn of it through onSubmit and onCopy in `args`.
QCoro::Task<void> showProductFormDialog(QWidget* context, ProductFormDialog::Args args)
{
    co_await KitDialogRunner::run(new ProductFormDialog(context, std::move(args)));
}

QCoro::Task<std::optional<Org>> showManufacturerSearchDialog(QWidget* context, ManufacturerCallbacks callbacks)
{
    std::optional<Org> chosen;
    OrgSearchDialog::Search search = [f = callbacks.searchOrgs](QString query) {
        return [](decltype(ManufacturerCallbacks::searchOrgs) f, QString query) -> QCoro::Task<QList<Org>> {
            // Calling an empty std::function throws, so a missing search callback is answered with
            // an empty list.
            if (!f) {
                co_return QList<Org>{};
            }
            co_return co_await f(query);
        }(f, std::move(query));
    };
    // `chosen` is captured by reference. It lives in this coroutine's frame, which waits below
    // until the dialog has finished. Closing the dialog without a pick leaves it nullopt.
    OrgSearchDialog::Pick pick = [&chosen](QDialog* dialog, const Org& org) {
        chosen = org;
        dialog->accept();
    };
    co_await KitDialogRunner::run(new OrgSearchDialog(
        context, true, kitTranslate(TR_KEY("admin_product_select_manufacturer")), std::move(search), std::move(pick)));
    co_return chosen;
}

QCoro::Task<void> showManufacturerCardDialog(QWidget* context, ManufacturerCallbacks callbacks, Org org,
                                             std::function<void(Org)> onSaved)
{
    OrgCardDialog::Callbacks cb;
    const auto fetch = callbacks.fetchOrgData;
    // The registry's data overwrites the directory's entry, a change: the
    // refresh is offered to those who may change the manufacturer.
    const auto& mayWrite = callbacks.contacts.mayWrite;
    // An unset `mayWrite` counts as permission. It is asked once, while the card is being
    // prepared, so a right that changes later does not alter the card already open.
    if (fetch && (!mayWrite || mayWrite())) {
        cb.onFetchOrgData = fetch;
    }
    // The card holding this callback may be deleted while the save is out:
    // what is read after it lives in the coroutine's frame, as parameters.
    cb.onSave = [update = callbacks.updateOrg, onSaved](Org edited) {
        return [](decltype(ManufacturerCallbacks::updateOrg) update, std::function<void(Org)> onSaved,
                  Org edited) -> QCoro::Task<bool> {
            if (!update) {
                co_return false;
            }
            const bool ok = co_await update(edited);
            // onSaved gets the organisation as it was edited in the card, and only after the
            // update has answered true. On false the caller's value stays as it was.
            if (ok && onSaved) {
                onSaved(edited);
            }
            co_return ok;
        }(update, onSaved, std::move(edited));
    };
    // The contact dialogs complete with the list the directory now holds,
    // which the card takes over.
    cb.onOpenPhones = callbacks.contacts.openPhones;
    cb.onOpenEmails = callbacks.contacts.openEmails;
    cb.onOpenBranches = callbacks.contacts.openBranches;
    // Wrapped only when the opener exists: an unconditional lambda would make the card's callback
    // look set and show a button with nothing behind it. The opener returns a task, which is
    // detached here, so the card does not wait for it.
    if (callbacks.contacts.openBankAccounts) {
        cb.onOpenBankAccounts = [open = callbacks.contacts.openBankAccounts](QWidget* ctx, QString inn, int count) {
            detachTask(open(ctx, inn, count));
        };
    }
    co_await KitDialogRunner::run(new OrgCardDialog(context, org, cb));
}

#include "moc_product_form_dialog.cpp"
