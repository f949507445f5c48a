/*
 * Shows the session's avatar bytes as a round picture. The image is decoded in reload, at
 * construction and on each user info change, and paintEvent scales it while drawing, so setRadius
 * needs no new decode.
 */
#include "screens/profile/profile_avatar_view.h"

#include "app/session/auth_service.h"
#include "ui/frame/frame_icons.h"

#include <QPainter>
#include <QPainterPath>

ProfileAvatarView::ProfileAvatarView(int radius, QWidget* parent)
    : QWidget(parent)
    , _radius(radius)
{
    setFixedSize(2 * radius, 2 * radius);
    connect(&AuthService::instance(), &AuthService::userInfoVersionChanged, this, &ProfileAvatarView::reload);
    reload();
}

void ProfileAvatarView::setRadius(int radius)
{
    if (radius == _radius) {
        return;
    }
    _radius = radius;
    setFixedSize(2 * radius, 2 * radius);
    update();
}

void ProfileAvatarView::reload()
{
    // Cleared first so that missing or undecodable bytes leave a null image, which paintEvent
    // replaces with the icon.
    _image = QPixmap();
    if (const auto bytes = AuthService::instance().avatarBytes()) {
        _image.loadFromData(*bytes);
    }
    update();
}

void ProfileAvatarView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, 2 * _radius, 2 * _radius);
    QPainterPath circle;
    circle.addEllipse(box);
    if (!_image.isNull()) {
        p.setClipPath(circle);
        // Covers the circle and centres the overflow: at radius 20 a 200x100 image scales to 80x40
        // and is drawn from x = -20, the clip cutting both sides.
        const QSize scaled = _image.size().scaled(box.size().toSize(), Qt::KeepAspectRatioByExpanding);
        const QRectF target((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        p.drawPixmap(target, _image, QRectF(_image.rect()));
        return;
    }
    p.fillPath(circle, QColor::fromRgba(0xFFE3F2FD));
    // Radius 40 gives a 31 pixel icon, the fraction being dropped.
    const int icon = int(0.78 * _radius);
    FrameIcons::paint(p, box, 0xE19F, icon, QColor::fromRgba(0xFF1E88E5)); // user
}

#include "moc_profile_avatar_view.cpp"
