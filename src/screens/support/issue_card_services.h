#pragma once

#include "screens/support/issue_poll_timer.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class IssuesUseCases;
class NotificationsUseCases;
class ObservableBase;

// What the live issue card and the issue lists reach outside themselves:
// the issue operations (none when not registered), the viewer's roles, the
// inbox refresh and the poll timer. `current()` gives the application's;
// tests replace it.
struct IssueCardServices {
    std::function<std::shared_ptr<IssuesUseCases>()> useCases;
    std::function<bool()> privileged;
    std::function<bool()> root;
    std::function<QString()> userId;
    std::function<QCoro::Task<void>()> refreshInbox;
    std::function<std::unique_ptr<IssuePollTimer>()> makeTimer;
    // The issue lists: the unread notifications (attention marks) and the
    // inbox watcher with its revision; all may be empty.
    std::function<std::shared_ptr<NotificationsUseCases>()> notifications;
    std::function<void(bool attach)> inboxWatcher;
    std::function<ObservableBase *()> inboxRevision;

    static IssueCardServices application();
    static std::function<IssueCardServices()> &current();
};
