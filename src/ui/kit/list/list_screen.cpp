/*
 * Lays out a list page and keeps its side padding in step with the window holding it. Showing the
 * page attaches an event filter to that window; its resizes and screen changes lead to a
 * recomputation, and a changed padding is applied on a later turn of the event loop. setUpPage()
 * fills the widget pointers that applyPadding() reads, and runs once per page, since a widget
 * takes one layout.
 */
#include "ui/kit/list/list_screen.h"

#include "app/frame/top_bar_actions_controller.h"
#include "core/utils/screen_numbers.h"
#include "ui/frame/layout.h"
#include "ui/kit/app_page_header.h"
#include "ui/theme/theme_rebuild_mixin.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

ListScreen::ListScreen(QWidget* parent)
    : QWidget(parent)
{
    new ThemeRebuildMixin(this, [this] { themeChanged(); });
}

ListScreen::~ListScreen()
{
    // Uses find(), which may give null, rather than ensure() as in registerTopBarActions().
    if (TopBarActionsController* actions = TopBarActionsController::find()) {
        actions->clearActions();
    }
}

double ListScreen::paddingForWidth(double logicalWidth, double step)
{
    return morlan::_quantize(logicalWidth, step) >= 1200 ? kSpacing : kSpacing / 2;
}

void ListScreen::setUpPage(const QString& titleKey, QWidget* headerTrailing, QWidget* toolbar, QWidget* tableBox,
                           QWidget* floatingButton)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("listScreenContent"));
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _header = new AppPageHeader(titleKey, headerTrailing);
    _column->addWidget(_header);
    _column->addSpacing(int(kSpacing));
    _toolbar = toolbar;
    if (_toolbar) {
        _column->addWidget(_toolbar);
        _column->addSpacing(int(kSpacing));
    }
    // The stretch of 1 gives the table box the height left over by the header and toolbar.
    _tableBox = tableBox;
    _column->addWidget(_tableBox, 1);

    if (floatingButton) {
        _fab = new QWidget;
        _fab->setObjectName(QStringLiteral("listScreenFab"));
        auto* row = new QHBoxLayout(_fab);
        row->setContentsMargins(0, 0, 44, 56);
        row->addWidget(floatingButton);
    }
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    _frame = new Layout(content, _fab, false);
    root->addWidget(_frame);
    // Needed even while the side padding is still 0: it sets the table's bottom margin, which
    // depends on _fab.
    applyPadding();
}

void ListScreen::applyPadding()
{
    const int p = int(_horizontalPadding);
    if (_header) {
        _header->setContentsMargins(p, 0, p, 0);
    }
    if (_toolbar) {
        _toolbar->setContentsMargins(p, 0, p, 0);
    }
    // The strip's size hint includes its own 56 px bottom margin: a button 48 high gives 104, so
    // the table keeps 112 free below; without a button it keeps 10.
    if (_tableBox) {
        // The floating button stands in a strip of its own under the table,
        // never over the last row's actions.
        const int bottom = _fab ? std::max(10, _fab->sizeHint().height() + 8) : 10;
        _tableBox->setContentsMargins(p, 0, p, bottom);
    }
}

void ListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* w = window();
    // A page moved into another window must stop listening to the old one, or that window's
    // resizes would still reach it.
    if (w != _observedWindow) {
        if (_observedWindow) {
            _observedWindow->removeEventFilter(this);
        }
        _observedWindow = w;
        if (w) {
            w->installEventFilter(this);
        }
    }
    recomputeScreenMetrics();
    // Later shows of the same page skip this, so the actions are cleared once here.
    if (!_topBarCleared) {
        _topBarCleared = true;
        QPointer<ListScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) {
                self->registerTopBarActions();
            }
        });
    }
}

bool ListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _observedWindow && (event->type() == QEvent::Resize || event->type() == QEvent::ScreenChangeInternal)) {
        recomputeScreenMetrics();
    }
    return QWidget::eventFilter(watched, event);
}

void ListScreen::recomputeScreenMetrics()
{
    QWidget* w = window();
    if (!w) {
        return;
    }
    // Widget sizes are logical pixels already.
    const double padding = paddingForWidth(w->width(), widthStep());
    // Most resizes stay on one side of the 1200 threshold and end here, with no relayout.
    if (padding == _horizontalPadding) {
        return;
    }
    QPointer<ListScreen> self(this);
    QTimer::singleShot(0, this, [self, padding] {
        // Several resizes in one turn can queue the same value; the first call applies it and the
        // rest stop here.
        if (!self || self->_horizontalPadding == padding) {
            return;
        }
        // Stored first because applyPadding() reads it; the signal comes last, so listeners find
        // the new margins in place.
        self->_horizontalPadding = padding;
        self->applyPadding();
        Q_EMIT self->horizontalPaddingChanged(padding);
    });
}

void ListScreen::registerTopBarActions()
{
    TopBarActionsController::ensure().clearActions();
}

#include "moc_list_screen.cpp"
