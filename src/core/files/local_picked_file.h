#pragma once

#include "core/files/picked_file.h"

// A picked file on the local disk. Reads run on a worker thread and stop at
// maxBytes (a larger file fails with "FileTooLargeException").
class LocalPickedFile : public PickedFile {
public:
    static constexpr qint64 defaultMaxBytes = qint64(512) << 20;

    explicit LocalPickedFile(QString path, qint64 maxBytes = defaultMaxBytes);

    QString name() const override;
    QUrl uri() const override;
    QCoro::Task<QByteArray> readAllBytes() override;
    QString handlePath() const override { return _path; }
    QCoro::Task<QByteArray> readStream() override;

    // Reads the whole file at path within maxBytes on the calling thread.
    // Throws FileReadFailure.
    static QByteArray readLocalFile(const QString &path, qint64 maxBytes);
    // The same on a worker thread, awaited; throws the same FileReadFailure.
    static QCoro::Task<QByteArray> readAsync(QString path, qint64 maxBytes);

private:
    QString _path;
    qint64 _maxBytes;
};
