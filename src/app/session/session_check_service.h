#pragma once

#include "core/errors/api_exception.h"
#include "core/errors/grpc_call_error.h"
#include "domain/account/token_pair.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QString>

#include <functional>
#include <optional>



// Notices an expired or revoked sign-in while the user is idle: every 600 s,
// and at once when the application comes back to the foreground, it asks
// the service whether the access token is still valid and ends the session
// silently (no dialog, straight to the sign-in page) when it is not. Checks
// are skipped while a workspace is connected. The session service starts it
// after every sign-in and restore and stops it when the session ends.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
class SessionCheckService : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 600 * 1000;

    // How a check reaches the service, handed in by the registry.
    struct Backend {
        // The global token pair held in memory (storage is not read).
        std::function<std::optional<TokenPair>()> readTokens;
        // The service's answer for the access token, through the refreshing
        // client.
        std::function<QCoro::Task<bool>(QString accessToken)> validAccessToken;
        // How a raw failed call is read (the data layer's mapping).
        std::function<ApiException(const GrpcCallError &)> convertGrpcError;
    };

    static SessionCheckService &instance();
    void setBackend(Backend backend) { _backend = std::move(backend); }

    // Replaces a running checker by a new one (not busy) with its 600 s
    // timer; does not check at once.
    void start();
    // Drops the running checker, if any.
    void stop();
    bool isRunning() const { return _timer != nullptr; }
    // The running checker's period; 0 while stopped.
    int intervalMs() const;
    // How often the periodic timer has been (re)started: a resume restarts it.
    int timerStarts() const { return _timerStarts; }
    // A check of the running checker is under way.
    bool isChecking() const { return _busy; }

    // One check. Never fails; a check that starts while another runs, or
    // while nobody is signed in, does nothing.
    QCoro::Task<void> check();

public Q_SLOTS:
    // Back in the foreground (Qt::ApplicationActive) while signed in: checks
    // at once and starts the 600 s period anew.
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    SessionCheckService() = default;
    void restartTimer();
    // Whether the failure of the token check means the session is over.
    bool failureEndsSession(std::exception_ptr failure) const;

    Backend _backend;
    QPointer<QTimer> _timer;
    QMetaObject::Connection _lifecycle;
    bool _busy = false;
    quint64 _generation = 0;
    int _timerStarts = 0;
};
