/*
 * Shows the bell icon with the inbox's unread count over it: the icon sits inside a badge host fed
 * by the service's unreadCount, while the button sizes the pair, recolours the icon and reports
 * what the badge shows.
 */
#include "ui/frame/notifications_bell_button.h"

#include "app/notifications_inbox_service.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/frame_icon_view.h"
#include "ui/kit/inbox_count_badge.h"
#include "ui/kit/inbox_count_badge_host.h"

#include <QHBoxLayout>

namespace {

constexpr char32_t kBellGlyph = 0xE059;
constexpr int kPad = 4; // around the icon; the badge's host keeps the top and right ones

} // namespace

NotificationsBellButton::NotificationsBellButton(int iconSize, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NotificationsBell"));
    setCursor(Qt::PointingHandCursor);
    // The colour comes from this lambda, so while _color is unset or invalid the icon takes the
    // top bar's foreground.
    _icon = new FrameIconView(kBellGlyph, iconSize, [this] {
        return _color.isValid() ? _color : FrameColors::topBarForeground();
    });
    _badge = new InboxCountBadgeHost(&NotificationsInboxService::instance().unreadCount, _icon, true, false, this);
    _badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPad, 0, 0, kPad);
    row->setSpacing(0);
    row->addWidget(_badge);
    // An iconSize of 24 gives a 32-pixel square; the margins at the left and bottom leave the host
    // 28 by 28.
    setFixedSize(iconSize + 2 * kPad, iconSize + 2 * kPad);
}

int NotificationsBellButton::count() const
{
    return _badge->shownCount();
}

void NotificationsBellButton::setColor(const QColor& color)
{
    _color = color;
    _icon->update();
}

QRect NotificationsBellButton::badgeRect() const
{
    const InboxCountBadge* mark = _badge->mark();
    if (_badge->shownCount() < 1) {
        return {};
    }
    return QRect(mark->mapTo(this, QPoint(0, 0)), mark->size());
}

#include "moc_notifications_bell_button.cpp"
