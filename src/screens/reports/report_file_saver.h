#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The save dialog of report files: asks where to save, then writes the
// bytes there through QSaveFile, so a failed write leaves no half file.
// Returns the chosen path, none when the user cancelled; throws
// std::runtime_error when the file cannot be written.
class ReportFileSaver
{
public:
    static std::optional<QString> save(QWidget* parent, const QByteArray& bytes, const QString& proposedName,
                                       const QString& title);
    // Tests answer the dialog with a path (empty: cancelled).
    static std::function<QString(const QString& proposedName)>& choosePathForTests();
};
