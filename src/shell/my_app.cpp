#include "shell/my_app.h"

#include "app/controller_registry.h"
#include "app/notifications_inbox_service.h"
#include "app/frame/frame_geometry.h"
#include "app/session/post_auth_navigator.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/theme_customizer.h"
#include "ui/theme/app_notifier.h"
#include "shell/page_routes.h"
#include "app/navigation/route_names.h"
#include "core/utils/detach_task.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/overlay_host.h"
#include "ui/kit/snackbar_presenter.h"
#include "ui/kit/snackbar_view.h"

#include <QEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

MyApp::MyApp(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MyApp"));
    setWindowTitle(Translator::translate(TR_KEY("app_name")));
    ThemeCustomizer::addListener(this, [this](const ThemeCustomizer& previous, const ThemeCustomizer& current) {
        if (!(previous.language == current.language)) {
            setWindowTitle(Translator::translate(TR_KEY("app_name")));
        }
    });
    setLayoutDirection(Qt::LeftToRight);
    _notifier = new AppNotifier(this);
    _navigator = new Navigator(getPageRoute(), &ControllerRegistry::instance(), this);
    NavigationService::setInstance(_navigator);
    _stage = _navigator->host();
    _stage->setParent(this);
    OverlayHost::install(this);
    _snackbars = new SnackbarPresenter(this, {}, this);
    AppTooltipNotifier::instance().setSink(_snackbars);
    // The routing callback: a route worth returning to becomes the
    // signed-in user's last route.
    connect(_navigator, &NavigationService::routeChanged, this, [](const QString& route) {
        detachTask(PostAuthNavigator::instance().rememberRoute(route));
    });
    _navigator->pushNamed(RouteNames::home);
}

MyApp::~MyApp()
{
    AppTooltipNotifier::instance().clearSink(_snackbars);
}

QWidget* MyApp::pageHost() const
{
    return _stage;
}

void MyApp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyViewport();
}

void MyApp::applyViewport()
{
    const auto v = FrameGeometry::viewportFallback(QSizeF(size()));
    _scaled = v.scaled;
    const QSize layoutSize = v.layoutSize.toSize();
    // Widgets cannot be scaled in place: a page smaller than the minimum is
    // laid out at the minimum size and the window shows the part that fits,
    // top left, with the rest reachable by enlarging the window.
    _stage->setGeometry(0, 0, layoutSize.width(), layoutSize.height());
}

bool MyApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        markFirstFrame();
    }
    return QWidget::eventFilter(watched, event);
}

void MyApp::markFirstFrame()
{
    if (_firstFrameSeen) {
        return;
    }
    _firstFrameSeen = true;
    // The end of the first frame: queued behind the paint being delivered.
    QTimer::singleShot(0, this, [this] { Q_EMIT firstFramePainted(); });
}

void MyApp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}

bool MyApp::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Paint) {
        markFirstFrame();
    }
    if (event->type() == QEvent::Show && !_firstFrameSeen && isWindow()) {
        // The pages cover the whole window with opaque widgets, so the root
        // itself may never receive a paint event: the window's first expose
        // (which paints and flushes the whole tree) marks the frame instead.
        if (QWindow* window = windowHandle()) {
            window->installEventFilter(this);
        }
    }
    if (event->type() == QEvent::WindowStateChange && isWindow() && isMinimized()) {
        // Toasts a watching view held back show now, then the inbox polls.
        NotificationsInboxService::instance().windowIconified();
    }
    return result;
}

#include "moc_my_app.cpp"
