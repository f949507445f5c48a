#pragma once

#include "app/observable.h"

#include <QObject>

// The number of support issues waiting for support (open plus in progress)
// that the navigation shows on its administrative issue entry. Kept for
// privileged users only; 0 for everyone else and while stopped.
//
// The count is not polled yet: start and stop only mark it running.
class AdminIssuesBadgeService : public QObject {
    Q_OBJECT

public:
    static AdminIssuesBadgeService &instance();

    Observable<int> count{0};

    // Runs for a privileged signed-in user; for anyone else it stops.
    void start();
    // Stops and sets the count to zero.
    void stop();
    bool isRunning() const { return _running; }

private:
    AdminIssuesBadgeService() = default;

    bool _running = false;
};
