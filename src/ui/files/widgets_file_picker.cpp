/*
 * Wraps each path chosen in the file dialog in a shared LocalPickedFile, keeping the dialog's
 * order; no paths give an empty list.
 */
#include "ui/files/widgets_file_picker.h"

#include "core/files/local_picked_file.h"
#include "ui/kit/kit_file_dialog.h"

QCoro::Task<QList<std::shared_ptr<PickedFile>>> WidgetsFilePicker::pickFiles(bool multiple) {
    KitFileDialog::Options options;
    options.nameFilter = _nameFilter;
    const QStringList paths = co_await KitFileDialog::chooseToOpen(_parent.data(), multiple, options);
    QList<std::shared_ptr<PickedFile>> files;
    for (const QString &path : paths)
        files.append(std::make_shared<LocalPickedFile>(path));
    co_return files;
}

QCoro::Task<std::shared_ptr<PickedFile>> WidgetsFilePicker::pickGalleryImage() {
    throw GalleryPickerUnavailable();
    // Never reached, but it makes this a coroutine, so the exception surfaces at co_await.
    co_return std::shared_ptr<PickedFile>();
}
