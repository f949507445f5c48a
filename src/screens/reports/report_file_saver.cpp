#include "screens/reports/report_file_saver.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

std::function<QString(const QString&)>& ReportFileSaver::choosePathForTests()
{
    static std::function<QString(const QString&)> hook;
    return hook;
}

std::optional<QString> ReportFileSaver::save(QWidget* parent, const QByteArray& bytes, const QString& proposedName,
                                             const QString& title)
{
    QString path;
    if (const auto& hook = choosePathForTests()) {
        path = hook(proposedName);
    } else {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        path = QFileDialog::getSaveFileName(parent, title, QDir(dir).filePath(proposedName),
                                            QStringLiteral("Excel (*.xlsx)"));
    }
    if (path.isEmpty())
        return std::nullopt;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    return path;
}
