/*
 * Builds the form of a unit set for creating and for editing: both constructors turn their options
 * into one build() call. _rows mirrors the row boxes in the layout, and addRow() and removeRow()
 * change the two together. save() checks the fields, makes a UnitData through UnitDataBuilder,
 * awaits the caller's callback and closes on true. copy() closes the form first and then hands on
 * the trimmed texts unchecked. _saving keeps a second save, a copy and a cancel out while a save
 * is running.
 */
#include "screens/shared/catalogue/unit_form_dialog.h"

#include "app/forms/typed_input.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "domain/units/unit_precision.h"
#include "screens/shared/catalogue/catalogue_fields.h"
#include "screens/shared/catalogue/unit_data_builder.h"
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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions dialogOptions(bool edit)
{
    FormModalTemplateOptions o;
    o.title = kitTranslate(edit ? TR_KEY("admin_edit_unit_title") : TR_KEY("admin_create_unit_title"));
    o.sizing.width = edit ? 520 : 480;
    o.sizing.maxWidth = 640;
    o.sizing.minWidth = 360;
    o.sizing.minHeight = edit ? 480 : 460;
    return o;
}

// The line under `field` that says why it was refused.
KitFieldError* refusalLineUnder(QVBoxLayout* column, QLineEdit* field)
{
    auto* error = KitFieldError::clearedOnEdit(field);
    column->addSpacing(4);
    column->addWidget(error);
    return error;
}

} // namespace

UnitFormDialog::UnitFormDialog(QWidget* context, UnitCreateDialogOptions options, UnitSaveCallback onSave)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), dialogOptions(false))
    , _nameReadOnly(options.nameReadOnly)
    , _onSave(std::move(onSave))
{
    for (AdditionalUnitEntry& e : options.initialAdditional) {
        e.readOnly = false; // the create dialog removes every row
    }
    // The precision goes in as text, so an empty one can be shown as an empty field. The last
    // argument leaves out the copy button.
    build(options.initialName, options.initialBaseName, options.initialBaseFullName, options.initialPrecision,
          options.initialAdditional, false);
}

UnitFormDialog::UnitFormDialog(QWidget* context, const Unit& unit, UnitEditDialogOptions options,
                               UnitSaveCallback onSave)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), dialogOptions(true))
    , _edit(true)
    , _nameReadOnly(options.nameReadOnly)
    , _baseReadOnly(options.baseReadOnly)
    , _onSave(std::move(onSave))
    , _onCopy(std::move(options.onCopy))
{
    // _onCopy is tested here and not `options.onCopy`, which has already been moved from.
    build(unit.name, unit.units.base.name, unit.units.base.fullName, QString::number(unit.units.precision),
          UnitDataBuilder::rowsOf(unit.units, options.additionalReadOnly), bool(_onCopy));
}

void UnitFormDialog::build(const QString& name, const QString& baseName, const QString& baseFullName,
                           const QString& precision, const QList<AdditionalUnitEntry>& rows, bool copyButton)
{
    // Both constructors give the base a FormSubmitScope as its body, and this unchecked cast
    // relies on it.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<UnitFormDialog> self(this);
    scope->setOnSubmit([self] {
        if (self) {
            detachTask(self->save());
        }
    });
    auto* column = kitBareColumn(scope->child());

    _name = CatalogueFields::lineField(column, TR_KEY("admin_unit_name"));
    _name->setObjectName(QStringLiteral("unitName"));
    _name->setText(name);
    CatalogueFields::setReadOnly(_name, _nameReadOnly);
    _nameError = refusalLineUnder(column, _name);

    CatalogueFields::sectionHeader(column, TR_KEY("admin_unit_base"));
    _baseName = CatalogueFields::lineField(column, TR_KEY("admin_unit_base_name"));
    _baseName->setText(baseName);
    _baseNameError = refusalLineUnder(column, _baseName);
    column->addSpacing(8);
    _baseFullName = CatalogueFields::lineField(column, TR_KEY("admin_unit_base_full_name"));
    _baseFullName->setText(baseFullName);
    column->addSpacing(12);
    _precision = CatalogueFields::lineField(column, TR_KEY("admin_unit_precision"));
    // No key filter: what is typed or pasted stays, and a precision that is
    // not a whole number from 0 to what a quantity carries is refused
    // beneath the field on save.
    _precision->setInputMethodHints(Qt::ImhDigitsOnly);
    _precision->setText(precision);
    _precisionError = refusalLineUnder(column, _precision);
    // A read-only base locks the precision together with the two names.
    for (QLineEdit* e : {_baseName, _baseFullName, _precision}) {
        CatalogueFields::setReadOnly(e, _baseReadOnly);
    }

    CatalogueFields::sectionHeader(column, TR_KEY("admin_unit_additional"));
    _rowsLayout = new QVBoxLayout;
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(8);
    column->addLayout(_rowsLayout);
    for (const AdditionalUnitEntry& e : rows) {
        addRow(e);
    }
    auto* addLine = new QHBoxLayout;
    addLine->addStretch();
    auto* add = new QToolButton;
    add->setObjectName(QStringLiteral("addAdditionalUnit"));
    add->setText(QStringLiteral("+"));
    add->setToolTip(kitTranslate(TR_KEY("admin_unit_add_additional")));
    add->setAutoRaise(true);
    add->setMinimumSize(32, 32);
    // The add button does not depend on the read-only flags, so additional units can be added even
    // where the name, the base and the existing rows are locked.
    connect(add, &QToolButton::clicked, this, [this] { addRow(); });
    addLine->addWidget(add);
    column->addLayout(addLine);

    column->addSpacing(8);
    CatalogueFields::rule(column);
    std::function<void()> onCopy;
    if (copyButton) {
        onCopy = [self] {
            if (self) {
                self->copy();
            }
        };
    }
    const CatalogueFields::FormFoot foot = CatalogueFields::formFoot(
        column, TR_KEY("admin_unit_copy"), onCopy,
        [self] {
            if (self) {
                detachTask(self->save());
            }
        },
        [self] {
            // The same lock as in save(): a cancel during a running save is ignored.
            if (self && !self->_saving) {
                self->reject();
            }
        });
    _copy = foot.copy;
    _save = foot.save;
    _save->setObjectName(QStringLiteral("saveUnit"));
    _cancel = foot.cancel;

    // The focus goes to the name, or to the base name when the name is locked; with both locked
    // none is set. The field is the timer's context, so the captured pointer is not used after the
    // field is destroyed.
    QLineEdit* focus = !_nameReadOnly ? _name : (!_baseReadOnly ? _baseName : nullptr);
    if (focus != nullptr) {
        QTimer::singleShot(0, focus, [focus] { focus->setFocus(); });
    }
}

// Builds the widgets of one row and records them in _rows. From then on the line edits hold the
// row's texts, and rows() reads them back from there. A read-only entry locks its three fields and
// gets no remove button.
void UnitFormDialog::addRow(const AdditionalUnitEntry& entry)
{
    Row row;
    row.readOnly = entry.readOnly;
    row.box = new QFrame;
    row.box->setObjectName(QStringLiteral("additionalUnitRow"));
    row.box->setStyleSheet(
        QStringLiteral("#additionalUnitRow { border: 1px solid rgba(127,127,127,70); border-radius: 8px; }"));
    auto* grid = new QGridLayout(row.box);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(8);
    auto make = [&](const QString& hintKey, const QString& text) {
        auto* e = new QLineEdit(text);
        e->setPlaceholderText(kitTranslate(hintKey));
        e->setMinimumHeight(36);
        CatalogueFields::styleInput(e);
        CatalogueFields::setReadOnly(e, entry.readOnly);
        return e;
    };
    row.name = make(TR_KEY("admin_unit_base_name"), entry.name);
    row.fullName = make(TR_KEY("admin_unit_base_full_name"), entry.fullName);
    row.toBase = make(TR_KEY("admin_unit_base_to_base"), entry.toBase);
    grid->addWidget(row.name, 0, 0);
    grid->addWidget(row.fullName, 0, 1);
    grid->addWidget(row.toBase, 1, 0, 1, 2);
    row.factorError = KitFieldError::clearedOnEdit(row.toBase);
    grid->addWidget(row.factorError, 2, 0, 1, 2);
    if (!entry.readOnly) {
        auto* remove = new QToolButton;
        remove->setText(QStringLiteral("✕"));
        remove->setToolTip(kitTranslate(TR_KEY("admin_unit_remove_additional")));
        remove->setAutoRaise(true);
        // The button remembers its box and not its index, because indexes shift. With three rows,
        // removing the first moves the third from index 2 to 1, and a stored 2 would then lie past
        // the end.
        QWidget* box = row.box;
        connect(remove, &QToolButton::clicked, this, [this, box] {
            for (int i = 0; i < _rows.size(); ++i) {
                if (_rows[i].box == box) {
                    removeRow(i);
                    return;
                }
            }
        });
        grid->addWidget(remove, 0, 2, 3, 1, Qt::AlignTop);
    }
    _rowsLayout->addWidget(row.box);
    _rows.append(row);
    relayout();
}

// Answers false and changes nothing for an index outside the list or for a read-only row, so the
// lock also holds for callers other than the button.
bool UnitFormDialog::removeRow(int index)
{
    if (index < 0 || index >= _rows.size() || _rows[index].readOnly) {
        return false;
    }
    // The call can come from the click of a button inside this box, so the box is deleted later
    // and not at once. hide() takes it out of view meanwhile, before relayout() runs. Both have to
    // precede removeAt(), which drops the pointer to the box.
    _rows[index].box->deleteLater();
    _rows[index].box->hide();
    _rows.removeAt(index);
    relayout();
    return true;
}

// Column 0 is the name, 1 the full name, and any other number the factor. The row has to exist, as
// at() requires a valid index.
QLineEdit* UnitFormDialog::rowEdit(int row, int column) const
{
    const Row& r = _rows.at(row);
    return column == 0 ? r.name : column == 1 ? r.fullName : r.toBase;
}

// Gives the texts as typed, rows without a name included. Trimming is left to UnitDataBuilder and
// copy(), and dropping nameless rows to the builder.
QList<AdditionalUnitEntry> UnitFormDialog::rows() const
{
    QList<AdditionalUnitEntry> out;
    for (const Row& r : _rows) {
        out.append(AdditionalUnitEntry{r.name->text(), r.fullName->text(), r.toBase->text(), r.readOnly});
    }
    return out;
}

void UnitFormDialog::setSaving(bool saving)
{
    // Set together with the buttons, but it is the flag that save(), copy() and the cancel action
    // test; the submit scope reaches save() without the button.
    _saving = saving;
    _save->setLoading(saving);
    _cancel->setEnabled(!saving);
    if (_copy != nullptr) {
        _copy->setEnabled(!saving);
    }
}

QCoro::Task<void> UnitFormDialog::save()
{
    if (_saving) {
        co_return;
    }
    const QString name = _name->text().trimmed();
    const QString base = _baseName->text().trimmed();
    // Every refused field says why beneath it; the first one takes the focus.
    QLineEdit* firstRefused = nullptr;
    // Also clears: a field that is fine now gets an empty text, which removes the refusal left by
    // an earlier try. The calls below follow the order of the fields on the form, so the topmost
    // refused one takes the focus.
    const auto refuse = [&firstRefused](QLineEdit* field, KitFieldError* error, bool refused, const QString& key) {
        error->setError(refused ? kitTranslate(key) : QString());
        if (refused && firstRefused == nullptr) {
            firstRefused = field;
        }
    };
    // An empty name passes when the field is read-only, since the user could not correct it. The
    // callback then receives the empty name.
    refuse(_name, _nameError, name.isEmpty() && !_nameReadOnly, TR_KEY("admin_unit_name_required"));
    refuse(_baseName, _baseNameError, base.isEmpty(), TR_KEY("admin_unit_name_required"));
    // An empty precision means the default; any other text must read as a
    // whole number of decimal places a quantity can carry.
    TypedInput::WholeRule precisionRule;
    // Bounding the value here is also what allows the qint64 to be narrowed to int further down.
    precisionRule.max = UnitPrecision::kMax;
    const TypedInput::Reading<qint64> precision = TypedInput::whole(_precision->text(), precisionRule);
    _precisionError->setError(precision.reason());
    if (precision.refused() && firstRefused == nullptr) {
        firstRefused = _precision;
    }
    // Rows without a name are not checked, because the builder drops them. Example: no name with
    // factor "abc" passes, while "box" with factor "0" is refused.
    for (const Row& r : _rows) {
        // A factor of zero, a negative one or a word would make every
        // quantity in that unit meaningless.
        refuse(r.toBase, r.factorError,
               !r.name->text().trimmed().isEmpty() && !UnitDataBuilder::isPositiveFactor(r.toBase->text()),
               TR_KEY("admin_unit_factor_invalid"));
    }
    if (firstRefused != nullptr) {
        firstRefused->setFocus();
        co_return;
    }
    // Everything sent is read from the fields before the await, so typing during the save does not
    // reach the callback.
    const QList<AdditionalUnitEntry> entries = rows();
    QPointer<UnitFormDialog> self(this);
    setSaving(true);
    // The precision sent is the one read above ("4.0" and "+4" are 4).
    const int precisionValue =
        precision.value ? static_cast<int>(*precision.value) : UnitDataBuilder::kDefaultPrecision;
    // Example: base "kg", an empty precision and a row "box" with factor "1,5" give base kg with
    // factor "1", precision 3, and box with factor "1.5".
    const UnitData data = UnitDataBuilder::build(base, _baseFullName->text(), precisionValue, entries);
    // A copy: the dialog, and the callback with it, may be deleted while
    // the save is out.
    const UnitSaveCallback onSave = _onSave;
    const bool ok = co_await onSave(this, name, data);
    // The dialog may have been destroyed during the save, and no member may be touched before this
    // test.
    if (!self) {
        co_return;
    }
    // Unlocked whatever the answer was, so that after false the form can be corrected and saved
    // again.
    setSaving(false);
    if (ok) {
        accept();
    }
}

// Hands the form's texts on without the checks of save(): the precision stays text and may be
// empty or unreadable, and rows without a name go along. Does nothing while a save is running or
// when no copy callback was given.
void UnitFormDialog::copy()
{
    if (_saving || !_onCopy) {
        return;
    }
    UnitCopyValues values{_name->text().trimmed(), _baseName->text().trimmed(), _baseFullName->text().trimmed(),
                          _precision->text().trimmed(), {}};
    for (const AdditionalUnitEntry& e : rows()) {
        values.additional.append(
            AdditionalUnitEntry::fromValues(e.name.trimmed(), e.fullName.trimmed(), e.toBase.trimmed()));
    }
    // The callback is copied and the values are collected before reject(), so that nothing of the
    // dialog is needed once it has closed.
    auto onCopy = _onCopy;
    reject();
    onCopy(std::move(values));
}

QCoro::Task<void> showUnitCreateDialog(QWidget* context, UnitCreateDialogOptions options, UnitSaveCallback onCreate)
{
    co_await KitDialogRunner::run(new UnitFormDialog(context, std::move(options), std::move(onCreate)));
}

// `unit` is taken by value and so lives in the coroutine's frame. The constructor only reads it to
// fill the fields, and the edited set comes back through onSave, not by changing `unit`.
QCoro::Task<void> showUnitEditDialog(QWidget* context, Unit unit, UnitEditDialogOptions options,
                                     UnitSaveCallback onSave)
{
    co_await KitDialogRunner::run(new UnitFormDialog(context, unit, std::move(options), std::move(onSave)));
}

#include "moc_unit_form_dialog.cpp"
