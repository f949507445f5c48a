#include "screens/auth/auth_picture.h"

#include "core/config/app_assets.h"
#include "screens/auth/huge_page_image.h"

#include <QFuture>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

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
    // Decoded straight into memory that fills with few page faults (the
    // reader keeps an image of the size and format it decodes to).
    QImage image = hugePageImage(reader.size(), QImage::Format_RGB32);
    if (!reader.read(&image) || image.isNull()) {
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
    s.decoding = QtConcurrent::run(decode, AppAssets::absolutePath(QStringLiteral("assets/images/dummy/auth.jpg")),
                                   fitInto);
}

QImage AuthPicture::image()
{
    return decoded().image;
}

QPixmap AuthPicture::fitted(QSize pixels, qreal ratio, const QColor &overlay)
{
    State &s = state();
    if (!s.last.isNull() && s.last.size() == pixels && s.last.devicePixelRatio() == ratio && s.lastOverlay == overlay)
        return s.last;
    Decoded &d = decoded();
    if (d.image.isNull())
        return {};
    // The picture fitted ahead is taken, not shared, so it is shaded in
    // place rather than copied first.
    QImage image = d.fitted.size() == pixels ? std::exchange(d.fitted, QImage()) : scaledSmooth(d.image, pixels);
    QPainter shade(&image);
    shade.fillRect(image.rect(), overlay);
    shade.end();
    s.last = QPixmap::fromImage(std::move(image));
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
