#pragma once

#include "core/files/picked_file.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Reading the bytes of a picked file: several routes, several attempts with
// growing pauses, and a failure that names its cause.
namespace PlatformFileBytes {

// How the attempts wait (a timer on the calling thread by default).
using Pause = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;
Pause defaultPause();

} // namespace PlatformFileBytes

// The bytes, or none when every route of five attempts gave empty bytes
// without a failure. Throws PlatformFileReadException "Failed to read the
// selected file (<kind of the last failure>)".
QCoro::Task<std::optional<QByteArray>> readPlatformFileBytes(
    std::shared_ptr<PickedFile> file, PlatformFileBytes::Pause pause = PlatformFileBytes::defaultPause());

// Non-empty bytes, or PlatformFileReadException "Failed to read the selected file".
QCoro::Task<QByteArray> requirePlatformFileBytes(
    std::shared_ptr<PickedFile> file, PlatformFileBytes::Pause pause = PlatformFileBytes::defaultPause());

// The bytes of the local file at path; none when the path is empty or the
// file cannot be read (or is larger than maxBytes). Never throws.
QCoro::Task<std::optional<QByteArray>> readFilePathBytes(QString path,
                                                         qint64 maxBytes = qint64(512) << 20);
