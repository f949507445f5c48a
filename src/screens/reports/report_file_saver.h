#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The save dialog of report files: asks where to save (KitFileDialog: no
// nested event loop, and `parent` may be gone when it returns), then writes
// the bytes there through QSaveFile, so a failed write leaves no half file.
// Gives the chosen path, none when the user cancelled or the dialog was
// closed with its parent or the session; throws std::runtime_error when the
// file cannot be written.
class ReportFileSaver
{
public:
    static QCoro::Task<std::optional<QString>> save(QWidget* parent, QByteArray bytes, QString proposedName,
                                                    QString title);
    // Tests answer the dialog with a path (empty: cancelled).
    static std::function<QString(const QString& proposedName)>& choosePathForTests();
};
