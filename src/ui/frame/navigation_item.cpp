#include "ui/frame/navigation_item.h"

#include "app/navigation/navigation_service.h"
#include "ui/frame/frame_icons.h"
#include "ui/frame/shell_navigation.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kBadge = 16;
} // namespace

NavigationItem::NavigationItem(char32_t icon, const QString& title, bool condensed, const QString& route,
                               bool hasCount, QWidget* parent)
    : LeftBarEntry(title, condensed, parent)
    , _icon(icon)
    , _title(title)
    , _condensed(condensed)
    , _route(route)
    , _hasCount(hasCount)
{
    setAttribute(Qt::WA_Hover);
    setObjectName(QStringLiteral("NavigationItem:") + route);
}

QSize NavigationItem::sizeHint() const
{
    return {_condensed ? 60 : 250, LeftBarEntry::kHeight};
}

bool NavigationItem::isActive() const
{
    return ShellNavigation::currentUrl() == _route;
}

QString NavigationItem::badgeText(int count)
{
    if (count < 1) {
        return {};
    }
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

void NavigationItem::setCount(int count)
{
    if (count == _count) {
        return;
    }
    _count = count;
    update();
}

QRect NavigationItem::badgeRect() const
{
    if (!_hasCount || _count < 1) {
        return {};
    }
    const int iconLeft = static_cast<int>(iconRect().left());
    const int iconTop = (height() - kIconSize) / 2;
    if (_condensed) {
        // Over the icon's top-right corner.
        return {iconLeft + kIconSize - 6, iconTop - 6, kBadge, kBadge};
    }
    const QString text = badgeText(_count);
    const int w = std::max(kBadge, fontMetrics().horizontalAdvance(text) + 8);
    return {width() - 8 - w - 8, (height() - kBadge) / 2, w, kBadge};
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
    const QRectF icon = iconRect();
    FrameIcons::paint(p, icon, _icon, kIconSize, fg);
    const QRect badge = badgeRect();
    if (!_condensed) {
        const int left = static_cast<int>(icon.right()) + 16;
        const int right = badge.isEmpty() ? width() - 8 : badge.left() - 8;
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(fg);
        const QRect textRect(left, 0, std::max(0, right - left), height());
        p.setClipRect(textRect);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, _title);
        p.setClipping(false);
    }
    if (!badge.isEmpty()) {
        QPainterPath path;
        path.addRoundedRect(badge, 8, 8);
        p.fillPath(path, QColor(0xFFDC3545));
        QFont bf = font();
        bf.setPixelSize(9 * 4 / 3);
        bf.setBold(true);
        p.setFont(bf);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, badgeText(_count));
    }
}

void NavigationItem::onTap()
{
    Q_EMIT tapped(_route);
    ShellNavigation::replaceAll(_route);
}

#include "moc_navigation_item.cpp"
