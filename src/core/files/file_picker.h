#pragma once

#include "core/files/picked_file.h"

#include <QList>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

// The platform's pickers, behind an interface so that code without widgets
// can ask for files and tests can answer. The Widgets implementation opens
// the file dialog.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // Files chosen in the open-file dialog (any type); empty when cancelled.
    virtual QCoro::Task<QList<std::shared_ptr<PickedFile>>> pickFiles(bool multiple) = 0;
    // One image from the platform's image picker; null when cancelled.
    // Throws GalleryPickerUnavailable where the platform has none.
    virtual QCoro::Task<std::shared_ptr<PickedFile>> pickGalleryImage() = 0;
};

class GalleryPickerUnavailable : public std::runtime_error {
public:
    GalleryPickerUnavailable() : std::runtime_error("no image picker on this platform") {}
};
