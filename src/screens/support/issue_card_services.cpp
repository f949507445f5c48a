/*
 * Wires the issue screens to the application's services through a struct of callables. Each
 * callable looks its service up when it is called, not when the struct is built, so a held struct
 * still sees the present session and registrations. Screens get a fresh struct through
 * `current()()`.
 */
#include "screens/support/issue_card_services.h"

#include "app/acl_role_bits.h"
#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "domain/issues/issues_use_cases.h"
#include "domain/notifications/notifications_use_cases.h"

IssueCardServices IssueCardServices::application()
{
    IssueCardServices s;
    s.useCases = []() -> std::shared_ptr<IssuesUseCases> {
        // Checking first turns an unregistered service into a null result, which callers must
        // handle.
        if (!getIt().isRegistered<IssuesUseCases>())
            return nullptr;
        return getIt().getShared<IssuesUseCases>();
    };
    s.privileged = [] { return AuthService::instance().hasPermissionsAnySync(AclRoleBits::privileged()); };
    s.root = [] { return AuthService::instance().hasPermissionSync(AclRoleBits::root()); };
    s.userId = [] { return AuthService::instance().userId().value_or(QString()); };
    s.refreshInbox = []() -> QCoro::Task<void> { return NotificationsInboxService::instance().refresh(); };
    s.makeTimer = [] { return IssuePollTimer::create(); };
    s.notifications = []() -> std::shared_ptr<NotificationsUseCases> {
        if (!getIt().isRegistered<NotificationsUseCases>())
            return nullptr;
        return getIt().getShared<NotificationsUseCases>();
    };
    s.inboxWatcher = [](bool attach) {
        if (attach)
            NotificationsInboxService::instance().attachWatcher();
        else
            NotificationsInboxService::instance().detachWatcher();
    };
    s.inboxRevision = []() -> ObservableBase * { return &NotificationsInboxService::instance().revision; };
    return s;
}

std::function<IssueCardServices()> &IssueCardServices::current()
{
    // Returned by reference, so assigning another function here changes what later calls of
    // `current()()` build; structs already handed out keep their callables.
    static std::function<IssueCardServices()> f = [] { return application(); };
    return f;
}
