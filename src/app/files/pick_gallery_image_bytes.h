#pragma once

#include "app/files/picked_file_bytes.h"
#include "core/files/file_picker.h"
#include "core/files/platform_file_bytes.h"

#include <QCoroTask>

#include <memory>
#include <optional>

// One image for an avatar: from the platform's image picker, or from the
// open-file dialog where there is none, as a JPEG of at most 1024 pixels on
// its longer side named "<stem>.jpg". None when cancelled. Throws
// PlatformFileReadException or ImageNormalizationException.
QCoro::Task<std::optional<PickedFileBytes>> pickGalleryImageBytes(
    std::shared_ptr<FilePicker> picker, PlatformFileBytes::Pause pause = PlatformFileBytes::defaultPause());

// The name cut at its last "." (unless that is its first character), then ".jpg".
QString withJpgExtension(const QString &name);
