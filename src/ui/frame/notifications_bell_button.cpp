#include "ui/frame/notifications_bell_button.h"

#include "app/notifications_inbox_service.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/glyph_button.h"
#include "ui/frame/navigation_item.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kPad = 4;   // around the icon
constexpr int kRoom = 14; // to the right of the icon, for a wide badge
constexpr int kBellBadge = 14;

} // namespace

NotificationsBellButton::NotificationsBellButton(int iconSize, QWidget* parent)
    : QWidget(parent)
    , _px(iconSize)
{
    setObjectName(QStringLiteral("NotificationsBell"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    auto& unread = NotificationsInboxService::instance().unreadCount;
    setCount(unread.value());
    unread.watch(this, [this](int n) { setCount(n); });
}

QSize NotificationsBellButton::sizeHint() const
{
    return {_px + 2 * kPad + kRoom, _px + 2 * kPad};
}

void NotificationsBellButton::setColor(const QColor& color)
{
    _color = color;
    update();
}

void NotificationsBellButton::setCount(int count)
{
    if (count == _count) {
        return;
    }
    _count = count;
    update();
}

QRect NotificationsBellButton::badgeRect() const
{
    const QString text = NavigationItem::badgeText(_count);
    if (text.isEmpty()) {
        return {};
    }
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    const int w = std::max(kBellBadge, QFontMetrics(f).horizontalAdvance(text) + 6);
    // Over the icon's top-right corner, kept inside the widget.
    const int left = std::min(kPad + _px - 7, width() - w);
    return {left, 0, w, kBellBadge};
}

void NotificationsBellButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = _color.isValid() ? _color : FrameColors::topBarForeground();
    FrameShapes::bell(p, QRectF(kPad, kPad, _px, _px), color);
    const QRect badge = badgeRect();
    if (badge.isEmpty()) {
        return;
    }
    QPainterPath path;
    path.addRoundedRect(badge, kBellBadge / 2.0, kBellBadge / 2.0);
    p.fillPath(path, QColor(0xFFDC3545));
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, NavigationItem::badgeText(_count));
}

#include "moc_notifications_bell_button.cpp"
