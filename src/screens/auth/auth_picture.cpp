#include "screens/auth/auth_picture.h"

#include "core/config/app_assets.h"

#include <QFuture>
#include <QImageReader>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcAuthPicture, "morlan.auth.picture")

namespace {

struct Decoded {
    QImage image;
    QImage fitted; // scaled ahead into the size asked for, if any
};

QImage scaledSmooth(const QImage &image, QSize pixels)
{
    return pixels == image.size() ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Decoded decode(const QString &path, QSize fitInto)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcAuthPicture).noquote() << "background picture not read:" << path << reader.errorString();
        return {};
    }
    Decoded d;
    // The format the screen draws without converting.
    d.image = image.convertToFormat(QImage::Format_RGB32);
    if (fitInto.isValid())
        d.fitted = scaledSmooth(d.image, AuthPicture::fittedSize(d.image.size(), fitInto));
    return d;
}

QFuture<Decoded> &decoding()
{
    static QFuture<Decoded> future;
    return future;
}

} // namespace

void AuthPicture::preload(QSize fitInto)
{
    if (decoding().isValid())
        return;
    decoding() = QtConcurrent::run(decode, AppAssets::absolutePath(QStringLiteral("assets/images/dummy/auth.jpg")),
                                   fitInto);
}

QImage AuthPicture::image()
{
    preload();
    return decoding().result().image;
}

QImage AuthPicture::scaled(QSize pixels)
{
    preload();
    const Decoded &d = decoding().result();
    if (!d.fitted.isNull() && d.fitted.size() == pixels)
        return d.fitted;
    return d.image.isNull() ? QImage() : scaledSmooth(d.image, pixels);
}

QSize AuthPicture::fittedSize(QSize picture, QSize area)
{
    if (picture.width() > area.width() || picture.height() > area.height())
        picture.scale(area, Qt::KeepAspectRatio);
    return picture;
}
