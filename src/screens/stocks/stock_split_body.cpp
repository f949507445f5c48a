/*
 * Lays out two panels with a draggable bar between them. Dragging, resizing and new contents
 * margins all end in arrange, which asks treeHeight for the upper panel's height and gives the
 * rest to the lower one. Only the fraction is stored, so the split follows the body when it is
 * resized.
 */
#include "screens/stocks/stock_split_body.h"

#include "ui/kit/kit_palette.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The bar draws a centred grip of 48 by 4 pixels; its mouse events are handled by the event filter
// of StockSplitBody.
class Divider : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const KitPalette pal = KitPalette::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kitWithAlpha(pal.contentText, 70));
        p.drawRoundedRect(QRectF(width() / 2.0 - 24, height() / 2.0 - 2, 48, 4), 2, 2);
    }
};

} // namespace

StockSplitBody::StockSplitBody(QWidget* top, QWidget* bottom, QWidget* parent)
    : QWidget(parent)
    , _top(top)
    , _bottom(bottom)
{
    _top->setParent(this);
    _bottom->setParent(this);
    _divider = new Divider(this);
    _divider->setObjectName(QStringLiteral("stockSplitDivider"));
    _divider->setCursor(Qt::SizeVerCursor);
    _divider->installEventFilter(this);
}

int StockSplitBody::treeHeight(int height, double fraction)
{
    const int a = std::max(0, height - kDividerHeight);
    const int minTree = std::min(84, a);
    const int prefTree = std::min(148, a);
    // The lower panel is to keep 280 pixels, but gives them up before the upper one drops below
    // 148. A height of 600 leaves a = 592, so the upper panel may take 148 to 312, and a fraction
    // of 0.4 gives 236. A height of 300 leaves a = 292 and a reserve of 144, so the upper panel
    // gets 148 at any fraction.
    const int reserve = a >= 280 + prefTree ? 280 : std::clamp(a - prefTree, 0, 280);
    const int maxTree = std::clamp(a - reserve, minTree, a);
    const int lowTree = std::clamp(prefTree, minTree, maxTree);
    return std::clamp(int(fraction * a), lowTree, maxTree);
}

void StockSplitBody::setFraction(double fraction)
{
    _fraction = std::clamp(fraction, 0.15, 0.85);
    arrange();
}

void StockSplitBody::dragBy(double dy)
{
    // The fallback of 600 avoids a division by zero before the body has a size. In a body 600
    // high, a drag of 60 pixels adds 0.1 to the fraction.
    const int h = contentsRect().height() > 0 ? contentsRect().height() : 600;
    setFraction(_fraction + dy / h);
}

void StockSplitBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool StockSplitBody::event(QEvent* event)
{
    // The page padding arrives as contents margins.
    if (event->type() == QEvent::ContentsRectChange)
        arrange();
    return QWidget::event(event);
}

void StockSplitBody::arrange()
{
    const QRect r = contentsRect();
    const int h = r.height();
    const int tree = treeHeight(h, _fraction);
    const int a = std::max(0, h - kDividerHeight);
    _top->setGeometry(r.left(), r.top(), r.width(), tree);
    _divider->setGeometry(r.left(), r.top() + tree, r.width(), kDividerHeight);
    // Tree, divider and this remainder add up to the contents height, as long as that is at least
    // the divider's own.
    _bottom->setGeometry(r.left(), r.top() + tree + kDividerHeight, r.width(), std::max(0, a - tree));
}

bool StockSplitBody::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _divider) {
        if (event->type() == QEvent::MouseButtonPress) {
            _dragging = true;
            // Global coordinates are needed because the divider moves under the pointer during the
            // drag, which would shift local ones.
            _dragY = static_cast<QMouseEvent*>(event)->globalPosition().y();
            return true;
        }
        if (event->type() == QEvent::MouseMove && _dragging) {
            const double y = static_cast<QMouseEvent*>(event)->globalPosition().y();
            dragBy(y - _dragY);
            // dragBy adds to the current fraction, so each move must pass only the distance since
            // the last one.
            _dragY = y;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            _dragging = false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_stock_split_body.cpp"
