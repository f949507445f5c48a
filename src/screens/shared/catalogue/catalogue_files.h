#pragma once

#include "core/csv/csv_import_result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Picking a file to import and saving an export, with hooks for tests.
namespace CatalogueFiles {

// The bytes of a file the user picks with the given extension ("json",
// "csv"); none when nothing was picked or the file cannot be read.
QCoro::Task<std::optional<QByteArray>> pickFileBytes(QWidget* parent, QString extension);
// Tests answer the open dialog with a path (empty: cancelled).
std::function<QString(const QString& extension)>& choosePathForTests();

// The picked bytes of a CSV import normalised for the upload, or none when
// there is nothing to send; each refusal is shown through the notifier: an
// empty file (or one of blank lines only), a header that does not match
// (what `badHeaderText` makes, made again after a change of language), a
// file of only its header, or the normalisation's own failure.
std::optional<CsvImportResult> normaliseCsvImport(const QByteArray& bytes,
                                                  const std::function<CsvImportResult(const QByteArray&)>& normalise,
                                                  const std::function<QString()>& badHeaderText);

// Offers the bytes under the proposed name (reduced to a plain file name)
// in a save dialog with the text of `titleKey` as its title; true when they
// were written, false when cancelled (or the dialog was closed with its
// parent or the session). Throws std::runtime_error when the file cannot be
// written. The dialog is awaited: `parent` may be gone when it returns.
QCoro::Task<bool> saveBytes(QWidget* parent, QByteArray bytes, QString proposedName, QString titleKey);
// The same for a save that reports no failure of its own: a file that
// cannot be written is noted in the support log only, and gives false.
QCoro::Task<bool> saveBytesQuietly(QWidget* parent, QByteArray bytes, QString proposedName, QString titleKey);

} // namespace CatalogueFiles
