#include "ui/files/widgets_file_picker.h"

#include "core/files/local_picked_file.h"

#include <QFileDialog>

#include <QCoroSignal>

QCoro::Task<QList<std::shared_ptr<PickedFile>>> WidgetsFilePicker::pickFiles(bool multiple) {
    QPointer<QFileDialog> dialog = new QFileDialog(_parent.data());
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!_nameFilter.isEmpty())
        dialog->setNameFilter(_nameFilter);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    const auto finished = qCoro(dialog.data(), &QFileDialog::finished);
    const int result = co_await finished;
    QList<std::shared_ptr<PickedFile>> files;
    if (!dialog)
        co_return files;
    if (result == QDialog::Accepted) {
        for (const QString &path : dialog->selectedFiles())
            files.append(std::make_shared<LocalPickedFile>(path));
    }
    dialog->deleteLater();
    co_return files;
}

QCoro::Task<std::shared_ptr<PickedFile>> WidgetsFilePicker::pickGalleryImage() {
    throw GalleryPickerUnavailable();
    co_return std::shared_ptr<PickedFile>();
}
