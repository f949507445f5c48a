/*
 * Takes the target path from the test hook if one is set, otherwise from the save dialog, and
 * writes the bytes there.
 */
#include "screens/reports/report_file_saver.h"

#include "ui/kit/kit_file_dialog.h"

#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

// Returned by reference, so assigning to the result installs the hook for later saves, and
// assigning an empty function brings the dialog back.
std::function<QString(const QString&)>& ReportFileSaver::choosePathForTests()
{
    static std::function<QString(const QString&)> hook;
    return hook;
}

QCoro::Task<std::optional<QString>> ReportFileSaver::save(QWidget* parent, QByteArray bytes, QString proposedName,
                                                          QString title)
{
    QString path;
    if (const auto& hook = choosePathForTests()) {
        path = hook(proposedName);
    } else {
        KitFileDialog::Options options;
        options.title = title;
        options.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        options.proposedName = proposedName;
        options.nameFilter = QStringLiteral("Excel (*.xlsx)");
        path = co_await KitFileDialog::chooseToSave(parent, options);
    }
    if (path.isEmpty())
        co_return std::nullopt;
    // Data goes to a temporary file until commit() renames it; if a step fails, the destructor
    // discards it and an existing file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    co_return path;
}
