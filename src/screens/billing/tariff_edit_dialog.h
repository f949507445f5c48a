#pragma once

#include "domain/billing/billing_plan.h"
#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormSubmitScope;
class KitFieldError;
class QLineEdit;
class QPlainTextEdit;

// The values the plan dialog hands to its save callback.
struct TariffFormValues {
    QString name;
    QString description;
    QString price;
    std::optional<int> periodDays;
    std::optional<int> maxMembers;

    bool operator==(const TariffFormValues&) const = default;
};

// Saves the values; true when the plan was saved (the dialog then closes).
using TariffSaveCallback = std::function<QCoro::Task<bool>(TariffFormValues)>;

// Creates a new tariff plan (no plan given) or edits one: name, description,
// price, period in days and member limit. The period and the member limit
// are whole numbers from 0, the price a number from 0 with one decimal
// point; a field that holds anything else is refused beneath it with the
// reason and nothing is sent. A save that the callback refuses leaves the
// dialog open with its values.
class TariffEditDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    TariffEditDialog(QWidget* context, TariffSaveCallback onSave, std::optional<BillingPlan> plan);

    // Checks the fields and, when they pass, awaits the callback.
    QCoro::Task<void> _doSave();
    bool isSaving() const { return _isSaving; }

    QLineEdit* nameField() const { return _nameCtrl; }
    QPlainTextEdit* descriptionField() const { return _descCtrl; }
    QLineEdit* priceField() const { return _priceCtrl; }
    QLineEdit* periodField() const { return _periodCtrl; }
    QLineEdit* maxMembersField() const { return _maxMembersCtrl; }
    FormPrimaryButton* saveButton() const { return _save; }
    FormOutlinedButton* cancelButton() const { return _cancel; }

    // The fields a reading can refuse.
    enum class Field { none, name, price, period, maxMembers };
    // The values of the five texts, or the error to show (in the interface
    // language) and the field it is shown under (every refusal names one).
    struct Reading {
        std::optional<TariffFormValues> values;
        QString error;
        Field field = Field::none;
    };
    static Reading readForm(const QString& name, const QString& description, const QString& price,
                            const QString& period, const QString& maxMembers);
    // Why `field` was refused, under it (hidden otherwise).
    KitFieldError* fieldError(Field field) const;

private:
    void setSaving(bool saving);

    TariffSaveCallback _onSave;
    FormSubmitScope* _scope;
    QLineEdit* _nameCtrl;
    QPlainTextEdit* _descCtrl;
    QLineEdit* _priceCtrl;
    QLineEdit* _periodCtrl;
    QLineEdit* _maxMembersCtrl;
    KitFieldError* _nameError;
    KitFieldError* _priceError;
    KitFieldError* _periodError;
    KitFieldError* _maxMembersError;
    FormPrimaryButton* _save = nullptr;
    FormOutlinedButton* _cancel = nullptr;
    bool _isSaving = false;
};

// Opens the plan dialog; completes when it closes.
QCoro::Task<void> showTariffEditDialog(QWidget* context, TariffSaveCallback onSave,
                                       std::optional<BillingPlan> plan = std::nullopt);
