/*
 * Holds a decoded copy of the session's avatar bytes and paints it clipped to a circle. The
 * constructor subscribes reload() to the session's notifier, if there is one, and then calls it
 * directly, so the picture is there before any signal arrives. paintEvent() works only from the
 * stored pixmap.
 */
#include "ui/frame/avatar_circle.h"

#include "ui/frame/shell_session.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/frame_icons.h"

#include <QPainter>
#include <QPainterPath>

AvatarCircle::AvatarCircle(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(28, 28);
    setObjectName(QStringLiteral("AvatarCircle"));
    if (QObject* notifier = ShellSession::userInfoNotifier()) {
        connect(notifier, ShellSession::userInfoSignal(), this, SLOT(reload()));
    }
    reload();
}

void AvatarCircle::reload()
{
    // Cleared first: empty or undecodable bytes then leave a null pixmap, which is what makes
    // paintEvent() draw the icon.
    _image = QPixmap();
    const QByteArray bytes = ShellSession::avatarBytes();
    if (!bytes.isEmpty()) {
        QPixmap pm;
        if (pm.loadFromData(bytes)) {
            _image = pm;
        }
    }
    update();
}

void AvatarCircle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    p.setClipPath(circle);
    if (!_image.isNull()) {
        // Cover: scale to fill and crop the centre.
        const QPixmap scaled = _image.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                                             Qt::SmoothTransformation);
        // Half the overflow, in logical pixels. A picture scaled to 56 by 28 at ratio 1 gives x =
        // (56 - 28) / 2 = 14, so it is drawn from -14.
        const QPointF offset((scaled.width() / devicePixelRatioF() - width()) / 2.0,
                             (scaled.height() / devicePixelRatioF() - height()) / 2.0);
        QPixmap pm = scaled;
        pm.setDevicePixelRatio(devicePixelRatioF());
        p.drawPixmap(QPointF(-offset.x(), -offset.y()), pm);
        return;
    }
    QColor bg = FrameColors::primary();
    bg.setAlpha(40);
    p.fillPath(circle, bg);
    FrameIcons::paint(p, QRectF(rect()), 0xE19F, 16, FrameColors::topBarForeground());
}

#include "moc_avatar_circle.cpp"
