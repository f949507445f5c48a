#pragma once

#include <QString>

#include <functional>

class FormOutlinedButton;
class FormPrimaryButton;
class FormTextActionButton;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

// The form pieces of the catalogue dialogs: a filled input with its label
// above (the same text as label and hint), a section header, and the
// save and cancel buttons.
namespace CatalogueFields {

QLineEdit* lineField(QVBoxLayout* column, const QString& key, bool showLabel = true);
QPlainTextEdit* multiLineField(QVBoxLayout* column, const QString& key, int minLines, int maxLines);
void sectionHeader(QVBoxLayout* column, const QString& key);
// A thin rule across the column.
void rule(QVBoxLayout* column);
// Applies the filled look; read-only inputs are disabled and lighter.
void styleInput(QWidget* input);
void setReadOnly(QLineEdit* edit, bool readOnly);

// The foot of a form: the copy action on the right (`copyKey`; only when
// `onCopy` is set), then the save and the cancel button, centred.
struct FormFoot
{
    FormTextActionButton* copy = nullptr;
    FormPrimaryButton* save = nullptr;
    FormOutlinedButton* cancel = nullptr;
};
FormFoot formFoot(QVBoxLayout* column, const QString& copyKey, std::function<void()> onCopy,
                  std::function<void()> onSave, std::function<void()> onCancel);

} // namespace CatalogueFields
