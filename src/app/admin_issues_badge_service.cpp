/*
 * Keeps the badge count current by sending the timer, the two revision signals and the return to
 * the foreground all into refresh(). That coroutine asks for two totals one after the other and
 * folds requests made meanwhile into one more pass through _inFlight and _rerun. start() and
 * stop() bracket the work; stop() raises _generation, by which a suspended recount sees on waking
 * that it is out of date.
 */
#include "app/admin_issues_badge_service.h"

#include "app/acl_role_bits.h"
#include "app/issues_list_sync.h"
#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/utils/detach_task.h"
#include "domain/issues/issues_use_cases.h"

#include <QGuiApplication>

#include <algorithm>
#include <exception>

AdminIssuesBadgeService &AdminIssuesBadgeService::instance()
{
    static AdminIssuesBadgeService service;
    return service;
}

AdminIssuesBadgeService::AdminIssuesBadgeService()
{
    connect(&_timer, &QTimer::timeout, this, [this] { detachTask(refresh()); });
}

void AdminIssuesBadgeService::setUseCasesProvider(std::function<std::shared_ptr<IssuesUseCases>()> provider)
{
    _useCases = std::move(provider);
}

void AdminIssuesBadgeService::setPrivilegedProvider(std::function<bool()> provider)
{
    _privileged = std::move(provider);
}

bool AdminIssuesBadgeService::privileged() const
{
    return _privileged ? _privileged() : AuthService::instance().hasPermissionsAnySync(AclRoleBits::privileged());
}

std::shared_ptr<IssuesUseCases> AdminIssuesBadgeService::useCases() const
{
    if (_useCases)
        return _useCases();
    auto &registry = getIt();
    if (!registry.isRegistered<IssuesUseCases>())
        return {};
    return registry.getShared<IssuesUseCases>();
}

void AdminIssuesBadgeService::start()
{
    // Checked on a running service too, so calling start() again after a loss of rights stops it.
    if (!privileged()) {
        stop();
        return;
    }
    // A repeated start() skips the connections, which would otherwise double, and only recounts.
    if (!_running) {
        _running = true;
        listen();
        startTimer();
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            _appState = connect(app, &QGuiApplication::applicationStateChanged, this,
                                [this](Qt::ApplicationState s) { didChangeAppLifecycleState(appLifecycleFromQt(s)); });
        }
    }
    detachTask(refresh());
}

void AdminIssuesBadgeService::stop()
{
    _timer.stop();
    unlisten();
    disconnect(_appState);
    if (_running)
        ++_generation;
    _running = false;
    _rerun = false;
    // A recount that finds a newer _generation returns without clearing this flag, since it may by
    // then belong to a later recount. Left set here, it would make each refresh() after a restart
    // only ask for a rerun.
    _inFlight = false;
    count.set(0);
}

void AdminIssuesBadgeService::listen()
{
    auto onChanged = [this] { detachTask(refresh()); };
    _issuesRevision = connect(&IssuesListSync::instance().revision, &ObservableBase::changed, this, onChanged);
    _inboxRevision =
        connect(&NotificationsInboxService::instance().revision, &ObservableBase::changed, this, onChanged);
}

void AdminIssuesBadgeService::unlisten()
{
    disconnect(_issuesRevision);
    disconnect(_inboxRevision);
}

void AdminIssuesBadgeService::startTimer()
{
    _timer.stop();
    _timer.start(_lifecycleState == AppLifecycleState::Resumed ? kForegroundIntervalMs : kBackgroundIntervalMs);
}

void AdminIssuesBadgeService::didChangeAppLifecycleState(AppLifecycleState state)
{
    // Stored even while stopped, because startTimer() picks the interval from it at the next
    // start.
    _lifecycleState = state;
    if (!_running)
        return;
    if (state == AppLifecycleState::Resumed && privileged()) {
        _timer.stop();
        detachTask(refresh());
    }
    startTimer();
}

QCoro::Task<qint64> AdminIssuesBadgeService::totalFor(std::shared_ptr<IssuesUseCases> cases, QString status)
{
    const PaginatedIssues page = co_await cases->listAll(1, 1, status);
    co_return page.total;
}

QCoro::Task<void> AdminIssuesBadgeService::refresh()
{
    if (!_running)
        co_return;
    if (!privileged()) {
        count.set(0);
        co_return;
    }
    auto cases = useCases();
    if (!cases)
        co_return;
    if (_inFlight) {
        _rerun = true;
        co_return;
    }
    const quint64 generation = _generation;
    _inFlight = true;
    do {
        // Cleared before the waits, so a request that arrives during them is still seen at the
        // loop's end. Three requests in one pass set the same flag and cost one extra pass.
        _rerun = false;
        try {
            const qint64 open = co_await totalFor(cases, QStringLiteral("open"));
            if (generation != _generation)
                co_return;
            const qint64 inProgress = co_await totalFor(cases, QStringLiteral("in_progress"));
            if (generation != _generation)
                co_return;
            // A negative total counts as 0, so -1 and 4 give 4. The sum is made in 64 bits and
            // clamped before the cast to int.
            count.set(static_cast<int>(std::clamp<qint64>(std::max<qint64>(open, 0) + std::max<qint64>(inProgress, 0),
                                                          0, INT_MAX)));
        } catch (const std::exception &) {
            // The count stays as it was: an outage is no "nothing open".
            if (generation != _generation)
                co_return;
        }
    } while (_rerun && _running && privileged());
    _inFlight = false;
    // Also reached after a failed pass: the signal says that the recount ended, not that the count
    // is new.
    Q_EMIT recountFinished();
}

#include "moc_admin_issues_badge_service.cpp"
