#include "screens/auth/auth_picture.h"

#include "core/config/app_assets.h"

#include <QFuture>
#include <QImageReader>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcAuthPicture, "morlan.auth.picture")

namespace {

QImage decode(const QString &path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcAuthPicture).noquote() << "background picture not read:" << path << reader.errorString();
        return {};
    }
    // The format the screen draws without converting.
    return image.convertToFormat(QImage::Format_RGB32);
}

QFuture<QImage> &decoding()
{
    static QFuture<QImage> future;
    return future;
}

} // namespace

void AuthPicture::preload()
{
    if (decoding().isValid())
        return;
    decoding() = QtConcurrent::run(decode, AppAssets::absolutePath(QStringLiteral("assets/images/dummy/auth.jpg")));
}

QImage AuthPicture::image()
{
    preload();
    return decoding().result();
}
