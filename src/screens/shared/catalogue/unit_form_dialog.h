#pragma once

#include "domain/units/unit.h"
#include "screens/shared/catalogue/additional_unit_entry.h"
#include "ui/kit/form_modal_template.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class FormPrimaryButton;
class FormTextActionButton;
class KitFieldError;
class QLineEdit;
class QVBoxLayout;

// The values a unit set's copy starts from: the fields as the edit dialog
// holds them (trimmed) and fresh editable rows.
struct UnitCopyValues {
    QString name;
    QString baseName;
    QString baseFullName;
    QString precision;
    QList<AdditionalUnitEntry> additional;
};

// Stores the entered unit set; true closes the dialog. It shows its own
// failures.
using UnitSaveCallback = std::function<QCoro::Task<bool>(QWidget* context, QString name, UnitData data)>;

struct UnitCreateDialogOptions {
    QString initialName;
    QString initialBaseName;
    QString initialBaseFullName;
    QString initialPrecision = QStringLiteral("3");
    QList<AdditionalUnitEntry> initialAdditional;
    bool nameReadOnly = false;
};

struct UnitEditDialogOptions {
    bool nameReadOnly = false;
    bool baseReadOnly = false;
    bool additionalReadOnly = false;
    std::function<void(UnitCopyValues)> onCopy; // shows the copy button when set
};

// The create and edit form of a unit set: name, base unit, precision and
// any number of additional units with their factor to base. It checks the
// name, the base name and the factors (each refused one says why beneath
// it), then hands the set to its callback.
class UnitFormDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    UnitFormDialog(QWidget* context, UnitCreateDialogOptions options, UnitSaveCallback onSave);
    UnitFormDialog(QWidget* context, const Unit& unit, UnitEditDialogOptions options, UnitSaveCallback onSave);

    QLineEdit* nameEdit() const { return _name; }
    QLineEdit* baseNameEdit() const { return _baseName; }
    QLineEdit* baseFullNameEdit() const { return _baseFullName; }
    QLineEdit* precisionEdit() const { return _precision; }
    FormPrimaryButton* saveButton() const { return _save; }
    FormTextActionButton* copyButton() const { return _copy; }
    bool saving() const { return _saving; }

    // The rows as the dialog holds them now.
    QList<AdditionalUnitEntry> rows() const;
    int rowCount() const { return _rows.size(); }
    // Appends an empty editable row; removes the row at `index` unless it is read-only.
    void addRow(const AdditionalUnitEntry& entry = {});
    bool removeRow(int index);
    QLineEdit* rowEdit(int row, int column) const;
    // Why a field was refused, under it (hidden otherwise).
    KitFieldError* nameError() const { return _nameError; }
    KitFieldError* baseNameError() const { return _baseNameError; }
    KitFieldError* precisionError() const { return _precisionError; }
    KitFieldError* factorError(int row) const { return _rows.at(row).factorError; }

    QCoro::Task<void> save();
    void copy();

private:
    struct Row {
        QWidget* box = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* fullName = nullptr;
        QLineEdit* toBase = nullptr;
        KitFieldError* factorError = nullptr;
        bool readOnly = false;
    };

    void build(const QString& name, const QString& baseName, const QString& baseFullName,
               const QString& precision, const QList<AdditionalUnitEntry>& rows, bool copyButton);
    void setSaving(bool saving);

    bool _edit = false;
    bool _nameReadOnly = false;
    bool _baseReadOnly = false;
    UnitSaveCallback _onSave;
    std::function<void(UnitCopyValues)> _onCopy;
    QLineEdit* _name = nullptr;
    KitFieldError* _nameError = nullptr;
    QLineEdit* _baseName = nullptr;
    KitFieldError* _baseNameError = nullptr;
    QLineEdit* _baseFullName = nullptr;
    QLineEdit* _precision = nullptr;
    KitFieldError* _precisionError = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    QList<Row> _rows;
    FormPrimaryButton* _save = nullptr;
    QWidget* _cancel = nullptr;
    FormTextActionButton* _copy = nullptr;
    bool _saving = false;
};

// Open the dialogs and complete when they have closed.
QCoro::Task<void> showUnitCreateDialog(QWidget* context, UnitCreateDialogOptions options, UnitSaveCallback onCreate);
QCoro::Task<void> showUnitEditDialog(QWidget* context, Unit unit, UnitEditDialogOptions options,
                                     UnitSaveCallback onSave);
