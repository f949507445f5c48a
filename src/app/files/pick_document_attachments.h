#pragma once

#include "app/files/picked_attachment.h"
#include "core/files/file_picker.h"
#include "core/files/platform_file_bytes.h"

#include <QList>

#include <QCoroTask>

#include <memory>

// Opens the open-file dialog for any number of files and reads each, one
// after the other, once the application is in the foreground again. Empty
// when nothing was picked. Every picked file is given back, in the dialog's
// order: one that cannot be read or reads as empty is marked so (with its
// name), and the others are read all the same, so the caller can add the
// readable ones and name those it could not.
QCoro::Task<QList<PickedAttachment>> pickDocumentAttachments(
    std::shared_ptr<FilePicker> picker, PlatformFileBytes::Pause pause = PlatformFileBytes::defaultPause());
