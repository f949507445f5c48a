#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

// A file chosen in a file dialog (or dropped): its name, its address, and
// the routes by which its bytes can be read. A route that fails throws a
// FileReadFailure or another exception.
class PickedFile {
public:
    virtual ~PickedFile() = default;

    virtual QString name() const = 0;
    virtual QUrl uri() const = 0;
    // The picked file's own read of all its bytes.
    virtual QCoro::Task<QByteArray> readAllBytes() = 0;
    // The handle: its local path (may be empty), its bytes when already in
    // memory, and a read as a stream of chunks joined in order.
    virtual QString handlePath() const = 0;
    virtual std::optional<QByteArray> handleBytes() const { return std::nullopt; }
    virtual QCoro::Task<QByteArray> readStream() = 0;
};

// A failed read route; typeName names the kind of failure in messages
// ("FileSystemException", "FileTooLargeException").
class FileReadFailure : public std::runtime_error {
public:
    FileReadFailure(QString typeName, const QString &detail)
        : std::runtime_error(detail.toStdString()), typeName(std::move(typeName)) {}

    QString typeName;
};
