#pragma once

#include "domain/orgs/org.h"
#include "domain/units/unit.h"
#include "screens/shared/catalogue/picker_callbacks.h"
#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class FormPrimaryButton;
class FormTextActionButton;
class KitFieldError;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

enum class ProductFormMode { create, edit };

struct ProductFormInitialData {
    QString initialName;
    QString initialFullName;
    QString initialModel;
    QString initialArticle;
    QString initialDescription;
    std::optional<Org> initialManufacturer;
    std::optional<Unit> initialUnit;
};

// What the form collected: the five texts trimmed, the manufacturer and
// the unit set (id 0 for one made in the form).
struct ProductFormData {
    QString name;
    QString fullName;
    QString model;
    QString article;
    QString description;
    std::optional<Org> manufacturer;
    std::optional<Unit> unit;
};

// The create and edit form of a product: five texts, a manufacturer from
// the directory and a unit set. It stores nothing itself: Save hands the
// values to the caller's submit (true closes). In edit mode the
// manufacturer stays and the unit set only gains additional units, saved
// at once through the unit callbacks.
class ProductFormDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    struct Args {
        ManufacturerCallbacks manufacturerCallbacks;
        ProductFormMode mode = ProductFormMode::create;
        std::function<QCoro::Task<bool>(ProductFormData)> onSubmit;
        UnitCallbacks unitCallbacks;
        ProductFormInitialData initialData;
        std::function<void(ProductFormData)> onCopy; // edit mode only
    };

    ProductFormDialog(QWidget* context, Args args);

    ProductFormData collectData() const;
    QCoro::Task<void> doSubmit();
    void copy();
    bool saving() const { return _saving; }

    QLineEdit* nameEdit() const { return _name; }
    // Why the name was refused, under its field (hidden otherwise).
    KitFieldError* nameError() const { return _nameError; }
    QPlainTextEdit* fullNameEdit() const { return _fullName; }
    QLineEdit* modelEdit() const { return _model; }
    QLineEdit* articleEdit() const { return _article; }
    QPlainTextEdit* descriptionEdit() const { return _description; }
    FormPrimaryButton* saveButton() const { return _save; }
    FormTextActionButton* copyButton() const { return _copy; }
    const std::optional<Org>& manufacturer() const { return _manufacturer; }
    const std::optional<Unit>& unit() const { return _unit; }

    // The panel actions.
    void setManufacturer(std::optional<Org> org);
    void setUnit(std::optional<Unit> unit);
    QCoro::Task<void> pickManufacturer();
    // The manufacturer's card of the directory; a save replaces the shown
    // manufacturer by the edited one.
    QCoro::Task<void> editManufacturer();
    QCoro::Task<void> pickUnit();
    QCoro::Task<void> editUnit();

private:
    void rebuildPanels();
    void setSaving(bool saving);

    Args _args;
    QLineEdit* _name;
    KitFieldError* _nameError;
    QPlainTextEdit* _fullName;
    QLineEdit* _model;
    QLineEdit* _article;
    QPlainTextEdit* _description;
    QVBoxLayout* _manufacturerPanel;
    QVBoxLayout* _unitPanel;
    FormPrimaryButton* _save = nullptr;
    QWidget* _cancel = nullptr;
    FormTextActionButton* _copy = nullptr;
    std::optional<Org> _manufacturer;
    std::optional<Unit> _unit;
    bool _saving = false;
};

QCoro::Task<void> showProductFormDialog(QWidget* context, ProductFormDialog::Args args);

// Picks an organisation of the directory (or of the outside registry) by
// the search the callbacks supply, in the directory's search dialog; every
// found organisation can be picked.
QCoro::Task<std::optional<Org>> showManufacturerSearchDialog(QWidget* context, ManufacturerCallbacks callbacks);

// The directory's card of `org` over the callbacks: reading again, saving,
// and the phones, e-mails, branches and bank-accounts dialogs (a button is
// shown only when its callback is set). `onSaved` receives the saved
// organisation.
QCoro::Task<void> showManufacturerCardDialog(QWidget* context, ManufacturerCallbacks callbacks, Org org,
                                             std::function<void(Org)> onSaved);
