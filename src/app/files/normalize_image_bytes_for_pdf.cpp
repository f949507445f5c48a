/*
 * Decodes a picture, shrinks it if asked, flattens it onto white and encodes it as JPEG. The first
 * function does this on the calling thread; the coroutine runs it on a pool thread, brings back
 * either the bytes or an error message in a variant, and throws the message again on the awaiting
 * side.
 */
#include "app/files/normalize_image_bytes_for_pdf.h"

#include "app/files/image_normalization_exception.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <variant>

QByteArray normalizeImageBytesForPdfNow(const QByteArray &bytes, std::optional<int> maxSide, int quality) {
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    // Applies the orientation stored in the picture, so the width and height compared below are
    // those of the upright image.
    reader.setAutoTransform(true);
    // The reader keeps its allocation limit, so a picture that claims a
    // huge size fails instead of taking the memory.
    QImage image = reader.read();
    if (image.isNull())
        throw ImageNormalizationException(reader.errorString());
    // Sets the longer side to the limit and never enlarges: 4000 x 3000 with a limit of 1000
    // becomes 1000 x 750. No limit, zero or a negative one keeps the size.
    if (maxSide && *maxSide > 0 && (image.width() > *maxSide || image.height() > *maxSide)) {
        image = image.width() >= image.height()
                    ? image.scaledToWidth(*maxSide, Qt::SmoothTransformation)
                    : image.scaledToHeight(*maxSide, Qt::SmoothTransformation);
    }
    // Checked again because scaling can return a null image, for instance when memory runs out.
    if (image.isNull() || image.sizeInBytes() == 0)
        throw ImageNormalizationException(QStringLiteral("Failed to decode image for PDF"));
    // JPEG has no alpha: lay the picture on white instead of letting the
    // transparent parts turn black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The block ends the painter before the image is encoded.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer output(&out);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(flat))
        throw ImageNormalizationException(writer.errorString());
    return out;
}

QCoro::Task<QByteArray> normalizeImageBytesForPdf(QByteArray bytes, std::optional<int> maxSide, int quality) {
    using Outcome = std::variant<QByteArray, QString>;
    // Captured by value, so the worker does not depend on the coroutine's frame.
    auto future = QtConcurrent::run([bytes, maxSide, quality]() -> Outcome {
        try {
            return normalizeImageBytesForPdfNow(bytes, maxSide, quality);
        } catch (const ImageNormalizationException &e) {
            return e.message;
        } catch (const std::bad_alloc &) {
            // Running out of memory becomes an ordinary failed picture for the caller.
            return QStringLiteral("Failed to decode image for PDF");
        }
    });
    Outcome outcome = co_await future;
    if (const auto *message = std::get_if<QString>(&outcome))
        throw ImageNormalizationException(*message);
    QByteArray jpeg = std::get<QByteArray>(std::move(outcome));
    co_return jpeg;
}
