/*
 * Draws the messages of a SnackbarQueue, one view at a time. The queue decides when: its phase
 * changes create the view, fade it in, fade it out and drop it. The view starts as a child of the
 * main window's overlay, but becomes a small window of its own as soon as another window lies over
 * the main one. While a message is shown, an application-wide event filter keeps it above newly
 * shown windows and moves it along with the main window.
 */
#include "ui/kit/snackbar_presenter.h"

#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/theme_customizer.h"
#include "ui/kit/overlay_host.h"
#include "ui/kit/snackbar_view.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include <algorithm>

SnackbarPresenter::SnackbarPresenter(QWidget* window, SnackbarQueue::Scheduler scheduler, QObject* parent)
    : QObject(parent)
    , _window(window)
    , _queue(new SnackbarQueue(std::move(scheduler), this))
{
    connect(_queue, &SnackbarQueue::phaseChanged, this, &SnackbarPresenter::onPhaseChanged);
    _languageListener = ThemeCustomizer::addListener(
        this, [this](const ThemeCustomizer& previous, const ThemeCustomizer& current) {
            // Other changes of the theme settings leave the messages alone.
            if (!(previous.language == current.language)) {
                retranslate(current.language.code());
            }
        });
}

SnackbarPresenter* SnackbarPresenter::install(QWidget* window)
{
    // The window is also the parent, so the presenter is destroyed along with it.
    auto* presenter = new SnackbarPresenter(window, {}, window);
    AppTooltipNotifier::instance().setSink(presenter);
    return presenter;
}

SnackbarPresenter::~SnackbarPresenter()
{
    ThemeCustomizer::removeListener(_languageListener);
    AppTooltipNotifier::instance().clearSink(this);
    dropView();
}

void SnackbarPresenter::dropView()
{
    // During shutdown the application object may already be gone.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
    if (_view) {
        if (_view->isWindow()) {
            _view->hide();
            // Deleted later because this can be reached from a signal of the view itself, such as
            // a tap.
            _view->deleteLater();
        } else if (OverlayHost* host = OverlayHost::of(_view)) {
            host->remove(_view);
        }
    }
    _view = nullptr;
}

bool SnackbarPresenter::isOverMain(const QWidget* w) const
{
    // Leaves out the main window, the message itself, plain child widgets and windows that are
    // hidden or minimised, as none of them can cover the main window.
    if (!_window || !w || w == _window->window() || w == _view || !w->isWindow() || !w->isVisible()
        || w->isMinimized()) {
        return false;
    }
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

QWidget* SnackbarPresenter::frontWindow(const QWidget* leaving) const
{
    // The leaving window is skipped whatever its state, so a closing window is not picked as the
    // new owner.
    const auto candidate = [&](QWidget* w) { return w != leaving && isOverMain(w) ? w : nullptr; };
    if (QWidget* active = candidate(QApplication::activeWindow())) {
        return active;
    }
    if (QWidget* modal = candidate(QApplication::activeModalWidget())) {
        return modal;
    }
    // A window opened from another is its child: the deepest is in front.
    QWidget* front = nullptr;
    int frontDepth = -1;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!candidate(w)) {
            continue;
        }
        int depth = 0;
        for (const QObject* p = w->parent(); p; p = p->parent()) {
            ++depth;
        }
        // A dialog whose parent is the main window has depth 1 and a message box opened from that
        // dialog depth 2, so the box wins. On a tie the later one in the list is taken.
        if (depth >= frontDepth) {
            front = w;
            frontDepth = depth;
        }
    }
    return front;
}

void SnackbarPresenter::floatView(QWidget* over)
{
    if (!_view || !_window) {
        return;
    }
    QWidget* owner = over ? over : _window.data();
    // Already floating over the right window, so raising is enough; a new parent would hide and
    // show the message again.
    if (_view->isWindow() && _view->parentWidget() == owner) {
        _view->raise();
        return;
    }
    if (!_view->isWindow()) {
        if (OverlayHost* host = OverlayHost::of(_view)) {
            // Must happen while the view is still in the overlay. Otherwise the host's resized
            // signal would go on placing the view in overlay coordinates after it has become a
            // window.
            disconnect(host, nullptr, _view, nullptr);
            _view->removeEventFilter(host);
        }
    }
    // A window of its own, drawn above the window in front and belonging to
    // it: a window of the main window would be blocked by a modal dialog
    // (no tap would reach it) and stacked with the main window, under the
    // dialog. It never takes the focus.
    _view->setParent(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    _view->setAttribute(Qt::WA_ShowWithoutActivating);
    // Comes after setParent(), since placeFloating() ignores a view that is not a window, and
    // before show(), so the message does not appear in the wrong spot first. The show() is needed
    // because setParent() hides the widget.
    placeFloating();
    _view->show();
}

void SnackbarPresenter::keepAboveWindows(QPointer<QWidget> shown)
{
    // The call was queued, so the message may have gone in the meantime.
    if (!_view) {
        return;
    }
    // The window just shown is in front when it counts; else whichever is.
    QWidget* front = shown && isOverMain(shown) ? shown.data() : frontWindow();
    if (front) {
        floatView(front);
    }
}

void SnackbarPresenter::placeFloating()
{
    if (!_view || !_window || !_view->isWindow()) {
        return;
    }
    // The view is first placed as if it were a child of the main window, then that position is
    // turned into a screen position: (20, 500) in a window at (300, 200) becomes (320, 700). Both
    // steps belong together, as mapping an already mapped position would push the message further
    // away.
    _view->placeIn(_window->size());
    _view->move(_window->mapToGlobal(_view->pos()));
}

bool SnackbarPresenter::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application while a message is shown.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == _window) {
            placeFloating();
        }
        break;
    case QEvent::Show:
        // A window is shown before it is mapped: look again once it is.
        if (watched != _view && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            const QPointer<QWidget> shown(static_cast<QWidget*>(watched));
            QMetaObject::invokeMethod(
                this, [this, shown] { keepAboveWindows(shown); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::Hide:
        // The window the message belongs to closes (perhaps on its way to
        // being deleted): the message goes with the window now in front, or
        // floats over the main window alone, before it could go with it.
        if (_view && _view->isWindow() && watched == _view->parentWidget() && watched != _window) {
            floatView(frontWindow(static_cast<QWidget*>(watched)));
        }
        break;
    default:
        break;
    }
    // The events are only watched here, not held back from their receivers.
    return QObject::eventFilter(watched, event);
}

void SnackbarPresenter::showAppMessage(const QString& title, const ResolvedAppMessage& message)
{
    _queue->enqueue(title, message);
}

void SnackbarPresenter::dropMessages(const std::function<bool(const ResolvedAppMessage&)>& ended)
{
    _queue->removeIf([&ended](const SnackbarQueue::Snackbar& snackbar) { return ended(snackbar.message); });
}

void SnackbarPresenter::onPhaseChanged(SnackbarQueue::Phase phase, const SnackbarQueue::Snackbar& snackbar)
{
    switch (phase) {
    case SnackbarQueue::Phase::Entering: {
        OverlayHost* host = _window ? OverlayHost::install(_window) : nullptr;
        if (host == nullptr) {
            // The later phases cope with a missing view: fadeTo() returns at once and dropView()
            // has nothing to remove.
            return; // no window: the message was logged, nothing to draw
        }
        auto* view = new SnackbarView(snackbar.title, snackbar.message);
        connect(view, &SnackbarView::tapped, _queue, &SnackbarQueue::dismiss);
        auto* effect = new QGraphicsOpacityEffect(view);
        // Fully transparent before it is inserted, so it does not flash up ahead of the fade.
        effect->setOpacity(0.0);
        view->setGraphicsEffect(effect);
        _view = view;
        connect(host, &OverlayHost::resized, view, [view](const QSize& size) { view->placeIn(size); });
        host->insert(view);
        // The resized signal only reports later changes, so the first placement is done by hand.
        view->placeIn(host->size());
        if (QWidget* front = frontWindow()) {
            floatView(front);
        }
        qApp->installEventFilter(this);
        fadeTo(1.0, SnackbarQueue::animationMs);
        break;
    }
    case SnackbarQueue::Phase::Shown:
        break;
    case SnackbarQueue::Phase::Leaving:
        fadeTo(0.0, SnackbarQueue::animationMs);
        break;
    case SnackbarQueue::Phase::Idle:
        dropView();
        break;
    }
}

void SnackbarPresenter::retranslate(const QString& languageCode)
{
    _queue->rewrite([&languageCode](SnackbarQueue::Snackbar& snackbar) {
        // The title is built again from the message status, whatever title was passed in at first.
        snackbar.title = Translator::translate(appMessageStatusTitleKey(snackbar.message.status));
        snackbar.message.text = snackbar.message.textIn(languageCode);
    });
    const std::optional<SnackbarQueue::Snackbar> current = _queue->current();
    if (!_view || !current) {
        return;
    }
    _view->setTexts(current->title, current->message.text);
    // New texts can need a different size, so the view is placed again in whichever of its two
    // forms it has.
    if (_view->isWindow()) {
        placeFloating();
    } else if (OverlayHost* host = OverlayHost::of(_view)) {
        _view->placeIn(host->size());
    }
}

void SnackbarPresenter::fadeTo(double opacity, int ms)
{
    if (!_view) {
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(_view->graphicsEffect());
    if (effect == nullptr) {
        return;
    }
    // Stopped first so that two animations do not drive the same opacity.
    if (_animation) {
        _animation->stop();
    }
    auto* animation = new QPropertyAnimation(effect, "opacity", _view);
    animation->setDuration(ms);
    // Starts from the present opacity to avoid a jump: a message sent away at 0.4 of its fade-in
    // goes from 0.4 to 0.
    animation->setStartValue(effect->opacity());
    animation->setEndValue(opacity);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    _animation = animation;
}

#include "moc_snackbar_presenter.cpp"
