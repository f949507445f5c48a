#pragma once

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

// Offers the bytes under the proposed name (reduced to a plain file name);
// true when they were written.
bool saveBytes(QWidget* parent, const QByteArray& bytes, const QString& proposedName);

} // namespace CatalogueFiles
