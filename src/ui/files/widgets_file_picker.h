#pragma once

#include "core/files/file_picker.h"

#include <QPointer>
#include <QWidget>

// The pickers of a desktop: the file dialog over `parent`, run as the
// session's other dialogs are (KitFileDialog).
// There is no separate image picker here, so pickGalleryImage says so and
// the callers fall back to the file dialog.
class WidgetsFilePicker : public FilePicker {
public:
    // `nameFilter`: the file dialog's filter ("JSON (*.json)"); any file when
    // empty.
    explicit WidgetsFilePicker(QWidget *parent = nullptr, QString nameFilter = {})
        : _parent(parent), _nameFilter(std::move(nameFilter)) {}

    QCoro::Task<QList<std::shared_ptr<PickedFile>>> pickFiles(bool multiple) override;
    QCoro::Task<std::shared_ptr<PickedFile>> pickGalleryImage() override;

private:
    QPointer<QWidget> _parent;
    QString _nameFilter;
};
