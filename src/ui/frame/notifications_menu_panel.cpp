/*
 * Builds a fixed-width card with a heading and a button that leads to the full notifications list.
 * Everything happens in the constructor, which also registers the panel as a watcher of the inbox;
 * the destructor withdraws it, so the panel's lifetime is the watching period.
 */
#include "ui/frame/notifications_menu_panel.h"

#include "app/notifications_inbox_service.h"
#include "app/navigation/route_names.h"
#include "core/i18n/text_keys.h"
#include "ui/frame/shell_text.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/shell_navigation.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NotificationsMenuPanel::NotificationsMenuPanel(std::function<void()> closeRequest, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NotificationsMenuPanel"));
    NotificationsInboxService::instance().attachWatcher(true);
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(320);
    // The colours are read from FrameColors once, here; a panel that is already built keeps them.
    setStyleSheet(QStringLiteral("#NotificationsMenuPanel { background: %1; border: 1px solid %2; border-radius: 8px; }"
                                 "QLabel { color: %3; }"
                                 "QPushButton { border: none; color: %4; font-weight: 600; background: transparent; }")
                      .arg(FrameColors::card().name(), FrameColors::border().name(),
                           FrameColors::contentForeground().name(), FrameColors::primary().name()));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel(ShellText::tr(TR_KEY("notifications")), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    col->addWidget(title);
    col->addSpacing(40);
    auto* all = new QPushButton(ShellText::tr(TR_KEY("show_all")), this);
    all->setCursor(Qt::PointingHandCursor);
    col->addWidget(all, 0, Qt::AlignRight);
    // The lambda holds its own copy of closeRequest, as the class has no member for it. An empty
    // function is allowed and skipped; otherwise the menu is asked to close before the route is
    // pushed.
    connect(all, &QPushButton::clicked, this, [closeRequest] {
        if (closeRequest) {
            closeRequest();
        }
        ShellNavigation::push(RouteNames::notifications);
    });
}

NotificationsMenuPanel::~NotificationsMenuPanel()
{
    // Must match the constructor's attachWatcher(true), argument included.
    NotificationsInboxService::instance().detachWatcher(true);
}
