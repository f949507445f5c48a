#pragma once

#include <QString>

#include <functional>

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
// Applies the filled look; read-only inputs are disabled and lighter.
void styleInput(QWidget* input);
void setReadOnly(QLineEdit* edit, bool readOnly);

} // namespace CatalogueFields
