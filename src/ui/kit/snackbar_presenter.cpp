#include "ui/kit/snackbar_presenter.h"

#include "core/messages/app_tooltip_notifier.h"
#include "ui/kit/overlay_host.h"
#include "ui/kit/snackbar_view.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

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
    if (_view) {
        if (_view->isWindow()) {
            if (_window) {
                _window->removeEventFilter(this);
            }
            _view->hide();
            _view->deleteLater();
        } else if (OverlayHost* host = OverlayHost::of(_view)) {
            host->remove(_view);
        }
    }
    _view = nullptr;
}

QWidget* SnackbarPresenter::openDialog() const
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || _window == nullptr || modal == _window->window()) {
        return nullptr;
    }
    for (QWidget* w = modal->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w == _window) {
            return modal;
        }
    }
    return nullptr;
}

void SnackbarPresenter::placeFloating()
{
    if (!_view || !_window) {
        return;
    }
    _view->placeIn(_window->size());
    _view->move(_window->mapToGlobal(_view->pos()));
}

bool SnackbarPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _window && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        placeFloating();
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
        if (openDialog() != nullptr) {
            // Owned by the window, drawn in a window of its own above its
            // dialogs; it never takes the focus from the dialog.
            view->setParent(_window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
            view->setAttribute(Qt::WA_ShowWithoutActivating);
            _window->installEventFilter(this);
            placeFloating();
            view->show();
        } else {
            connect(host, &OverlayHost::resized, view, [view](const QSize& size) { view->placeIn(size); });
            host->insert(view);
            view->placeIn(host->size());
        }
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
