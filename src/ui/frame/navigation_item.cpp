#include "ui/frame/navigation_item.h"

#include "app/navigation/navigation_service.h"
#include "ui/frame/frame_icon_view.h"
#include "ui/frame/frame_icons.h"
#include "ui/frame/shell_navigation.h"
#include "ui/kit/inbox_count_badge.h"
#include "ui/kit/inbox_count_badge_host.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kTitleGap = 16;   // between the icon and the title
constexpr int kMark = 16;       // the side of the badge's mark
constexpr int kTrailingGap = 8; // after the badge
constexpr int kMarkOverIcon = 4; // how far the mark reaches above and beyond the icon
} // namespace

NavigationItem::NavigationItem(char32_t icon, const QString& title, bool condensed, const QString& route,
                               Observable<int>* count, QWidget* parent)
    : LeftBarEntry(title, condensed, parent)
    , _icon(icon)
    , _title(title)
    , _condensed(condensed)
    , _route(route)
{
    setAttribute(Qt::WA_Hover);
    setObjectName(QStringLiteral("NavigationItem:") + route);
    if (count) {
        if (_condensed) {
            _iconView = new FrameIconView(_icon, kIconSize, [this] { return foreground(isLit()); });
            _badge = new InboxCountBadgeHost(count, _iconView, true, false, this);
        } else {
            _badge = new InboxCountBadgeHost(count, nullptr, false, true, this);
        }
        // Taps and the pointer are the entry's.
        _badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeBadge();
    }
}

QSize NavigationItem::sizeHint() const
{
    return {_condensed ? 60 : 250, LeftBarEntry::kHeight};
}

bool NavigationItem::isActive() const
{
    return ShellNavigation::currentUrl() == _route;
}

int NavigationItem::count() const
{
    return _badge ? _badge->shownCount() : 0;
}

QRect NavigationItem::badgeRect() const
{
    if (!_badge || _badge->shownCount() < 1) {
        return {};
    }
    const InboxCountBadge* mark = _badge->mark();
    return QRect(mark->mapTo(this, QPoint(0, 0)), mark->size());
}

QFont NavigationItem::titleFont() const
{
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::Medium);
    return f;
}

QRect NavigationItem::titleRect() const
{
    const int iconRight = static_cast<int>(iconRect().right());
    if (!_badge) {
        const int left = iconRight + kTitleGap;
        return {left, 0, std::max(0, width() - 8 - left), height()};
    }
    // With a badge the row shares what the icon, the badge and the gap
    // after it leave: up to a quarter for the gap before the title (at
    // most 16), three quarters for the title; the badge follows the title.
    const int rest = std::max(0, width() - iconRight - kMark - kTrailingGap);
    const int left = iconRight + std::min(kTitleGap, rest / 4);
    return {left, 0, rest * 3 / 4, height()};
}

void NavigationItem::placeBadge()
{
    if (!_badge) {
        return;
    }
    const QRectF icon = iconRect();
    if (_condensed) {
        // The host lays the icon out below and left of the mark's overhang.
        _badge->setGeometry(static_cast<int>(icon.left()), static_cast<int>(icon.top()) - kMarkOverIcon,
                            kIconSize + kMarkOverIcon, kIconSize + kMarkOverIcon);
    } else {
        _badge->setGeometry(titleRect().right() + 1, (height() - kMark) / 2, kMark, kMark);
    }
}

void NavigationItem::resizeEvent(QResizeEvent* event)
{
    LeftBarEntry::resizeEvent(event);
    placeBadge();
}

void NavigationItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool lit = isLit();
    const QColor fg = foreground(lit);
    if (lit) {
        paintLitBackground(p);
        paintIndicator(p);
    }
    if (!_iconView) {
        FrameIcons::paint(p, iconRect(), _icon, kIconSize, fg);
    }
    if (!_condensed) {
        p.setFont(titleFont());
        p.setPen(fg);
        const QRect textRect = titleRect();
        p.setClipRect(textRect);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, _title);
        p.setClipping(false);
    }
}

void NavigationItem::onTap()
{
    Q_EMIT tapped(_route);
    ShellNavigation::replaceAll(_route);
}

#include "moc_navigation_item.cpp"
