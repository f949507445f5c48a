#include "screens/auth/auth_picture.h"

#include "core/config/app_assets.h"

#include <QCoreApplication>
#include <QFuture>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QWidget>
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
    bool reading = false;           // a fit of another size is being read
    QSize wanted;                   // the size the pages asked for last
    QPixmap last;                   // the last picture made ready to draw
    QColor lastOverlay;
    QList<QPointer<QWidget>> waiting; // the pages to repaint once a read is done
};

State &state()
{
    static State s;
    return s;
}

void waitFor(QWidget *page)
{
    State &s = state();
    if (page && !s.waiting.contains(page))
        s.waiting.append(page);
}

void repaintWaiting()
{
    for (const QPointer<QWidget> &page : std::exchange(state().waiting, {})) {
        if (page)
            page->update();
    }
}

bool isLast(QSize pixels, qreal ratio, const QColor &overlay)
{
    const State &s = state();
    return !s.last.isNull() && s.last.size() == pixels && s.last.devicePixelRatio() == ratio && s.lastOverlay == overlay;
}

// The fit shaded in place and then held only as the pixmap to draw.
void makeLast(QImage image, qreal ratio, const QColor &overlay)
{
    State &s = state();
    QPainter shade(&image);
    shade.fillRect(image.rect(), overlay);
    shade.end();
    s.last = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    s.last.setDevicePixelRatio(ratio);
    s.lastOverlay = overlay;
}

// Reads the fit of `pixels` on a worker, one read at a time: a size asked
// for while another is read is read once the pages repaint after it.
void readFit(QSize pixels)
{
    State &s = state();
    s.wanted = pixels;
    if (s.reading)
        return;
    s.reading = true;
    QtConcurrent::run(readAt, picturePath(), pixels).then(qApp, [pixels](QImage image) {
        State &s = state();
        s.reading = false;
        if (s.decoded) {
            if (image.isNull())
                s.decoded->size = {}; // unreadable after all: no picture from now on
            else if (pixels == s.wanted)
                s.decoded->fitted = std::move(image);
        }
        repaintWaiting();
    });
}

} // namespace

void AuthPicture::preload(QSize fitInto)
{
    State &s = state();
    if (s.decoding.isValid() || s.decoded)
        return;
    s.decoding = QtConcurrent::run(decode, picturePath(), fitInto);
    s.decoding.then(qApp, [](const QFuture<Decoded> &) { repaintWaiting(); });
}

AuthPicture::Drawn AuthPicture::drawnInto(QSize area, qreal ratio, const QColor &overlay, QWidget *page)
{
    preload();
    State &s = state();
    if (!s.decoded) {
        if (!s.decoding.isFinished()) {
            waitFor(page);
            return {};
        }
        s.decoded = s.decoding.takeResult();
    }
    Decoded &d = *s.decoded;
    if (d.size.isEmpty() || area.isEmpty())
        return {};
    const QSize logical = fittedSize(d.size, area);
    const QSize pixels = (QSizeF(logical) * ratio).toSize();
    if (!isLast(pixels, ratio, overlay)) {
        if (d.fitted.size() == pixels) {
            makeLast(std::exchange(d.fitted, QImage()), ratio, overlay);
        } else {
            // Waiting first: a read done before its continuation is
            // attached repaints at once.
            waitFor(page);
            readFit(pixels);
            if (s.last.isNull())
                return {};
        }
    }
    return {s.last, QRect(QPoint((area.width() - logical.width()) / 2, (area.height() - logical.height()) / 2), logical)};
}

QSize AuthPicture::fittedSize(QSize picture, QSize area)
{
    if (picture.width() > area.width() || picture.height() > area.height())
        picture.scale(area, Qt::KeepAspectRatio);
    return picture;
}
