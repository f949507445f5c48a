#include "app/notifications_inbox_service.h"

#include <algorithm>

NotificationsInboxService &NotificationsInboxService::instance()
{
    static NotificationsInboxService service;
    return service;
}

void NotificationsInboxService::start()
{
    _started = true;
}

void NotificationsInboxService::stop()
{
    _started = false;
    unreadCount.set(0);
}

void NotificationsInboxService::attachWatcher(bool hideOsPopup)
{
    ++_watchers;
    if (hideOsPopup)
        ++_hidePopupWatchers;
}

void NotificationsInboxService::detachWatcher(bool hideOsPopup)
{
    _watchers = std::max(0, _watchers - 1);
    if (hideOsPopup)
        _hidePopupWatchers = std::max(0, _hidePopupWatchers - 1);
}
