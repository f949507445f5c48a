#pragma once

#include "app/app_lifecycle_state.h"
#include "app/observable.h"

#include <QObject>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class IssuesUseCases;

// The number of support issues waiting for support (open plus in progress)
// that the navigation shows on its administrative issue entry. Kept for
// privileged users only; 0 for everyone else and while stopped.
//
// Recounted every 10 s in the foreground (60 s otherwise), at every issue
// change on this client and at every new inbox state. One recount runs at a
// time; requests during it cause one more. A recount still running at stop
// stores nothing.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
class AdminIssuesBadgeService : public QObject {
    Q_OBJECT

public:
    static AdminIssuesBadgeService &instance();

    static constexpr int kForegroundIntervalMs = 10'000;
    static constexpr int kBackgroundIntervalMs = 60'000;

    Observable<int> count{0};

    // Runs for a privileged signed-in user; for anyone else it stops.
    void start();
    // Stops and sets the count to zero.
    void stop();
    bool isRunning() const { return _running; }

    // One recount; never throws.
    QCoro::Task<void> refresh();
    void didChangeAppLifecycleState(AppLifecycleState state);

    QTimer &pollTimer() { return _timer; }
    bool isRecounting() const { return _inFlight; }

    // Hooks tests replace: the use cases and the privileged check.
    void setUseCasesProvider(std::function<std::shared_ptr<IssuesUseCases>()> provider);
    void setPrivilegedProvider(std::function<bool()> provider);

Q_SIGNALS:
    void recountFinished();

private:
    AdminIssuesBadgeService();

    bool privileged() const;
    std::shared_ptr<IssuesUseCases> useCases() const;
    void startTimer();
    void listen();
    void unlisten();
    // Failures reach the caller, which keeps the last count.
    QCoro::Task<qint64> totalFor(std::shared_ptr<IssuesUseCases> cases, QString status);

    QTimer _timer;
    bool _running = false;
    bool _inFlight = false;
    bool _rerun = false;
    quint64 _generation = 0;
    AppLifecycleState _lifecycleState = AppLifecycleState::Resumed;
    QMetaObject::Connection _issuesRevision;
    QMetaObject::Connection _inboxRevision;
    QMetaObject::Connection _appState;
    std::function<std::shared_ptr<IssuesUseCases>()> _useCases;
    std::function<bool()> _privileged;
};
