#include "ui/kit/snackbar_presenter.h"

#include "core/messages/app_tooltip_notifier.h"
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
}

SnackbarPresenter* SnackbarPresenter::install(QWidget* window)
{
    auto* presenter = new SnackbarPresenter(window, {}, window);
    AppTooltipNotifier::instance().setSink(presenter);
    return presenter;
}

SnackbarPresenter::~SnackbarPresenter()
{
    AppTooltipNotifier::instance().clearSink(this);
    dropView();
}

void SnackbarPresenter::dropView()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
    if (_view) {
        if (_view->isWindow()) {
            _view->hide();
            _view->deleteLater();
        } else if (OverlayHost* host = OverlayHost::of(_view)) {
            host->remove(_view);
        }
    }
    _view = nullptr;
}

bool SnackbarPresenter::windowOpenOverMain() const
{
    if (!_window) {
        return false;
    }
    const QWidget* main = _window->window();
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget* w) {
        if (w == main || w == _view || !w->isVisible() || w->isMinimized()) {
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
    });
}

void SnackbarPresenter::floatView()
{
    if (!_view || !_window || _view->isWindow()) {
        return;
    }
    if (OverlayHost* host = OverlayHost::of(_view)) {
        disconnect(host, nullptr, _view, nullptr);
        _view->removeEventFilter(host);
    }
    // Owned by the window, drawn in a window of its own above the others;
    // it never takes the focus from them.
    _view->setParent(_window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    _view->setAttribute(Qt::WA_ShowWithoutActivating);
    placeFloating();
    _view->show();
}

void SnackbarPresenter::keepAboveWindows()
{
    if (!_view || !windowOpenOverMain()) {
        return;
    }
    if (_view->isWindow()) {
        _view->raise();
    } else {
        floatView();
    }
}

void SnackbarPresenter::placeFloating()
{
    if (!_view || !_window || !_view->isWindow()) {
        return;
    }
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
            QMetaObject::invokeMethod(this, &SnackbarPresenter::keepAboveWindows, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SnackbarPresenter::showAppMessage(const QString& title, const ResolvedAppMessage& message)
{
    _queue->enqueue(title, message);
}

void SnackbarPresenter::onPhaseChanged(SnackbarQueue::Phase phase, const SnackbarQueue::Snackbar& snackbar)
{
    switch (phase) {
    case SnackbarQueue::Phase::Entering: {
        OverlayHost* host = _window ? OverlayHost::install(_window) : nullptr;
        if (host == nullptr) {
            return; // no window: the message was logged, nothing to draw
        }
        auto* view = new SnackbarView(snackbar.title, snackbar.message);
        connect(view, &SnackbarView::tapped, _queue, &SnackbarQueue::dismiss);
        auto* effect = new QGraphicsOpacityEffect(view);
        effect->setOpacity(0.0);
        view->setGraphicsEffect(effect);
        _view = view;
        connect(host, &OverlayHost::resized, view, [view](const QSize& size) { view->placeIn(size); });
        host->insert(view);
        view->placeIn(host->size());
        if (windowOpenOverMain()) {
            floatView();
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

void SnackbarPresenter::fadeTo(double opacity, int ms)
{
    if (!_view) {
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(_view->graphicsEffect());
    if (effect == nullptr) {
        return;
    }
    if (_animation) {
        _animation->stop();
    }
    auto* animation = new QPropertyAnimation(effect, "opacity", _view);
    animation->setDuration(ms);
    animation->setStartValue(effect->opacity());
    animation->setEndValue(opacity);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    _animation = animation;
}

#include "moc_snackbar_presenter.cpp"
