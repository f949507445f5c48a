/*
 * Shows the report catalogue as cards of tappable rows and starts the matching controller method
 * on a tap. The constructor adopts and initialises the controller, gives it the widget dialogs and
 * then builds the rows from the static catalogue. A tap starts a detached coroutine with the page
 * itself as context, so the dialogs open over the page. From there the controller does the asking,
 * loading and showing, and the page keeps no report state of its own.
 */
#include "screens/reports/ws_reports_screen.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/reports/ws_reports_controller.h"
#include "screens/reports/ws_reports_dialogs.h"
#include "ui/frame/layout.h"
#include "ui/kit/app_page_header.h"
#include "ui/kit/my_container.h"
#include "ui/kit/my_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The chevron at the end of a row, in the muted text colour.
class ReportChevron : public QWidget
{
public:
    ReportChevron()
    {
        setFixedSize(20, 20);
        // Lets a press on the chevron through to the row under it, which handles the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Read from the palette at each paint, so a changed palette takes effect with the next
        // repaint.
        QColor c = palette().color(QPalette::WindowText);
        c.setAlphaF(0.55);
        p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The points are fixed for the 20 x 20 size set above: the tip lies at y = 10, halfway
        // between the ends at 5 and 15.
        const QPointF points[] = {{8, 5}, {13, 10}, {8, 15}};
        p.drawPolyline(points, 3);
    }
};

} // namespace

WsReportsScreen::WsReportsScreen(WsReportsController* controller, QWidget* parent)
    : QWidget(parent), _controller(controller != nullptr ? controller : new WsReportsController)
{
    setObjectName(QStringLiteral("WsReportsScreen"));
    // Whether passed in or made here, the controller becomes a child of the page and is deleted
    // with it.
    _controller->setParent(this);
    if (!_controller->isInitialized())
        _controller->onInit();
    // This replaces dialogs the controller already had, so a caller with its own must set them
    // after the page is constructed.
    _controller->setDialogs(widgetReportsDialogs(_controller));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _frame = new Layout(buildCatalogue(), nullptr, true);
    outer->addWidget(_frame);
}

WsReportsScreen::~WsReportsScreen()
{
    // Child objects are deleted only after this body, so the controller is still alive here. The
    // check keeps onClose from running on a controller that was never initialised or is already
    // closed.
    if (_controller->isInitialized() && !_controller->isClosed())
        _controller->onClose();
}

MyContainer* WsReportsScreen::itemRow(const QString& titleKey) const
{
    // An unknown key gives a null pointer.
    return _rows.value(titleKey);
}

QWidget* WsReportsScreen::buildCatalogue()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppPageHeader(TR_KEY("ws_nav_reports")));

    // The tap handlers hold this guarded pointer instead of `this`, so a late call finds null once
    // the page is destroyed.
    QPointer<WsReportsScreen> self(this);
    for (const WsReportGroup& group : WsReportsController::catalogue()) {
        auto* inner = new QWidget;
        auto* groupColumn = new QVBoxLayout(inner);
        groupColumn->setContentsMargins(0, 0, 0, 0);
        groupColumn->setSpacing(0);
        auto* title = new MyText(group.titleKey, MyTextType::titleMedium);
        title->setFontWeight(600);
        title->setFontSize(16);
        groupColumn->addWidget(title);
        groupColumn->addSpacing(6);
        for (const WsReportItem& item : group.items) {
            auto* rowInner = new QWidget;
            auto* row = new QHBoxLayout(rowInner);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(12);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(1);
            auto* itemTitle = new MyText(item.titleKey, MyTextType::bodyMedium);
            texts->addWidget(itemTitle);
            auto* subtitle = new MyText(item.subtitleKey, MyTextType::bodySmall);
            subtitle->setMuted(true);
            subtitle->setMaxLines(1);
            subtitle->setOverflow(MyTextOverflow::ellipsis);
            texts->addWidget(subtitle);
            // The stretch gives the texts the spare width and keeps the chevron at the right edge.
            row->addLayout(texts, 1);
            row->addWidget(new ReportChevron, 0, Qt::AlignVCenter);
            auto* tap = new MyContainer(rowInner);
            tap->setObjectName(QStringLiteral("reportItem:") + item.titleKey);
            tap->setPadding(QMargins(8, 7, 4, 7));
            tap->setCursor(Qt::PointingHandCursor);
            tap->setToolTip(QString());
            const auto run = item.run;
            tap->setOnTap([self, run] {
                if (!self)
                    return;
                QPointer<WsReportsController> controller(self->_controller);
                QPointer<WsReportsScreen> context(self);
                // The guarded pointers travel as parameters, so they live in the coroutine's frame
                // after this temporary lambda is gone.
                detachTask([](auto controller, auto context, auto run) -> QCoro::Task<> {
                    if (!controller || !context)
                        co_return;
                    // Calls the stored member pointer on the controller: a row whose `run` is
                    // `&WsReportsController::showStorno` calls `showStorno(page)`. Neither pointer
                    // is used after the await, during which the page may be closed.
                    auto task = (controller.data()->*run)(context.data());
                    co_await std::move(task);
                }(controller, context, run));
            });
            // Title keys have to be unique in the catalogue: a repeated one would replace the
            // earlier row here, and itemRow could no longer find it.
            _rows.insert(item.titleKey, tap);
            groupColumn->addWidget(tap);
        }
        auto* card = new MyContainer(inner);
        card->setBordered(true);
        card->setPadding(QMargins(16, 14, 16, 10));
        column->addWidget(card);
    }
    column->addStretch(1);
    return content;
}

#include "moc_ws_reports_screen.cpp"
