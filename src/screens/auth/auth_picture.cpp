#include "screens/auth/auth_picture.h"

#include "core/config/app_assets.h"

#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcAuthPicture, "morlan.auth.picture")

namespace {

QString picturePath()
{
    return AppAssets::absolutePath(QStringLiteral("assets/images/dummy/auth.jpg"));
}

// The picture read at `pixels`: the decoder scales on the way (a JPEG
// partly in its own transform), so no full-size copy is made.
QImage readAt(const QString &path, QSize pixels)
{
    QImageReader reader(path);
    if (reader.size() != pixels)
        reader.setScaledSize(pixels);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        qCWarning(lcAuthPicture).noquote() << "background picture not read:" << path << reader.errorString();
        return {};
    }
    // Three bytes a pixel: the picture is opaque, and the window-sized copy
    // held while a sign-in page shows is a quarter smaller than in the
    // screen's own four-byte format (drawn converting on the way).
    return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

struct Decoded {
    QSize size;   // the picture's own; empty when the file cannot be read
    QImage fitted; // read ahead into the size asked for, if any
};

Decoded decode(const QString &path, QSize fitInto)
{
    Decoded d;
    d.size = QImageReader(path).size();
    if (d.size.isEmpty()) {
        qCWarning(lcAuthPicture).noquote() << "background picture not read:" << path;
        return {};
    }
    if (fitInto.isValid())
        d.fitted = readAt(path, AuthPicture::fittedSize(d.size, fitInto));
    return d;
}

struct State {
    QFuture<Decoded> decoding;
    std::optional<Decoded> decoded; // taken over from the worker on first use
    QPixmap last;                   // the last picture made ready to draw
    QColor lastOverlay;
};

State &state()
{
    static State s;
    return s;
}

Decoded &decoded()
{
    State &s = state();
    if (!s.decoded) {
        AuthPicture::preload();
        s.decoded = s.decoding.takeResult();
    }
    return *s.decoded;
}

} // namespace

void AuthPicture::preload(QSize fitInto)
{
    State &s = state();
    if (s.decoding.isValid() || s.decoded)
        return;
    s.decoding = QtConcurrent::run(decode, picturePath(), fitInto);
}

QSize AuthPicture::size()
{
    return decoded().size;
}

QPixmap AuthPicture::fitted(QSize pixels, qreal ratio, const QColor &overlay)
{
    State &s = state();
    if (!s.last.isNull() && s.last.size() == pixels && s.last.devicePixelRatio() == ratio && s.lastOverlay == overlay)
        return s.last;
    Decoded &d = decoded();
    if (d.size.isEmpty() || pixels.isEmpty())
        return {};
    // The picture read ahead is taken, not shared, so it is shaded in place
    // and then held only as the pixmap; one of another size is let go.
    QImage ahead = std::exchange(d.fitted, QImage());
    QImage image = ahead.size() == pixels ? std::move(ahead) : readAt(picturePath(), pixels);
    if (image.isNull())
        return {};
    QPainter shade(&image);
    shade.fillRect(image.rect(), overlay);
    shade.end();
    s.last = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    s.last.setDevicePixelRatio(ratio);
    s.lastOverlay = overlay;
    return s.last;
}

QSize AuthPicture::fittedSize(QSize picture, QSize area)
{
    if (picture.width() > area.width() || picture.height() > area.height())
        picture.scale(area, Qt::KeepAspectRatio);
    return picture;
}
