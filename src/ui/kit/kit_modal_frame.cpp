/*
 * Builds the window's frame and routes its input, leaving the geometry to the subclass's
 * relayout() and dragBy(). Moves and resizes of the host reach eventFilter(), which only queues a
 * relayout, while showing the window or setting an override runs it at once. Header drags are
 * turned into steps for dragBy(). Presses on the native window are timed in eventFilter(), and
 * done() reads that time to decide whether to arm the click shield.
 */
#include "ui/kit/kit_modal_frame.h"

#include "ui/kit/modal_host.h"
#include "ui/kit/my_container.h"
#include "ui/kit/my_text.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QWindow>

// relayout() is pure virtual in this class, so the constructor must not run it; placement waits
// for a later call, such as the one in showEvent().
KitModalFrame::KitModalFrame(QWidget* context, const QString& surfaceName, const QString& headerName)
    : QDialog(ModalHost::window(context), Qt::Dialog | Qt::FramelessWindowHint)
    , _host(ModalHost::window(context))
    , _surface(new MyContainer)
    , _header(new QWidget)
    , _relayoutCall(this, [this] { relayout(); })
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::WindowModal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Keeps the layout from forcing a minimum size on the dialog, so relayout() alone decides how
    // large the window is.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    outer->addWidget(_surface);

    _surface->setObjectName(surfaceName);
    _surface->setPaddingAll(0);
    _surface->setBordered(false);
    _surface->setClip(true);
    auto* column = new QWidget;
    _column = new QVBoxLayout(column);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _surface->setChild(column);

    _header->setObjectName(headerName);
    _header->installEventFilter(this);
    auto* headerLayout = new QHBoxLayout(_header);
    headerLayout->setSpacing(0);
    _column->addWidget(_header);

    if (_host) {
        _host->installEventFilter(this);
    }
}

MyText* KitModalFrame::makeTitle(const QString& text)
{
    MyText* title = MyText::data(text, MyTextType::titleLarge);
    title->setFontWeight(600);
    title->setMaxLines(1);
    title->setOverflow(MyTextOverflow::ellipsis);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return title;
}

void KitModalFrame::setMetricsOverride(std::optional<ModalMetrics> metrics)
{
    _metricsOverride = std::move(metrics);
    relayout();
}

ModalMetrics KitModalFrame::metrics() const
{
    return _metricsOverride ? *_metricsOverride : ModalHost::metrics(_host);
}

QRect KitModalFrame::hostRect() const
{
    return _metricsOverride ? QRect(QPoint(0, 0), _metricsOverride->raw.size.toSize()) : ModalHost::globalRect(_host);
}

QHBoxLayout* KitModalFrame::headerLayout() const
{
    // The cast relies on the QHBoxLayout set in the constructor; the header must keep that layout.
    return static_cast<QHBoxLayout*>(_header->layout());
}

void KitModalFrame::scheduleRelayout()
{
    _relayoutCall.request();
}

void KitModalFrame::showEvent(QShowEvent* event)
{
    relayout();
    QDialog::showEvent(event);
    // Presses are seen at the window, before the widget under the pointer
    // acts on them (and perhaps closes this window).
    if (QWindow* window = windowHandle()) {
        // The native window exists by now. Showing the dialog again is harmless, as Qt moves a
        // filter already installed instead of adding it twice.
        window->installEventFilter(this);
    }
}

void KitModalFrame::done(int result)
{
    // Closed by a press, or by its release: the action of a click runs
    // within the double-click interval of its press. A close that took
    // longer (after a call to the service) or came from a key shields
    // nothing.
    if (_sinceLastPress.isValid()
        && _sinceLastPress.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        // With an interval of 400 ms, a close 120 ms after the press arms the shield, and one
        // after 900 ms does not.
        KitClickShield::arm(_lastPress);
    }
    // Forgets the press, so that a window shown again and closed by a key does not arm the shield
    // for an old click.
    _sinceLastPress.invalidate();
    QDialog::done(result);
}

bool KitModalFrame::eventFilter(QObject* watched, QEvent* event)
{
    // True for QWindow objects, not for the host or header widgets. The press is only recorded:
    // returning false lets it go on to the widget under the pointer.
    if (watched->isWindowType()) {
        if (event->type() == QEvent::MouseButtonPress && watched == windowHandle()) {
            const auto* e = static_cast<QMouseEvent*>(event);
            _lastPress = {e->timestamp(), e->globalPosition(), e->button()};
            _sinceLastPress.start();
        }
        return false;
    }
    if (watched == _host) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            scheduleRelayout();
        }
    } else if (watched == _header && dragHeader(event)) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool KitModalFrame::dragHeader(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            _dragging = true;
            _dragLast = e->globalPosition();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (_dragging) {
            const QPointF now = static_cast<QMouseEvent*>(event)->globalPosition();
            // Each step is measured from the last point, not from the press: global x of 100, 104,
            // 110 gives steps of 4 and 6. Global positions are needed because the header moves
            // along with the window.
            dragBy(now - _dragLast);
            _dragLast = now;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        _dragging = false;
        break;
    default:
        break;
    }
    return false;
}

#include "moc_kit_modal_frame.cpp"
