/*
 * Builds the navigation column from the session state and swaps in a complete new list whenever
 * that state or the condensed flag changes. Session signals lead straight to the list rebuild,
 * while a condensed change also resizes the bar and rebuilds the brand header. Entries receive the
 * condensed flag when they are created, so they are replaced and not updated. Taps on the brand
 * arrive through an event filter on the header, and the route is worked out at that moment from
 * the session.
 */
#include "ui/frame/left_bar.h"

#include "app/frame/navigation_entry.h"
#include "core/config/app_assets.h"
#include "app/session/workspace_session_service.h"
#include "app/admin_issues_badge_service.h"
#include "core/i18n/text_keys.h"
#include "ui/frame/shell_session.h"
#include "ui/frame/shell_text.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/svg_image.h"
#include "ui/frame/leave_workspace_entry.h"
#include "ui/frame/navigation_item.h"
#include "ui/frame/shell_navigation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

LeftBar::LeftBar(bool condensed, QWidget* parent)
    : QWidget(parent)
    , _condensed(condensed)
{
    setObjectName(QStringLiteral("LeftBar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("LeftBarBrand"));
    _header->setFixedHeight(60);
    _header->setCursor(Qt::PointingHandCursor);
    _header->installEventFilter(this);
    outer->addWidget(_header);

    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off the entries keep the full width of the bar, which matters at 60.
    // The scroller below lets the list be dragged with the left button instead.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    // The viewport and the list stay unfilled so that the background painted by the bar shows
    // through them.
    _scroll->viewport()->setAutoFillBackground(false);
    QScroller::grabGesture(_scroll->viewport(), QScroller::LeftMouseButtonGesture);
    outer->addWidget(_scroll, 1);

    connect(&WorkspaceSessionService::instance(), &WorkspaceSessionService::sessionChanged, this,
            &LeftBar::rebuildList);
    // The roles decide the entries: a session restored or refused after the
    // bar was built changes them.
    if (QObject* notifier = ShellSession::userInfoNotifier()) {
        // The signal is given as a string at run time, so this connection finds its receiver by
        // name: rebuildList() must stay a declared slot with no arguments.
        connect(notifier, ShellSession::userInfoSignal(), this, SLOT(rebuildList()));
    }

    applyWidth(false);
    rebuildHeader();
    rebuildList();
}

// The list and header take their final form at once, while the width may still be moving towards
// its target. An unchanged flag returns early, so repeated calls neither restart the animation nor
// replace the entries.
void LeftBar::setCondensed(bool condensed)
{
    if (condensed == _condensed) {
        return;
    }
    _condensed = condensed;
    applyWidth(true);
    rebuildHeader();
    rebuildList();
}

// Brings the bar to targetWidth(), at once or animated. A hidden bar jumps directly to the target
// even when animation is asked for.
void LeftBar::applyWidth(bool animate)
{
    const int target = targetWidth();
    // A running animation must go first, or two of them would set the width in turn. Stopping it
    // early does not emit finished, so its old target is not applied. The guarded pointer is null
    // once an animation has deleted itself.
    if (_animation) {
        _animation->stop();
        delete _animation;
    }
    if (!animate || !isVisible()) {
        setFixedWidth(target);
        return;
    }
    // Animate the fixed width: both limits move together.
    auto* anim = new QPropertyAnimation(this, "minimumWidth", this);
    anim->setDuration(400);
    anim->setEasingCurve(QEasingCurve::InOutCubic);
    // Starting from the current width lets a reversal continue smoothly: a bar stopped at 120 on
    // its way to 60 grows from 120 to 250.
    anim->setStartValue(width());
    anim->setEndValue(target);
    connect(anim, &QPropertyAnimation::valueChanged, this, [this](const QVariant& v) { setFixedWidth(v.toInt()); });
    connect(anim, &QPropertyAnimation::finished, this, [this, target] { setFixedWidth(target); });
    _animation = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void LeftBar::rebuildHeader()
{
    // A widget accepts no second layout while it has one, so the old layout is deleted first. That
    // does not delete the widgets it arranged, hence the loop over the direct children. The header
    // itself survives and keeps its event filter.
    delete _header->layout();
    for (auto* child : _header->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    row->addStretch(1);
    const QString logo = AppAssets::absolutePath(QStringLiteral("assets/images/logo/Morlan_logo.svg"));
    // A missing logo file leaves the image out, and the stretches on both sides still centre what
    // remains.
    if (QFile::exists(logo)) {
        row->addWidget(new SvgImage(logo, QSize(26, 26), _header));
    }
    if (!_condensed) {
        auto* name = new QLabel(_header);
        QFont f = name->font();
        f.setPixelSize(18);
        f.setWeight(QFont::ExtraBold);
        name->setFont(f);
        name->setText(ShellText::tr(TR_KEY("app_name")));
        name->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::info().name()));
        // Clicks on the name pass through to the header, the widget that the event filter watches.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name);
    }
    row->addStretch(1);
}

QString LeftBar::brandRoute() const
{
    return NavigationEntry::brandRoute(ShellSession::workspaceConnected(), ShellSession::user(),
                                       ShellSession::privileged());
}

bool LeftBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _header && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            ShellNavigation::replaceAll(brandRoute());
            // Returning true ends the handling of this release; other buttons and events go on to
            // the base class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Gives an empty list before the first build. The pointers are valid only until the next
// rebuildList(), which deletes the entries, so callers must not keep them.
QList<NavigationItem*> LeftBar::items() const
{
    return _list ? _list->findChildren<NavigationItem*>() : QList<NavigationItem*>{};
}

// The new list is filled completely before it replaces the old one in the scroll area. Connected
// sessions get the workspace entries whatever the roles are; the roles count only for the
// service-wide list.
void LeftBar::rebuildList()
{
    _privileged = ShellSession::privileged();
    _user = ShellSession::user();
    const bool connected = ShellSession::workspaceConnected();
    const auto entries = connected
        ? NavigationEntry::workspace(_condensed)
        : NavigationEntry::serviceWide(_privileged, _user, ShellSession::root(), _condensed);

    // Created without a parent because the scroll area takes ownership in setWidget() below.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("LeftBarList"));
    list->setAutoFillBackground(false);
    _listLayout = new QVBoxLayout(list);
    _listLayout->setContentsMargins(0, 0, 0, 0);
    _listLayout->setSpacing(0);
    // The old entry is about to be deleted with its list, and the new entries may contain no such
    // entry, so the pointer must not outlive it.
    _leave = nullptr;
    for (const auto& e : entries) {
        switch (e.kind) {
        case NavigationEntry::Kind::Heading: {
            auto* label = new QLabel(ShellText::tr(e.labelKey).toUpper(), list);
            QFont f = label->font();
            f.setPixelSize(11);
            f.setBold(true);
            label->setFont(f);
            label->setContentsMargins(24, 10, 12, 6);
            label->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::leftBarLabel().name()));
            _listLayout->addWidget(label);
            break;
        }
        case NavigationEntry::Kind::Item: {
            // The one entry with a count shows the administrative issue count.
            Observable<int>* count = e.hasCount ? &AdminIssuesBadgeService::instance().count : nullptr;
            auto* item = new NavigationItem(e.icon, ShellText::tr(e.labelKey), _condensed, e.route, count, list);
            _listLayout->addWidget(item);
            break;
        }
        case NavigationEntry::Kind::Gap:
            _listLayout->addSpacing(e.gap);
            break;
        case NavigationEntry::Kind::Divider: {
            auto* line = new QWidget(list);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1; margin-left: 16px; margin-right: 16px;")
                                    .arg(FrameColors::border().name()));
            // The holder supplies the space around the line: 6 above, 1 for the line and 6 below
            // make it 13 high.
            auto* holder = new QWidget(list);
            auto* h = new QHBoxLayout(holder);
            h->setContentsMargins(16, 6, 16, 6);
            h->addWidget(line);
            _listLayout->addWidget(holder);
            break;
        }
        case NavigationEntry::Kind::LeaveWorkspace: {
            auto* leave = new LeaveWorkspaceEntry(ShellText::tr(e.labelKey), _condensed, list);
            // Queued: leaving rebuilds this list, the entry included.
            connect(leave, &LeaveWorkspaceEntry::tapped, this, [] { ShellSession::disconnectWorkspace(); },
                    Qt::QueuedConnection);
            _leave = leave;
            _listLayout->addWidget(leave);
            break;
        }
        }
    }
    // The scroll area stretches a short list to the viewport height; this takes up the surplus so
    // the entries stay together at the top.
    _listLayout->addStretch(1);
    _scroll->setWidget(list); // deletes the previous list
    // Repeated here because setWidget() turns the automatic fill on, which would cover the
    // background of the bar.
    list->setAutoFillBackground(false);
    _list = list;
}

void LeftBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FrameColors::leftBarBackground());
    // A light shadow along the right edge.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QColor(0, 0, 0, 18 - i * 4));
        p.drawLine(width() - 1 - i, 0, width() - 1 - i, height());
    }
}

#include "moc_left_bar.cpp"
