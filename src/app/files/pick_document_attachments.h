#pragma once

#include "app/files/picked_file_bytes.h"
#include "core/files/file_picker.h"
#include "core/files/platform_file_bytes.h"

#include <QList>

#include <QCoroTask>

#include <memory>

// Opens the open-file dialog for any number of files and reads each, one
// after the other, once the application is in the foreground again. Empty
// when nothing was picked. The first file that cannot be read or reads as
// empty ends the whole pick with PlatformFileReadException.
QCoro::Task<QList<PickedFileBytes>> pickDocumentAttachments(
    std::shared_ptr<FilePicker> picker, PlatformFileBytes::Pause pause = PlatformFileBytes::defaultPause());
